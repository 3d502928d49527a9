* 8K BASIC: characters to the terminal.
*
* With this ROM the terminal keeps its own cursor: every code sent takes
* the next cell (control codes too), 12 clears the screen and starts at
* cell 0 again, and a character drawn in the last cell scrolls the screen
* so that the next one starts the bottom row. The ROM counts the column
* in CUR_COLUMN, reaches the next row by sending spaces, and never moves
* back. The rest of the screen routines are shared (screen.asm).
*
* So the line editor cannot take a character off the screen: for Back
* space it shows RUBOUT_MARK after the text and forgets the character
* (typing AB, Back space, C shows "AB\C" and gives the line "AC").

RUBOUT_MARK EQU '\'

* ---------------------------------------------------------------------
* PUT_CHAR: shows the character in A at the terminal's next cell and
* counts the column; 13 goes to the start of the next row, 12 clears
* the screen. A key waiting in the port stays there (STROBE puts the key
* flag back). Keeps A, B and X. (PUT_CHAR is its jump in the direct
* page.)
* ---------------------------------------------------------------------
PUT_CHAR_BODY
        CMPA #CH_CR
        BEQ PUT_NEWLINE
        PSHB
        JSR STROBE
        LDAB CUR_COLUMN
        INCB
        CMPA #CH_FF
        BNE .count
        CLRB                    ; a clear screen starts at cell 0
.count
        ANDB #SCREEN_COLUMNS-1
        STAB CUR_COLUMN
        PULB
        RTS

* ---------------------------------------------------------------------
* PUT_NEWLINE: spaces up to the start of the next row (a whole blank
* row at the start of one). Keeps A, B and X.
* ---------------------------------------------------------------------
PUT_NEWLINE
        PSHA
        LDAA #' '
.space
        JSR PUT_CHAR
        TST CUR_COLUMN
        BNE .space
        PULA
        RTS

* ---------------------------------------------------------------------
* FRESH_LINE: goes to the start of the next row unless the next cell
* already starts one. Keeps A, B and X.
* ---------------------------------------------------------------------
FRESH_LINE
        TST CUR_COLUMN
        BNE PUT_NEWLINE
        RTS

* ---------------------------------------------------------------------
* PUT_UNSIGNED: shows D as an unsigned decimal number, through the
* floating-point package's output (the line numbers of LIST and " IN n"
* look the same). Changes A, B, X, FAC, ARG.
* ---------------------------------------------------------------------
PUT_UNSIGNED
        JSR FP_FROMU
        JSR FP_FOUT
        INX                     ; past the leading space
        JMP PUT_TEXT_BODY
