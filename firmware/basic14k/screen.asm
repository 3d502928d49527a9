* 14K BASIC: characters to the terminal, the cursor word, the BREAK key.
*
* The terminal draws the character stored in TERM_CHAR when TERM_STROBE
* gets TERM_STROBE_CODE, at the cell named by CURSOR_WORD; this ROM moves
* the word the way the terminal expects after each code.

        IF !BASIC8K
* ---------------------------------------------------------------------
* PUT_CHAR: shows the character in A and moves the cursor word as the
* terminal expects. A key waiting in the port stays there (the strobe
* takes the key flag away; it is put back), so that BREAK, INKEY$ and
* the next input still see the keys pressed while text is shown.
* Keeps A, B and X.
* ---------------------------------------------------------------------
PUT_CHAR
        PSHB
        PSHX
        CMPA #CH_BS
        BEQ .back
        BSR STROBE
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
        BSR STROBE
        DEX
        BRA .store

        ENDIF

* STROBE: sends A to the terminal, the key flag kept. The flag is read
* at the last instruction before the strobe, so that a key that comes
* meanwhile has the least time to be lost. Changes B. (Both BASICs'
* PUT_CHAR strobe through it.)
STROBE
        STAA TERM_CHAR
        PSHA
        LDAA #TERM_STROBE_CODE
        LDAB KBD_FLAG
        STAA TERM_STROBE
        PULA
        TSTB
        BPL .nokey
        STAB KBD_FLAG
.nokey
        RTS

        IF !BASIC8K
* ---------------------------------------------------------------------
* PUT_NEWLINE: carriage return and line feed. Keeps A, B and X.
* ---------------------------------------------------------------------
PUT_NEWLINE
        PSHA
        LDAA #CH_CR
        BSR PUT_CHAR
        LDAA #CH_LF
        BSR PUT_CHAR
        PULA
        RTS

        ENDIF

* ---------------------------------------------------------------------
* PUT_SPACE: one space. Keeps A, B and X.
* ---------------------------------------------------------------------
PUT_SPACE
        PSHA
        LDAA #' '
        JSR PUT_CHAR
        PULA
        RTS

        IF !BASIC8K
* ---------------------------------------------------------------------
* FRESH_LINE: goes to the start of the next row unless the cursor is
* already at the start of one. Keeps A, B and X.
* ---------------------------------------------------------------------
FRESH_LINE
        PSHB
        LDAB CURSOR_WORD+1
        ANDB #SCREEN_COLUMNS-1
        PULB
        BEQ .done
        BSR PUT_NEWLINE
.done
        RTS

        ENDIF

* ---------------------------------------------------------------------
* PUT_TEXT: shows the text at X up to its 0 byte; byte 13 is a new line
* (PUT_CHAR makes it one with the 8K BASIC's screen).
* Returns X past the 0 byte. Changes A.
* ---------------------------------------------------------------------
        IF BASIC8K
PUT_TEXT_BODY                   ; (PUT_TEXT is its jump in the direct page)
        ELSE
PUT_TEXT
        ENDIF
.next   LDAA 0,X
        INX
        TSTA
        BEQ .end
        IF !BASIC8K
        CMPA #CH_CR
        BEQ .newline
        ENDIF
        JSR PUT_CHAR
        BRA .next
        IF !BASIC8K
.newline
        BSR PUT_NEWLINE
        BRA .next
        ENDIF
.end
        RTS

* ---------------------------------------------------------------------
* PUT_BYTES: shows B bytes from X as they are (B = 0: none).
* Returns X past them. Changes A and B.
* ---------------------------------------------------------------------
PUT_BYTES
        TSTB
        BEQ .end
.loop
        LDAA 0,X
        INX
        JSR PUT_CHAR
        DECB
        BNE .loop
.end
        RTS

        IF !BASIC8K
* ---------------------------------------------------------------------
* PUT_UNSIGNED: shows D as an unsigned decimal number without leading
* zeros. Changes A, B, X, NUMWORK, NUMDIGITS.
* ---------------------------------------------------------------------
PUT_UNSIGNED
        STD NUMWORK
        CLR NUMDIGITS
        LDX #POWERS
.power
        CLRA                    ; A = this digit
.subtract
        PSHA
        LDD NUMWORK
        SUBD 0,X
        BCS .digit
        STD NUMWORK
        PULA
        INCA
        BRA .subtract
.digit
        PULA
        TST 1,X                 ; the units digit is always shown
        BEQ .show               ; (only its power has a low byte of 1)
        TSTA
        BNE .show
        TST NUMDIGITS
        BEQ .next
.show
        ADDA #'0'
        JSR PUT_CHAR
        INC NUMDIGITS
.next
        INX
        INX
        LDD 0,X
        BNE .power
        RTS

POWERS  FDB 10000,1000,100,10,1,0

        ENDIF

* ---------------------------------------------------------------------
* CLEAR_SCREEN: clears the screen and puts the cursor home. Keeps B, X.
* ---------------------------------------------------------------------
CLEAR_SCREEN
        LDAA #CH_FF
        JMP PUT_CHAR

        IF !BASIC8K
* ---------------------------------------------------------------------
* BREAK_CHECK: called when a key waits in the port between statements.
* Escape or Ctrl-C is taken and stops the program (DO_BREAK); any other
* key stays in the port for INKEY$ or the next input.
* Changes A.
* ---------------------------------------------------------------------
BREAK_CHECK
        LDAA KBD_DATA
        CMPA #CH_ESC
        BEQ .break
        CMPA #CH_BREAK
        BEQ .break
        RTS
.break
        CLR KBD_FLAG
        JMP DO_BREAK

        ENDIF

* ---------------------------------------------------------------------
* BREAK_PRESSED: like BREAK_CHECK without stopping: carry set (and the
* key taken) when Escape or Ctrl-C waits in the port. Changes A.
* ---------------------------------------------------------------------
BREAK_PRESSED
        TST KBD_FLAG
        BPL .no
        LDAA KBD_DATA
        CMPA #CH_ESC
        BEQ .yes
        CMPA #CH_BREAK
        BEQ .yes
.no
        CLC
        RTS
.yes
        CLR KBD_FLAG
        SEC
        RTS
