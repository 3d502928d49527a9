* 14K BASIC: INPUT, READ, DATA and RESTORE.
*
* Both read items separated by commas: a number, or a string either in
* quotes or up to the next comma (and, in DATA, the next ':'), spaces
* before it skipped. An empty item is 0 or the empty string.

* ---------------------------------------------------------------------
* INPUT ["prompt";] v[, v...]: shows the prompt and "? ", reads a line
* and gives its items to the variables; "??" asks for more, "?REDO FROM
* START" when a number is wrong, "?EXTRA IGNORED" for items left over.
* Escape or Ctrl-C stops the program (CONT asks again).
* ?ILLEGAL DIRECT in a direct line. While it runs, the stack holds the
* address of its first variable (INPUT_VARS) and the byte before the
* statement (INPUT_STMT, for CONT).
* ---------------------------------------------------------------------
INPUT_VARS  EQU 0
INPUT_STMT  EQU 2
ST_INPUT
        JSR PROGRAM_ONLY
        LDX TXTPTR
        DEX
        PSHX                    ; for CONT: the byte before INPUT
        JSR CHRGET
        CLRB                    ; B = the prompt's length, 0 for none
        CMPA #'"'
        BNE .noprompt
        INX                     ; the prompt: up to the closing quote
        STX PROMPTADR
        JSR SCAN_QUOTED
        JSR SET_TXTPTR          ; (SET_TXTPTR and SYNCHK keep B)
        CMPA #','               ; then ',' or ';'
        BEQ .separator
        LDAA #';'
.separator
        JSR SYNCHK
.noprompt
        PSHX                    ; the first variable (X = TXTPTR)
        CLRA                    ; INPUTFLG 0 for INPUT, and PROMPTLEN
        STD INPUTFLG
        ASSERT PROMPTLEN == INPUTFLG+1
.ask
        LDX PROMPTADR
        LDAB PROMPTLEN
        JSR PUT_BYTES
        LDX #MSG_ASK
        BSR .line
        TSX
        LDX INPUT_VARS,X
        STX TXTPTR
.variable
        JSR GETVAR              ; (a name, else ?SYNTAX ERROR)
        BSR INPUT_VALUE
        BCS .redo
        LDX INPTR               ; B = the ',' or 0 that ends the item,
        LDAB 0,X                ; INPTR past it (past the end of the
        INX                     ; line only when no item is read there
        STX INPTR               ; again)
        JSR CHRGOT
        CMPA #','
        BNE .last
        JSR CHRGET              ; another variable (CHRGET keeps B)
        TSTB
        BNE .variable
        LDX #MSG_MORE           ; the line is used up: ask for more
        BSR .line
        BRA .variable
.line
        JSR PUT_TEXT            ; the question at X, then the line typed
        JSR READ_LINE
        BCS .break              ; (READY drops the return address)
        STX INPTR
        RTS
.last
        TSTB                    ; items left over?
        BEQ .done
        LDX #MSG_EXTRA
        JSR PUT_TEXT
.done
        PULX                    ; the first variable and the byte
        PULX                    ; before INPUT go
        JMP NEWSTT
.redo
        LDX #MSG_REDO
        JSR PUT_TEXT
        BRA .ask
.break
        TSX                     ; (under .line's return address)
        LDX INPUT_STMT+2,X
        STX TXTPTR
        JSR KEEP_CONT
        INC CONTMODE
        JMP SHOW_BREAK

MSG_MORE    FCC "?"             ; (MSG_ASK after a ?)
MSG_ASK     FCC "? "
            FCB 0
MSG_REDO    FCC "?REDO FROM START"
            FCB CH_CR,0
MSG_EXTRA   FCC "?EXTRA IGNORED"
            FCB CH_CR,0

* ---------------------------------------------------------------------
* INPUT_VALUE: reads the item at INPTR into the variable VARADR of kind
* VARKIND. An item ends at ',', the end of the line, and INPUTFLG
* unless that is 0 (':' in DATA). Returns carry set when the item is not
* the number wanted; else INPTR at the ',' / end after the item.
* ---------------------------------------------------------------------
INPUT_VALUE
        LDX INPTR
        JSR SKIP_SPACES         ; (INPTR moves at the item's end)
        IF BASIC8K
        LDAA NAME1              ; the name as GETVAR looked it up (the
        BMI .string             ; 8K BASIC always does): bit 7, a string
        ELSE
        LDAA VARKIND
        CMPA #M_VARSTR
        BEQ .string
        CMPA #M_ARRSTR
        BEQ .string
        ENDIF
        JSR FP_FIN              ; (no digits: FAC = 0, X kept where the
        BSR .after              ; item starts, right only when it is
        BNE .bad                ; empty)
        CLR VALTYPE
.store
        LDAA VARKIND
        LDX VARADR
        JSR ASSIGN
        CLC
        RTS
.string
        LDAA 0,X
        CMPA #'"'
        BNE .bare
        INX                     ; "characters"
        PSHX                    ; (their start waits on the stack)
        JSR SCAN_QUOTED
        BSR .after
        BEQ .push
        PULX                    ; (the start goes: the item is wrong)
.bad
        SEC
        RTS
.bare
        PSHX                    ; characters up to the end of the item
        CLRB
.barechar
        BSR .ended
        BEQ .barend
        INX
        INCB
        BRA .barechar
.barend
        STX INPTR
.push
        PULX
        JSR PUSH_STR_LIT
        BRA .store
.after
        JSR SKIP_SPACES         ; past the spaces after the item (keeps
        STX INPTR               ; B), then .ended
.ended
        LDAA 0,X                ; Z set when the item ends at X
        BEQ .endret
        CMPA #','
        BEQ .endret
        CMPA INPUTFLG           ; (A is not 0 here)
.endret
        RTS

* ---------------------------------------------------------------------
* READ v[, v...]: the next DATA items. ?OUT OF DATA past the last one;
* ?SYNTAX ERROR (in the DATA line) for an item of the wrong kind. The
* next item is the one after the ',' that DATAPTR is on, else the first
* of the next DATA statement from DATAPTR on (from the start of the
* program when DATAPTR is 0); DATALINE = the number of its line.
* ---------------------------------------------------------------------
ST_READ
        LDAA #':'               ; a DATA item ends at ':' too
        STAA INPUTFLG
.variable
        JSR CHRGET              ; past READ or the ','
        JSR GETVAR              ; (a name, else ?SYNTAX ERROR)
        LDX DATAPTR
        BNE .going
        LDX #PROGRAM            ; from the first line
        BRA .newline
.found
        INX                     ; the item, at X
        STX INPTR
        BSR INPUT_VALUE
        BCS .bad
        LDX INPTR
        STX DATAPTR
        JSR CHRGOT
        CMPA #','
        BEQ .variable
        JMP NEWSTT
.bad
        LDD DATALINE
        STD CURLINE
        JMP ERR_SYNTAX
.newline
        LDD 0,X
        BEQ .none
        LDD 2,X
        STD DATALINE
        LDAB #4
        ABX
        BRA .search
.going
        LDAA 0,X
        CMPA #','
        BEQ .found
.search
        LDAA 0,X
        BEQ .endline
        CMPA #T_DATA
        BEQ .found
        JSR SKIP_ITEM
        BRA .search
.endline
        INX                     ; the next line follows the 0
        BRA .newline
.none
        JMP ERR_OUTDATA

* ---------------------------------------------------------------------
* RESTORE [line]: READ starts again at the first DATA (of that line or
* after it).
* ---------------------------------------------------------------------
ST_RESTORE
        JSR CHRGET
        LDX #0
        CMPA #M_LINE
        BNE .set
        LDX TXTPTR
        JSR LINE_TARGET
        LDD 2,X
        STD DATALINE
        LDAB #4
        ABX
        PSHX
        JSR SKIP_LINEREF
        PULX
.set
        STX DATAPTR
        JMP NEWSTT
