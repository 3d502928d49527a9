* 14K BASIC: error messages, BREAK, STOP and END.
*
* An error empties the processor stack (FOR and GOSUB frames go), drops
* the temporary strings, forbids CONT and shows "?message" with " IN n"
* while a program line runs; the program and the variables stay as they
* are. Every entry below is reached with JMP from wherever the error is
* found, whatever the stack holds.

ERR_SYNTAX      LDX #MSG_SYNTAX
                BRA ERROR
ERR_UNDEFLINE   LDX #MSG_UNDEFLINE
                BRA ERROR
ERR_NEXTFOR     LDX #MSG_NEXTFOR
                BRA ERROR
ERR_RETGOSUB    LDX #MSG_RETGOSUB
                BRA ERROR
ERR_OUTDATA     LDX #MSG_OUTDATA
                BRA ERROR
ERR_ILLQTY      LDX #MSG_ILLQTY
                BRA ERROR
ERR_OVERFLOW    LDX #MSG_OVERFLOW
                BRA ERROR
ERR_DIVZERO     LDX #MSG_DIVZERO
                BRA ERROR
ERR_TYPE        LDX #MSG_TYPE
                BRA ERROR
ERR_MEMORY      LDX #MSG_MEMORY
                BRA ERROR
ERR_STRSPACE    LDX #MSG_STRSPACE
                BRA ERROR
ERR_TOOLONG     LDX #MSG_TOOLONG
                BRA ERROR
ERR_SUBSCRIPT   LDX #MSG_SUBSCRIPT
                BRA ERROR
ERR_REDIM       LDX #MSG_REDIM
                BRA ERROR
        IF !BASIC8K
ERR_UNDEFFN     LDX #MSG_UNDEFFN
                BRA ERROR
        ENDIF
ERR_CANTCONT    LDX #MSG_CANTCONT
                BRA ERROR
ERR_COMPLEX     LDX #MSG_COMPLEX
                BRA ERROR
ERR_DIRECT      LDX #MSG_DIRECT
                BRA ERROR
ERR_TAPE        LDX #MSG_TAPE

* ---------------------------------------------------------------------
* ERROR: shows "?", the message at X and the line, then the prompt.
* The parameters of FN calls cut short get their own values back first:
* their frames are pulled off the stack as a return from the call would.
* ---------------------------------------------------------------------
ERROR
        IF BASIC8K
        TST MON_TRAP            ; in a command of the monitor: back to it
        BEQ .basic
        JMP MON_TRAPPED
.basic
        ENDIF
        STX TMP1                ; the message
        IF !BASIC8K
.unwind
        LDX FNLINK
        BEQ .unwound
        TXS                     ; SP = the frame - 1: the pulls read it
        PULX
        STX FNLINK
        PULX                    ; the parameter
        PULA
        STAA 0,X
        PULA
        PULB
        STD 1,X
        PULA
        PULB
        STD 3,X
        BRA .unwind
.unwound
        ENDIF
        LDS #STACK_TOP
        LDX TMP1
        PSHX
        IF !BASIC8K
        JSR UNPATCH             ; a byte VAL changed goes back
        ENDIF
        CLR CRUNCH_BUF+4        ; a line half stored is no line
        JSR RESET_TEMPS
        LDX #0
        STX CONTPTR
        JSR FRESH_LINE
        LDAA #'?'
        JSR PUT_CHAR
        PULX
        JSR PUT_TEXT
        JSR PUT_IN_LINE
        JSR PUT_NEWLINE
        JMP READY

* ---------------------------------------------------------------------
* PUT_IN_LINE: " IN n" with the current line number while a program
* line runs, nothing in direct mode. Changes A, B, X.
* ---------------------------------------------------------------------
PUT_IN_LINE
        LDAA CURLINE
        CMPA #$FF
        BEQ .direct
        LDX #MSG_IN
        JSR PUT_TEXT
        LDD CURLINE
        JMP PUT_UNSIGNED
.direct
        RTS

* ---------------------------------------------------------------------
* DO_BREAK: BREAK pressed between two statements (TXTPTR at the end of
* the last one) or STOP: keeps where CONT goes on, shows "BREAK IN n"
* and returns to the prompt. The FOR and GOSUB frames stay for CONT.
* Reached with JMP with the stack at the frames. SHOW_BREAK: the same
* once CONT's place is kept.
* ---------------------------------------------------------------------
DO_BREAK
        IF BASIC8K
        LDX #MSG_BREAK
        TST MON_TRAP            ; in a command of the monitor: back to it
        BEQ .basic
        JMP MON_TRAPPED
.basic
        ENDIF
        JSR KEEP_CONT
SHOW_BREAK
        JSR FRESH_LINE
        LDX #MSG_BREAK
        JSR PUT_TEXT
        JSR PUT_IN_LINE
        JSR PUT_NEWLINE
        JMP READY

* ---------------------------------------------------------------------
* KEEP_CONT: remembers TXTPTR, the line and its start for CONT while a
* program line runs; in direct mode CONT is not possible afterwards.
* CONTMODE 0: CONT goes on after the statement ending at TXTPTR.
* Changes A, B, X.
* ---------------------------------------------------------------------
KEEP_CONT
        CLR CONTMODE
        LDX #0
        LDAA CURLINE
        CMPA #$FF
        BEQ .store
        LDD CURLINE
        STD CONTLINE
        LDD CURLPTR
        STD CONTLPTR
        LDX TXTPTR
.store
        STX CONTPTR
        RTS

MSG_SYNTAX      FCC "SYNTAX ERROR"
                FCB 0
MSG_UNDEFLINE   FCC "UNDEFINED LINE"
                FCB 0
MSG_NEXTFOR     FCC "NEXT WITHOUT FOR"
                FCB 0
MSG_RETGOSUB    FCC "RETURN WITHOUT GOSUB"
                FCB 0
MSG_OUTDATA     FCC "OUT OF DATA"
                FCB 0
MSG_ILLQTY      FCC "ILLEGAL QUANTITY"
                FCB 0
MSG_OVERFLOW    FCC "OVERFLOW"
                FCB 0
MSG_DIVZERO     FCC "DIVISION BY ZERO"
                FCB 0
MSG_TYPE        FCC "TYPE MISMATCH"
                FCB 0
MSG_MEMORY      FCC "OUT OF MEMORY"
                FCB 0
MSG_STRSPACE    FCC "OUT OF STRING SPACE"
                FCB 0
MSG_TOOLONG     FCC "STRING TOO LONG"
                FCB 0
MSG_SUBSCRIPT   FCC "BAD SUBSCRIPT"
                FCB 0
MSG_REDIM       FCC "REDIM'D ARRAY"
                FCB 0
        IF !BASIC8K
MSG_UNDEFFN     FCC "UNDEFINED FUNCTION"
                FCB 0
        ENDIF
MSG_CANTCONT    FCC "CAN'T CONTINUE"
                FCB 0
MSG_COMPLEX     FCC "FORMULA TOO COMPLEX"
                FCB 0
MSG_DIRECT      FCC "ILLEGAL DIRECT"
                FCB 0
MSG_TAPE        FCC "TAPE ERROR"
                FCB 0
MSG_IN          FCC " IN "
                FCB 0
MSG_BREAK       FCC "BREAK"
                FCB 0
