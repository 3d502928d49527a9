* Proteus III 14K BASIC, 0xC800-0xFFFF.
*
* Start-up: RAM probing, the banner with the free bytes and the prompt.
* Screen: characters go out through the terminal port while this ROM
* keeps the cursor word at CURSOR_WORD. Keyboard: every wait for a key
* goes through KEY_WAIT, the fixed loop at 0xC9CD.

        INCLUDE "proteus.inc"

* ---- RAM ------------------------------------------------------------
STACK_TOP   EQU $01FF          ; processor stack grows down from here
RAM_TOP     EQU $0020          ; 2 bytes: first address past the RAM
TICKS       EQU $0022          ; 2 bytes: IRQ tick counter
IRQ_HOOK    EQU $0024          ; 3 bytes: JMP taken by every IRQ
NUM_WORK    EQU $0027          ; 2 bytes: number being printed
NUM_DIGITS  EQU $0029          ; 1 byte: digits printed so far
PROGRAM     EQU $0400          ; first byte of program text

        ORG $C800

* ---------------------------------------------------------------------
* COLD_START: reset entry. Sets the stack, finds the RAM, clears the
* screen, prints the banner and the free bytes, then echoes keys.
* ---------------------------------------------------------------------
COLD_START
        LDS #STACK_TOP
        CLR KBD_FLAG            ; a cold start leaves a stale flag
        LDAA #$7E               ; JMP opcode
        STAA IRQ_HOOK
        LDX #IRQ_RETURN
        STX IRQ_HOOK+1
        LDX #0
        STX TICKS
        STX CURSOR_WORD
        JSR PROBE_RAM
        CLI
        LDAA #CH_FF
        JSR PUT_CHAR
        LDX #BANNER
        JSR PUT_TEXT
        LDD RAM_TOP
        SUBD #PROGRAM
        JSR PUT_NUMBER
        LDX #BYTES_FREE
        JSR PUT_TEXT
ECHO_PROMPT
        LDX #PROMPT
        JSR PUT_TEXT
ECHO_LOOP
        JSR KEY_WAIT
        CMPA #CH_CR
        BEQ .newline
        CMPA #CH_BS
        BEQ .back
        CMPA #' '
        BLO ECHO_LOOP           ; other control keys are not shown
        JSR PUT_CHAR
        BRA ECHO_LOOP
.newline
        JSR PUT_NEWLINE
        BRA ECHO_LOOP
.back
        JSR PUT_CHAR
        BRA ECHO_LOOP

* ---------------------------------------------------------------------
* PROBE_RAM: finds the installed RAM by writing and reading back one
* byte per 1K page from PROGRAM up.
* Returns RAM_TOP = first address without RAM. Changes A, B, X.
* ---------------------------------------------------------------------
PROBE_RAM
        LDX #PROGRAM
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
        STX NUM_WORK            ; next 1K page
        LDD NUM_WORK
        ADDD #$0400
        STD NUM_WORK
        LDX NUM_WORK
        CPX #$8000
        BNE .page
.done
        STX RAM_TOP
        RTS

* ---------------------------------------------------------------------
* PUT_CHAR: shows the character in A and moves the cursor word as the
* terminal expects. Keeps A, B and X.
* ---------------------------------------------------------------------
PUT_CHAR
        PSHB
        PSHX
        CMPA #CH_BS
        BEQ .back
        STAA TERM_CHAR
        LDAB #TERM_STROBE_CODE
        STAB TERM_STROBE
        LDX CURSOR_WORD
        CMPA #' '
        BHS .advance
        CMPA #CH_CR
        BEQ .return
        CMPA #CH_LF
        BEQ .down
        CMPA #CH_FF
        BNE .done
        LDX #0                  ; clear screen: home
        BRA .store
.advance
        INX
        CPX #SCREEN_CELLS
        BNE .store
        LDX #SCREEN_CELLS-SCREEN_COLUMNS ; the terminal scrolled
        BRA .store
.return
        PSHA
        LDD CURSOR_WORD
        ANDB #$C0
        STD CURSOR_WORD
        PULA
        BRA .done
.down
        CPX #SCREEN_CELLS-SCREEN_COLUMNS
        BHS .done               ; bottom row: the terminal scrolls
        LDAB #SCREEN_COLUMNS
        ABX
.store
        STX CURSOR_WORD
.done
        PULX
        PULB
        RTS
.back
        LDX CURSOR_WORD         ; the terminal is told first,
        BEQ .done               ; then the word steps back
        STAA TERM_CHAR
        LDAB #TERM_STROBE_CODE
        STAB TERM_STROBE
        DEX
        BRA .store

* ---------------------------------------------------------------------
* PUT_NEWLINE: carriage return and line feed. Keeps A, B and X.
* ---------------------------------------------------------------------
PUT_NEWLINE
        PSHA
        LDAA #CH_CR
        JSR PUT_CHAR
        LDAA #CH_LF
        JSR PUT_CHAR
        PULA
        RTS

* ---------------------------------------------------------------------
* PUT_TEXT: shows the text at X up to its 0 byte; byte 13 is a new line.
* Returns X past the 0 byte. Changes A.
* ---------------------------------------------------------------------
PUT_TEXT
        LDAA 0,X
        INX
        TSTA
        BEQ .end
        CMPA #CH_CR
        BEQ .newline
        JSR PUT_CHAR
        BRA PUT_TEXT
.newline
        JSR PUT_NEWLINE
        BRA PUT_TEXT
.end
        RTS

* ---------------------------------------------------------------------
* PUT_NUMBER: shows D as an unsigned decimal number without leading
* zeros. Changes A, B, X.
* ---------------------------------------------------------------------
PUT_NUMBER
        STD NUM_WORK
        CLR NUM_DIGITS
        LDX #POWERS
.power
        CLRA                    ; A = this digit
.subtract
        PSHA
        LDD NUM_WORK
        SUBD 0,X
        BCS .digit
        STD NUM_WORK
        PULA
        INCA
        BRA .subtract
.digit
        PULA
        TST 1,X                 ; the units digit is always shown
        BEQ .show               ; (only its power has a low byte of 1)
        TSTA
        BNE .show
        TST NUM_DIGITS
        BEQ .next
.show
        ADDA #'0'
        JSR PUT_CHAR
        INC NUM_DIGITS
.next
        INX
        INX
        LDD 0,X
        BNE .power
        RTS

POWERS  FDB 10000,1000,100,10,1,0

BANNER  FCC "PROTEUS III 14K BASIC"
        FCB CH_CR,0
BYTES_FREE
        FCC " BYTES FREE"
        FCB CH_CR,0
PROMPT  FCB CH_CR
        FCC "OK"
        FCB CH_CR,0

* ---------------------------------------------------------------------
* Keyboard. KEY_WAIT waits for a key and returns its code in A, the key
* acknowledged. The keyboard simulation enters KEY_READ directly with a
* key in KBD_DATA, so KEY_READ must stand on its own. Keeps B and X.
* ---------------------------------------------------------------------
        ORG $C9C8
KEY_READ
        LDAA KBD_DATA
        BRA KEY_TAKEN
KEY_WAIT
        TST KBD_FLAG
        BPL KEY_WAIT
        BRA KEY_READ
KEY_TAKEN
        CLR KBD_FLAG
        RTS

        ASSERT KEY_READ == $C9C8
        ASSERT KEY_WAIT == $C9CD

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

* ---------------------------------------------------------------------
* Errors raised by the floating-point package: the message, then the
* prompt again.
* ---------------------------------------------------------------------
ERR_OVERFLOW
        LDX #MSG_OVERFLOW
        BRA REPORT_ERROR
ERR_DIVZERO
        LDX #MSG_DIVZERO
        BRA REPORT_ERROR
ERR_ILLQTY
        LDX #MSG_ILLQTY
REPORT_ERROR
        LDS #STACK_TOP
        JSR PUT_NEWLINE
        JSR PUT_TEXT
        JMP ECHO_PROMPT

MSG_OVERFLOW    FCC "?OVERFLOW ERROR"
                FCB 0
MSG_DIVZERO     FCC "?DIVISION BY ZERO ERROR"
                FCB 0
MSG_ILLQTY      FCC "?ILLEGAL QUANTITY ERROR"
                FCB 0

        INCLUDE "fp_core.asm"
        INCLUDE "fp_convert.asm"
        INCLUDE "fp_functions.asm"

        ORG VEC_SCI
        FDB IRQ_RETURN          ; SCI
        FDB IRQ_RETURN          ; timer overflow
        FDB IRQ_RETURN          ; output compare
        FDB IRQ_RETURN          ; input capture
        FDB IRQ_ENTRY           ; IRQ
        FDB IRQ_RETURN          ; SWI
        FDB COLD_START          ; NMI
        FDB COLD_START          ; reset
