* 14K BASIC: the prompt, the line editor, program lines stored and
* removed.

* ---------------------------------------------------------------------
* READ_LINE: the line editor. Shows the keys typed and keeps them in
* INBUF (at most LINE_MAX, ended by 0). Back space and Left remove the
* last one, Return ends the line, Escape or Ctrl-C abandons it. Other
* control keys are ignored.
* Returns X = INBUF and carry clear, or carry set when abandoned.
* Changes A and B.
* ---------------------------------------------------------------------
READ_LINE
        LDX #INBUF              ; X = INBUF + B, where the next key goes
        CLRB
.end
        CLR 0,X                 ; the line ends there
.key
        JSR KEY_WAIT
        CMPA #CH_CR
        BEQ .done
        CMPA #CH_BS
        BEQ .back
        CMPA #CH_ESC
        BEQ .done
        CMPA #CH_BREAK
        BEQ .done
        CMPA #' '
        BLO .key
        CMPB #LINE_MAX
        BHS .key
        STAA 0,X
        INX
        INCB
.show
        JSR PUT_CHAR
        BRA .end
.back
        TSTB
        BEQ .key
        DEX
        DECB
        IF BASIC8K
        LDAA #RUBOUT_MARK       ; the screen cannot go back: a mark
        ELSE                    ; says that a character went
        JSR PUT_CHAR            ; back, blank the cell, back again
        JSR PUT_SPACE
        ENDIF
        BRA .show
.done
        JSR PUT_NEWLINE         ; (keeps A, the key that ended the line)
        LDX #INBUF
        SUBA #CH_CR             ; carry set unless it was Return (NEG
        NEGA                    ; sets it for any result but 0)
        RTS

* ---------------------------------------------------------------------
* DROP_FRAMES: the FOR and GOSUB frames go, and CONT with them.
* NO_CONT: CONT is no longer possible.
* Both return D = 0 and keep X.
* ---------------------------------------------------------------------
DROP_FRAMES
        LDD ARYBOT
        STD FRAMEPTR
NO_CONT
        CLRA
        CLRB
        STD CONTPTR
        RTS

* ---------------------------------------------------------------------
* READY_NO_CONT: READY, CONT no longer possible.
* READY: shows the prompt on a line of its own and waits for a line.
* MAIN_LOOP: a line with a number is stored (or removed when nothing
* follows the number); any other line is run at once. Reached with JMP;
* the FOR and GOSUB frames of a stopped program stay for CONT.
* ---------------------------------------------------------------------
READY_NO_CONT
        BSR NO_CONT
READY
        LDS #STACK_TOP
        JSR RESET_TEMPS
        JSR FRESH_LINE
        LDX #MSG_OK
        JSR PUT_TEXT
MAIN_LOOP
        LDX #$FFFF
        STX CURLINE
        STX LINENUM
        BSR READ_LINE
        BCS MAIN_LOOP           ; abandoned with Escape
        BSR SKIP_SPACES
        TSTA
        BEQ MAIN_LOOP
        SUBA #'0'               ; a digit first: a numbered line
        CMPA #9
        BLS .numbered
        JSR CRUNCH
        LDX FRAMEPTR            ; a FOR or GOSUB frame of an earlier
.frame                          ; direct line would lead into this one:
        CPX ARYBOT              ; the frames go then
        BEQ .run
        LDAA FR_LINE,X
        INCA
        BEQ .drop               ; line $FFxx: a direct line
        LDAB 0,X                ; the frame's size
        ABX
        BRA .frame
.drop
        BSR DROP_FRAMES
.run
        LDX #CRUNCH_BUF+3       ; run it: the statement loop starts
        JMP STMT_NEXT           ; at the byte after X
.numbered
        BSR PARSE_LINENUM
        STD LINENUM
        BSR SKIP_SPACES
        JSR CRUNCH
        BSR STORE_LINE          ; (the frames go with the variables)
        BRA MAIN_LOOP

MSG_OK  FCC "OK"
        FCB CH_CR,0

* ---------------------------------------------------------------------
* SKIP_SPACES: X moves past spaces. Returns A = the character there.
* (SPACE_PASSED is its step past a space.)
* ---------------------------------------------------------------------
SPACE_PASSED
        INX
SKIP_SPACES
        LDAA 0,X
        CMPA #' '
        BEQ SPACE_PASSED
        RTS

* ---------------------------------------------------------------------
* PARSE_LINENUM: reads the decimal digits at X as a line number.
* Returns D = the number, X past the digits. ?SYNTAX ERROR above 63999.
* Changes TMP1.
* ---------------------------------------------------------------------
PARSE_LINENUM
        BSR PARSE_DIGITS
        BCS .bad
        CMPA #$F9               ; 63999 = $F9FF
        BHI .bad
        RTS
.bad
        JMP ERR_SYNTAX

* ---------------------------------------------------------------------
* PARSE_DIGITS: reads decimal digits at X as an unsigned 16-bit number.
* Returns D = the number, X past the digits, carry set when it does not
* fit in 16 bits. Changes TMP1, TMP2.
* ---------------------------------------------------------------------
PARSE_DIGITS
        CLRA
        CLRB
.store
        STD TMP1
        LDAB 0,X
        SUBB #'0'
        BCS .end
        CMPB #9
        BHI .end
        INX
        PSHB                    ; the digit
        LDD TMP1
        CMPA #$20               ; from 8192 = $2000 on, 8 times it does
        BHS .over               ; not fit
        ASLD                    ; * 2
        STD TMP2
        ASLD
        ASLD                    ; * 8
        ADDD TMP2               ; * 10
        BCS .over
        STD TMP2
        PULB
        CLRA
        ADDD TMP2
        BCC .store
        RTS                     ; carry set: too big
.end
        LDD TMP1
        CLC
        RTS
.over
        INS
        SEC
        RTS

* ---------------------------------------------------------------------
* FIND_LINE: looks for line D from the first program line.
* FIND_LINE_FROM: the same from the line at X (its number must not be
* above D).
* Returns X = the line numbered D, or the first line after it, or the
* end of the program; A = 1 when line D itself was found, else 0, with
* the flags of TSTA. Changes B, TMP1, TMP2.
* ---------------------------------------------------------------------
FIND_LINE
        LDX #PROGRAM
FIND_LINE_FROM
        STD TMP1
.line
        LDD 0,X                 ; length, 0 at the end
        BEQ .after
        LDD 2,X
        SUBD TMP1
        BHS .here               ; this line is D or after it
        STX TMP2
        LDD 0,X
        IF !BASIC8K
        ANDA #LEN_HIGH
        ENDIF
        ADDD TMP2
        STD TMP2
        LDX TMP2
        BRA .line
.here
        BNE .after
        LDAA #1
        RTS
.after
        CLRA
        RTS

* ---------------------------------------------------------------------
* STORE_LINE: puts the line in CRUNCH_BUF (numbered LINENUM) into the
* program, replacing a line of that number; a line with nothing after
* its number removes that line. The rest of the program moves once, by
* the difference of the lengths. The variables, strings and CONT go;
* the caches in the text are emptied before the program next runs.
* ?OUT OF MEMORY (program unchanged) when there is no room.
* Changes A, B, X, TMP1..TMP4, PTR1, PTR2, COUNT.
* ---------------------------------------------------------------------
STORE_LINE
        LDD LINENUM
        BSR FIND_LINE
        STX TMP3                ; where the line goes
        TAB                     ; (D = 0 when there is no line to replace)
        BEQ .old
        LDD 0,X                 ; length of the line replaced
        IF !BASIC8K
        ANDA #LEN_HIGH
        ENDIF
.old
        STD TMP4
        CLRA
        CLRB
        TST CRUNCH_BUF+4        ; nothing after the number: remove only
        BEQ .nonew
        LDD CRUNCH_BUF
.nonew
        STD TMP2                ; length of the new line
        LDD TMP3                ; the lines after it move by the
        ADDD TMP4               ; difference of the lengths
        STD PTR1
        LDD VARTAB
        SUBD PTR1
        STD COUNT
        LDD TMP3
        ADDD TMP2
        STD PTR2
        ADDD COUNT              ; the program's new end: the variables
        PSHB                    ; go, so it may grow up to the string
        PSHA                    ; space
        ADDD #STACK_SPARE
        SUBD STRBOT
        IF BASIC8K
        BHS ERR_MEMORY          ; (in reach: errors.asm follows; the
        ELSE                    ; error empties the stack)
        BHS .full
        ENDIF
        PULX
        STX VARTAB
        LDD PTR2
        SUBD PTR1
        BEQ .copy               ; the same length: nothing moves
        BCC .up
        BSR MOVE_DOWN
        FCB SKIP2               ; (past MOVE_UP's call)
.up
        BSR MOVE_UP
.copy
        LDX TMP3                ; the new line into its place (none
        STX PTR2                ; when it is removed)
        LDD TMP2
        LDX #CRUNCH_BUF
        BSR MOVE_FROM
        JMP CLEAR_ALL
        IF !BASIC8K
.full
        JMP ERR_MEMORY
        ENDIF

* ---------------------------------------------------------------------
* MOVE_DOWN: copies COUNT bytes from PTR1 to PTR2 in ascending order
* (right when the blocks overlap and PTR2 is below PTR1).
* MOVE_FROM: the same with PTR1 = X and COUNT = D.
* MOVE_UP: copies COUNT bytes from PTR1 to PTR2 in descending order
* (right when the blocks overlap and PTR2 is above PTR1).
* In the 14K BASIC both take 8 bytes at a time through the floating-point
* package's scratch (idle meanwhile), about 14 cycles a byte, then the
* rest one by one.
* Changes A, B, X, PTR1, PTR2, COUNT.
* ---------------------------------------------------------------------
        IF !BASIC8K
MV_BLOCK    EQU FP_SCRATCH      ; 8 bytes on their way
MV_END      EQU FP_SCRATCH+8    ; 2: where the copy of the blocks ends
        ENDIF

MOVE_FROM
        STX PTR1
        STD COUNT
MOVE_DOWN
        LDD COUNT
        BEQ .done
        IF !BASIC8K
        ANDB #$F8               ; the bytes of the whole blocks
        ADDD PTR2
        STD MV_END
        SUBD PTR2
        BEQ .loop               ; none
.block
        LDX PTR1
        LDD 0,X
        STD MV_BLOCK
        LDD 2,X
        STD MV_BLOCK+2
        LDD 4,X
        STD MV_BLOCK+4
        LDD 6,X
        STD MV_BLOCK+6
        LDAB #8
        ABX
        STX PTR1
        LDX PTR2
        LDD MV_BLOCK
        STD 0,X
        LDD MV_BLOCK+2
        STD 2,X
        LDD MV_BLOCK+4
        STD 4,X
        LDD MV_BLOCK+6
        STD 6,X
        LDAB #8
        ABX
        STX PTR2
        CPX MV_END
        BNE .block
        CLRA                    ; the rest, one by one
        LDAB COUNT+1
        ANDB #7
        STD COUNT
        BEQ .done
        ENDIF
.loop
        LDX PTR1
        LDAA 0,X
        INX
        STX PTR1
        LDX PTR2
        STAA 0,X
        INX
        STX PTR2
        LDX COUNT
        DEX
        STX COUNT
        BNE .loop
.done
        RTS

MOVE_UP
        LDD COUNT
        BEQ .done
        ADDD PTR1               ; start from the ends
        STD PTR1
        LDD COUNT
        ADDD PTR2
        STD PTR2
        IF !BASIC8K
        LDD COUNT
        ANDB #$F8               ; the bytes of the whole blocks
        STD MV_END
        BEQ .loop               ; none
        LDD PTR2
        SUBD MV_END
        STD MV_END
.block
        LDD PTR1
        SUBD #8
        STD PTR1
        LDX PTR1
        LDD 0,X
        STD MV_BLOCK
        LDD 2,X
        STD MV_BLOCK+2
        LDD 4,X
        STD MV_BLOCK+4
        LDD 6,X
        STD MV_BLOCK+6
        LDD PTR2
        SUBD #8
        STD PTR2
        LDX PTR2
        LDD MV_BLOCK
        STD 0,X
        LDD MV_BLOCK+2
        STD 2,X
        LDD MV_BLOCK+4
        STD 4,X
        LDD MV_BLOCK+6
        STD 6,X
        CPX MV_END
        BNE .block
        CLRA                    ; the rest, one by one
        LDAB COUNT+1
        ANDB #7
        STD COUNT
        BEQ .done
        ENDIF
.loop
        LDX PTR1
        DEX
        LDAA 0,X
        STX PTR1
        LDX PTR2
        DEX
        STAA 0,X
        STX PTR2
        LDX COUNT
        DEX
        STX COUNT
        BNE .loop
.done
        RTS
