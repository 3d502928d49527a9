* 8K BASIC: cold and warm start. The monitor holds the vectors and runs
* first: it sets the stack, takes away the stale key flag and sets the
* IRQ hook and ticks, then enters COLD_START here.

* ---------------------------------------------------------------------
* COLD_START: from the monitor's reset, on BASIC's stack. Points USR at
* ?ILLEGAL QUANTITY, finds the RAM, starts an empty program with the
* default string space, clears the screen and shows the banner with the
* free bytes, then the prompt.
* ---------------------------------------------------------------------
COLD_START
        LDX #ERR_ILLQTY
        STX USR_VECTOR
        JSR FP_RNDINIT
        JSR PROBE_RAM
        LDD RAM_TOP             ; the last byte stays free, as in the 14K
        SUBD #1                 ; BASIC
        STD MEMTOP
        SUBD #STRING_SPACE
        STD STRBOT
        JSR NEW_PROGRAM
        CLI
        JSR CLEAR_SCREEN
        LDX #BANNER
        JSR PUT_TEXT
        JSR FREE_BYTES
        JSR PUT_UNSIGNED
        LDX #BYTES_FREE
        JSR PUT_TEXT
        JMP READY

* ---------------------------------------------------------------------
* WARM_START: back from the monitor: the program and its variables are
* kept; FOR and GOSUB frames go, and CONT with them; the prompt.
* ---------------------------------------------------------------------
WARM_START
        LDX ARYBOT
        STX FRAMEPTR
        CLR MON_TRAP
        CLI
        LDX #0
        STX CONTPTR
        JMP READY

* ---------------------------------------------------------------------
* MON: enters the monitor as a breakpoint would (SWI). The monitor's G
* goes on after it, with the next statement; its B comes back to
* WARM_START.
* ---------------------------------------------------------------------
ST_MON
        SWI
        JSR CHRGET
        JMP NEWSTT

BANNER  FCC "PROTEUS III 8K BASIC"
        FCB CH_CR,0
BYTES_FREE
        FCC " BYTES FREE"
        FCB CH_CR,0
