* Proteus III 8K BASIC, 0xC000-0xDFFF. The terminal keeps its own cursor
* with this ROM, one cell per code sent, so the ROM counts the column
* itself and reaches the next row by sending spaces.

        INCLUDE "proteus.inc"

COLUMN      EQU $0020          ; 1 byte: column of the terminal's cursor

        ORG $C000

* ---------------------------------------------------------------------
* B8_COLD: cold start, entered from the monitor. Clears the screen,
* shows the banner, then echoes keys.
* ---------------------------------------------------------------------
B8_COLD
        LDAA #CH_FF
        STAA TERM_CHAR
        LDAA #TERM_STROBE_CODE
        STAA TERM_STROBE
        CLR COLUMN
        LDX #B8_BANNER
        JSR B8_PUT_TEXT
.echo
        JSR B8_KEY_WAIT
        CMPA #CH_CR
        BEQ .newline
        CMPA #' '
        BLO .echo
        JSR B8_PUT_CHAR
        BRA .echo
.newline
        JSR B8_NEWLINE
        BRA .echo

* ---------------------------------------------------------------------
* B8_PUT_CHAR: shows the printable character in A at the terminal's
* cursor and counts the column. Keeps A, B and X.
* ---------------------------------------------------------------------
B8_PUT_CHAR
        PSHB
        STAA TERM_CHAR
        LDAB #TERM_STROBE_CODE
        STAB TERM_STROBE
        LDAB COLUMN
        INCB
        ANDB #SCREEN_COLUMNS-1
        STAB COLUMN
        PULB
        RTS

* ---------------------------------------------------------------------
* B8_NEWLINE: spaces up to the start of the next row. Keeps A, B, X.
* ---------------------------------------------------------------------
B8_NEWLINE
        PSHA
.space
        LDAA #' '
        JSR B8_PUT_CHAR
        TST COLUMN
        BNE .space
        PULA
        RTS

* ---------------------------------------------------------------------
* B8_PUT_TEXT: shows the text at X up to its 0 byte; 13 is a new line.
* Changes A and X.
* ---------------------------------------------------------------------
B8_PUT_TEXT
        LDAA 0,X
        INX
        TSTA
        BEQ .end
        CMPA #CH_CR
        BEQ .newline
        JSR B8_PUT_CHAR
        BRA B8_PUT_TEXT
.newline
        JSR B8_NEWLINE
        BRA B8_PUT_TEXT
.end
        RTS

* ---------------------------------------------------------------------
* B8_KEY_WAIT: waits for a key; returns its code in A, acknowledged.
* ---------------------------------------------------------------------
B8_KEY_WAIT
        TST KBD_FLAG
        BPL B8_KEY_WAIT
        LDAA KBD_DATA
        CLR KBD_FLAG
        RTS

B8_BANNER
        FCC "PROTEUS III 8K BASIC"
        FCB CH_CR
        FCC "OK"
        FCB CH_CR,0
