* 14K BASIC: cold start, RAM probing, the banner and the IRQ.

        IF !BASIC8K
* ---------------------------------------------------------------------
* COLD_START: reset entry. Sets the fixed RAM words, the IRQ hook and
* the direct page's code (DP_IMAGE), the stack, finds the RAM, starts an
* empty program with the default string space, clears the screen and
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
        CLR KBD_FLAG            ; a cold start leaves a stale flag
        LDX #0
        STX CURSOR_WORD
        STX FNLINK
        BSR PROBE_RAM
        DEX                     ; the last byte stays free: VAL may put a
        STX MEMTOP              ; 0 after a string at the very top
        LDD MEMTOP
        SUBD #STRING_SPACE
        STD STRBOT
        JSR FP_RNDINIT
        JSR NEW_PROGRAM
        CLI
        LDX #BANNER             ; the screen cleared, the banner
        JSR PUT_TEXT
        PSHX                    ; (X past it: at BYTES_FREE)
        JSR FREE_BYTES
        JSR PUT_UNSIGNED
        PULX
        JSR PUT_TEXT
        JMP READY

        ENDIF

* ---------------------------------------------------------------------
* DP_IMAGE: what the cold start puts in the direct page from TICKS on:
* the tick counter, the IRQ hook, the USR vector, and CHRGET, which runs
* there (its calls take two bytes), and in the 8K BASIC CHRGOT and the
* jumps to three more routines. CHRGET: TXTPTR moves to the next character that
* is not a space; returns A = it, X = TXTPTR.
* ---------------------------------------------------------------------
DP_IMAGE
        FDB 0                   ; TICKS
        IF BASIC8K
        JMP MON_RTI             ; IRQ_HOOK: returns
        FDB ERR_ILLQTY          ; USR_VECTOR: USR before a routine is given
        ELSE
        JMP IRQ_RETURN          ; IRQ_HOOK: returns
        FDB USR_DEFAULT         ; USR_VECTOR: USR before a routine is given
        ENDIF
        ASSERT *-DP_IMAGE == CHRGET-TICKS
        LDX TXTPTR              ; CHRGET
.skip   INX
.char   LDAA 0,X
        CMPA #' '
        BEQ .skip
        STX TXTPTR
        RTS
        IF BASIC8K
        ASSERT *-DP_IMAGE == CHRGOT-TICKS
        LDX TXTPTR              ; CHRGOT (TXTPTR is never on a space)
        BRA .char
        JMP EMIT_BODY           ; EMIT
        JMP PUT_TEXT_BODY       ; PUT_TEXT
        JMP PUT_CHAR_BODY       ; PUT_CHAR
        ENDIF
DP_IMAGE_SIZE EQU *-DP_IMAGE
        ASSERT DP_IMAGE_SIZE == DP_IMAGE_END-TICKS

* ---------------------------------------------------------------------
* PROBE_RAM: finds the installed RAM by writing and reading back two
* patterns in one byte per 1K page, from the page that holds PROGRAM up
* to the I/O ports at 0x8000.
* Returns RAM_TOP = X = the first address without RAM. Changes A.
* ---------------------------------------------------------------------
PROBE_RAM
        LDX #PROGRAM&$FC00
.page
        STX RAM_TOP             ; no RAM from here unless both patterns
        LDAA #$A5               ; stay
.pattern
        STAA 0,X
        CMPA 0,X
        BNE .done
        COMA                    ; $5A next, then $A5 again: both stayed
        BPL .pattern
        CLR 0,X
        LDAA RAM_TOP            ; next 1K page: 4 more in the high byte,
        ADDA #$04               ; up to the ports at $8000 (the first
        STAA RAM_TOP            ; address with bit 15 set)
        LDX RAM_TOP
        BPL .page
.done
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

BANNER  FCB CH_FF                ; (clears the screen)
        FCC "PROTEUS III 14K BASIC"
        FCB CH_CR,0
BYTES_FREE                      ; (just after the banner)
        FCC " BYTES FREE"
        FCB CH_CR,0
        ENDIF
