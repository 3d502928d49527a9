* 8K BASIC: cold and warm start. The monitor holds the vectors and runs
* first: it takes away the stale key flag and clears its own state, then
* enters COLD_START here.

* ---------------------------------------------------------------------
* COLD_START: from the monitor's reset. Sets the tick counter, the IRQ
* hook, USR (at ?ILLEGAL QUANTITY) and the direct page's code from
* DP_IMAGE (startup.asm), the stack, RND's seed, finds the RAM, starts
* an empty program with the default string space, clears the screen and
* shows the banner with the free bytes, then the prompt.
* ---------------------------------------------------------------------
COLD_START
        LDS #DP_IMAGE_END-1     ; DP_IMAGE into the direct page, pushed
        LDX #DP_IMAGE+DP_IMAGE_SIZE ; from its last byte
.image  DEX
        LDAA 0,X
        PSHA
        CPX #DP_IMAGE
        BNE .image
        LDS #STACK_TOP
        LDX #RND_SEED_HI        ; RND's seed
        STX RND_SEED
        LDX #RND_SEED_LO
        STX RND_SEED+2
        JSR PROBE_RAM
        DEX                     ; the last byte stays free, as in the 14K
        STX MEMTOP              ; BASIC
        LDD MEMTOP
        SUBD #STRING_SPACE
        STD STRBOT
        JSR NEW_PROGRAM
        CLI
        LDX #BANNER             ; the screen cleared, the banner
        JSR PUT_TEXT
        PSHX                    ; (X past it: at BYTES_FREE)
        JSR FREE_BYTES
        JSR PUT_UNSIGNED
        PULX
        JSR PUT_TEXT
        BRA READY

* ---------------------------------------------------------------------
* WARM_START: back from the monitor: the program and its variables are
* kept; FOR and GOSUB frames go, and CONT with them; the prompt.
* ---------------------------------------------------------------------
WARM_START
        CLR MON_TRAP
        CLI
        BSR DROP_FRAMES
        BRA READY

* ---------------------------------------------------------------------
* MON: enters the monitor as a breakpoint would (SWI). The monitor's G
* goes on after it, with the next statement; its B comes back to
* WARM_START.
* ---------------------------------------------------------------------
ST_MON
        SWI
        JSR CHRGET
        JMP NEWSTT

BANNER  FCB CH_FF                ; (clears the screen)
        FCC "PROTEUS III 8K BASIC"
        FCB CH_CR,0
BYTES_FREE                      ; (just after the banner)
        FCC " BYTES FREE"
        FCB CH_CR,0
