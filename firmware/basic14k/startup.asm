* 14K BASIC: cold start, RAM probing, the banner and the IRQ.

        IF !BASIC8K
* ---------------------------------------------------------------------
* COLD_START: reset entry. Sets the stack, the fixed RAM words and the
* IRQ hook, finds the RAM, starts an empty program with the default
* string space, clears the screen and shows the banner with the free
* bytes, then the prompt.
* ---------------------------------------------------------------------
COLD_START
        LDS #STACK_TOP
        CLR KBD_FLAG            ; a cold start leaves a stale flag
        LDAA #$7E               ; JMP opcode
        STAA IRQ_HOOK
        LDX #IRQ_RETURN
        STX IRQ_HOOK+1
        LDX #USR_DEFAULT
        STX USR_VECTOR
        LDX #0
        STX TICKS
        STX CURSOR_WORD
        STX FNLINK
        BSR PROBE_RAM
        LDD RAM_TOP             ; the last byte stays free: VAL may put a
        SUBD #1                 ; 0 after a string at the very top
        STD MEMTOP
        SUBD #STRING_SPACE
        STD STRBOT
        JSR FP_RNDINIT
        JSR NEW_PROGRAM
        CLI
        LDAA #CH_FF
        BSR PUT_CHAR
        LDX #BANNER
        JSR PUT_TEXT
        JSR FREE_BYTES
        JSR PUT_UNSIGNED
        LDX #BYTES_FREE
        JSR PUT_TEXT
        JMP READY

        ENDIF

* ---------------------------------------------------------------------
* PROBE_RAM: finds the installed RAM by writing and reading back two
* patterns in one byte per 1K page, from the page that holds PROGRAM up
* to the I/O ports at 0x8000.
* Returns RAM_TOP = first address without RAM. Changes A, B, X.
* ---------------------------------------------------------------------
PROBE_RAM
        LDX #PROGRAM&$FC00
.page
        LDAA #$A5
        STAA 0,X
        CMPA 0,X
        BNE .done
        COMA
        STAA 0,X
        CMPA 0,X
        BNE .done
        CLR 0,X
        STX RAM_TOP             ; next 1K page
        LDD RAM_TOP
        ADDD #$0400
        STD RAM_TOP
        LDX RAM_TOP
        CPX #$8000
        BLO .page
.done
        STX RAM_TOP
        RTS

        IF !BASIC8K
* ---------------------------------------------------------------------
* IRQ: counts ticks (every 51.2 ms), then goes through IRQ_HOOK, which
* machine code may point elsewhere; its default returns.
* ---------------------------------------------------------------------
IRQ_ENTRY
        LDX TICKS
        INX
        STX TICKS
        JMP IRQ_HOOK
IRQ_RETURN
        RTI

* USR called before a routine was given: ?ILLEGAL QUANTITY.
USR_DEFAULT
        JMP ERR_ILLQTY

BANNER  FCC "PROTEUS III 14K BASIC"
        FCB CH_CR,0
BYTES_FREE
        FCC " BYTES FREE"
        FCB CH_CR,0
        ENDIF
