* 14K BASIC: error messages, BREAK, STOP and END.
*
* An error empties the processor stack, drops the FOR and GOSUB frames and
* the temporary strings, forbids CONT and shows "?message" with " IN n"
* while a program line runs; the program and the variables stay as they
* are. Every entry below is reached with JMP from wherever the error is
* found, whatever the stack holds.

* SKIP2 is the opcode of CPX #, which takes the next two bytes as its
* operand: an FCB SKIP2 steps over the two-byte instruction after it.
SKIP2           EQU $8C

* The messages' numbers: their places in MESSAGES, counted from 1 (the
* parts that several messages share come first).
P_ERROR         EQU 1
P_WITHOUT       EQU P_ERROR+1
P_OUTOF         EQU P_WITHOUT+1
P_ILLEGAL       EQU P_OUTOF+1
P_STRING        EQU P_ILLEGAL+1
E_SYNTAX        EQU P_STRING+1
E_UNDEFLINE     EQU E_SYNTAX+1
E_NEXTFOR       EQU E_UNDEFLINE+1
E_RETGOSUB      EQU E_NEXTFOR+1
E_OUTDATA       EQU E_RETGOSUB+1
E_ILLQTY        EQU E_OUTDATA+1
E_OVERFLOW      EQU E_ILLQTY+1
E_DIVZERO       EQU E_OVERFLOW+1
E_TYPE          EQU E_DIVZERO+1
E_MEMORY        EQU E_TYPE+1
E_STRSPACE      EQU E_MEMORY+1
E_TOOLONG       EQU E_STRSPACE+1
E_SUBSCRIPT     EQU E_TOOLONG+1
E_REDIM         EQU E_SUBSCRIPT+1
        IF !BASIC8K
E_UNDEFFN       EQU E_REDIM+1
        ENDIF
        IF BASIC8K
E_CANTCONT      EQU E_REDIM+1
        ELSE
E_CANTCONT      EQU E_UNDEFFN+1
        ENDIF
E_COMPLEX       EQU E_CANTCONT+1
E_DIRECT        EQU E_COMPLEX+1
E_TAPE          EQU E_DIRECT+1
        ASSERT P_STRING < T_FIRST, "a shared part's number reads as a token"

* The entries, in the order of the messages' numbers: each calls
* ERROR_ENTRY with a BSR of two bytes, whose return address tells which
* entry was taken (the two bytes go below whatever the stack holds).
ERR_SYNTAX      BSR ERROR_ENTRY
ERR_UNDEFLINE   BSR ERROR_ENTRY
ERR_NEXTFOR     BSR ERROR_ENTRY
ERR_RETGOSUB    BSR ERROR_ENTRY
ERR_OUTDATA     BSR ERROR_ENTRY
ERR_ILLQTY      BSR ERROR_ENTRY
ERR_OVERFLOW    BSR ERROR_ENTRY
ERR_DIVZERO     BSR ERROR_ENTRY
ERR_TYPE        BSR ERROR_ENTRY
ERR_MEMORY      BSR ERROR_ENTRY
ERR_STRSPACE    BSR ERROR_ENTRY
ERR_TOOLONG     BSR ERROR_ENTRY
ERR_SUBSCRIPT   BSR ERROR_ENTRY
ERR_REDIM       BSR ERROR_ENTRY
        IF !BASIC8K
ERR_UNDEFFN     BSR ERROR_ENTRY
        ENDIF
ERR_CANTCONT    BSR ERROR_ENTRY
ERR_COMPLEX     BSR ERROR_ENTRY
ERR_DIRECT      BSR ERROR_ENTRY
ERR_TAPE        BSR ERROR_ENTRY
        ASSERT ERR_TAPE-ERR_SYNTAX == 2*(E_TAPE-E_SYNTAX), "an entry is missing"

* ERROR_ENTRY: B = the number of the message of the entry whose BSR
* came here, then ERROR_NUMBER.
ERROR_ENTRY
        PULA                    ; D = the entry's address + 2
        PULB
        SUBD #ERR_SYNTAX+2-2*E_SYNTAX
        LSRB                    ; (the entries lie 2 bytes apart)

* ---------------------------------------------------------------------
* ERROR_NUMBER: X = the message numbered B, then ERROR.
* ERROR: shows "?", the message at X and the line, then the prompt.
* The parameters of FN calls cut short get their own values back first:
* their frames are pulled off the stack as a return from the call would.
* ---------------------------------------------------------------------
ERROR_NUMBER
        BSR MESSAGE_OF
ERROR
        IF BASIC8K
        JSR ERROR_SIGN          ; the monitor's: a fresh row and "?"
        TST MON_TRAP            ; in a command of the monitor (its tape
        BEQ .basic              ; routines): the message, and back to
        BSR PUT_MESSAGE         ; the monitor's prompt
        JMP PROMPT
.basic
        ENDIF
        IF !BASIC8K
        STX TMP1                ; the message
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
        LDX TMP1
        ENDIF
        LDS #STACK_TOP
        JSR DROP_FRAMES         ; the FOR and GOSUB frames go, and CONT
        PSHX                    ; the message
        JSR UNPATCH             ; a byte VAL changed goes back
        CLR CRUNCH_BUF+4        ; a line half stored is no line (READY
                                ; empties the temporary strings)
        IF !BASIC8K
        JSR FRESH_LINE
        LDAA #'?'
        JSR PUT_CHAR
        ENDIF
        PULX
REPORT_LINE                     ; the message at X, " IN n", the prompt
        BSR PUT_MESSAGE
        BSR PUT_IN_LINE
        JMP READY               ; (which ends the row)

* ---------------------------------------------------------------------
* PUT_IN_LINE: " IN n" with the current line number while a program
* line runs, nothing in direct mode. Changes A, B, X.
* ---------------------------------------------------------------------
PUT_IN_LINE
        LDAA CURLINE
        INCA                    ; $FFxx: a direct line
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
* Reached with JMP. SHOW_BREAK: the same
* once CONT's place is kept.
* ---------------------------------------------------------------------
DO_BREAK
        IF BASIC8K
        LDX #MSG_BREAK
        TST MON_TRAP            ; in a command of the monitor: back to it
        BNE ERROR               ; (which sends it there)
        ENDIF
        BSR KEEP_CONT
SHOW_BREAK
        JSR FRESH_LINE
        LDX #MSG_BREAK
        BRA REPORT_LINE

* ---------------------------------------------------------------------
* KEEP_CONT: remembers TXTPTR, the line and its start for CONT while a
* program line runs; in direct mode CONT is not possible afterwards.
* CONTMODE 0: CONT goes on after the statement ending at TXTPTR.
* Changes A, B; keeps X.
* ---------------------------------------------------------------------
KEEP_CONT
        CLR CONTMODE
        LDD CURLINE             ; (read only while CONT is possible)
        STD CONTLINE
        LDD CURLPTR
        STD CONTLPTR
        CLRB
        LDAA CURLINE
        INCA                    ; $FFxx: a direct line, D = 0
        BEQ .store
        LDD TXTPTR
.store
        STD CONTPTR
        RTS

* ---------------------------------------------------------------------
* MESSAGE_OF: X = the message numbered B (1 the first). Changes A, B.
* ---------------------------------------------------------------------
MESSAGE_OF
        LDX #MESSAGES
.message
        DECB
        BEQ .found
.skip   LDAA 0,X                ; past the message and its 0
        INX
        TSTA
        BNE .skip
        BRA .message
.found  RTS

* ---------------------------------------------------------------------
* PUT_MESSAGE: shows the message at X. Its bytes are characters, the
* tokens of keywords (shown as the keyword) and, below T_FIRST, the
* numbers of the parts that several messages share. Changes A, B, X.
* ---------------------------------------------------------------------
PUT_MESSAGE
        LDAA 0,X
        BEQ .done
        INX
        PSHX
        CMPA #T_FIRST
        BHS .shown
        TAB                     ; a part: shown the same way
        BSR MESSAGE_OF
        BSR PUT_MESSAGE
        BRA .next
.shown  JSR PUT_KEYWORD         ; a keyword or a character
.next   PULX
        BRA PUT_MESSAGE
.done   RTS

* The messages, in the order of their numbers: the shared parts, then
* the errors.
MESSAGES
                FCC " ERR"      ; P_ERROR
                FCB T_OR,0
                FCC " WITHOUT " ; P_WITHOUT
                FCB 0
                FCC "OUT OF "   ; P_OUTOF
                FCB 0
                FCC "ILLEGAL "  ; P_ILLEGAL
                FCB 0
                FCC "STRING "   ; P_STRING
                FCB 0
MSG_SYNTAX      FCC "SYNTAX"
                FCB P_ERROR,0
MSG_UNDEFLINE   FCC "UN"
                FCB T_DEF
                FCC "INED LINE"
                FCB 0
MSG_NEXTFOR     FCB T_NEXT,P_WITHOUT,T_FOR,0
MSG_RETGOSUB    FCB T_RETURN,P_WITHOUT,T_GOSUB,0
MSG_OUTDATA     FCB P_OUTOF,T_DATA,0
MSG_ILLQTY      FCB P_ILLEGAL
                FCC "QUANTITY"
                FCB 0
MSG_OVERFLOW    FCC "OVERFLOW"
                FCB 0
MSG_DIVZERO     FCC "DIVISI"
                FCB T_ON
                FCC " BY ZERO"
                FCB 0
MSG_TYPE        FCC "TYPE MISMATCH"
                FCB 0
MSG_MEMORY      FCB P_OUTOF
                FCC "MEM"
                FCB T_OR
                FCC "Y"
                FCB 0
MSG_STRSPACE    FCB P_OUTOF,P_STRING
                FCC "SPACE"
                FCB 0
MSG_TOOLONG     FCB P_STRING,T_TO
                FCC "O L"
                FCB T_ON
                FCC "G"
                FCB 0
MSG_SUBSCRIPT   FCC "BAD SUBSCRIPT"
                FCB 0
MSG_REDIM       FCC "RE"
                FCB T_DIM
                FCC "'D ARRAY"
                FCB 0
        IF !BASIC8K
MSG_UNDEFFN     FCC "UN"
                FCB T_DEF
                FCC "INED FUNCTI"
                FCB T_ON,0
        ENDIF
MSG_CANTCONT    FCC "CAN'T "
                FCB T_CONT
                FCC "INUE"
                FCB 0
MSG_COMPLEX     FCB T_FOR
                FCC "MULA "
                FCB T_TO
                FCC "O COMPLEX"
                FCB 0
MSG_DIRECT      FCB P_ILLEGAL
                FCC "DIRECT"
                FCB 0
MSG_TAPE        FCC "TAPE"
                FCB P_ERROR,0
MSG_IN          FCC " IN "
                FCB 0
MSG_BREAK       FCC "BREAK"
                FCB 0
