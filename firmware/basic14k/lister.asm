* 14K BASIC: LIST, the stored form back to the text typed.

* ---------------------------------------------------------------------
* LIST [n | n-m | -m | n-]: shows the program lines in the range.
* BREAK stops the listing between two lines.
* ---------------------------------------------------------------------
ST_LIST
        LDX #0
        STX LINENUM             ; first line shown
        LDX #$FFFF
        STX LISTEND             ; last line shown
        JSR CHRGET
        CMPA #M_LINE
        BNE .dash
        LDD 1,X
        STD LINENUM
        STD LISTEND
        JSR SKIP_LINEREF
        CMPA #'-'
        BNE .range
        LDX #$FFFF
        STX LISTEND
.dash
        CMPA #'-'
        BNE .range
        JSR CHRGET
        CMPA #M_LINE
        BNE .range
        LDD 1,X
        STD LISTEND
        JSR SKIP_LINEREF
.range
        JSR END_OF_STATEMENT
        LDD LINENUM
        JSR FIND_LINE
.line
        LDD 0,X
        BEQ .done
        LDD 2,X
        SUBD LISTEND
        BHI .done
        JSR BREAK_PRESSED
        BCS .break
        BSR LIST_LINE
        BRA .line
.done
        JMP NEWSTT
.break
        JMP DO_BREAK

* ---------------------------------------------------------------------
* LIST_LINE: shows the program line at X: number, a space, its text.
* Returns X = the next line. Changes A, B, LISTPTR, LSTATE, FAC.
* ---------------------------------------------------------------------
LIST_LINE
        STX LISTPTR
        LDD 2,X
        JSR PUT_UNSIGNED
        JSR PUT_SPACE
        LDX LISTPTR
        LDAB #4
        ABX
        CLR LSTATE
.item
        STX LISTPTR
        LDAA 0,X
        BEQ .end
        INX
        LDAB LSTATE
        BNE .raw
        CMPA #'"'
        BEQ .quote
        CMPA #$27               ; ' : a comment follows
        BEQ .comment
        CMPA #M_LAST
        BLS .marker
        CMPA #T_LOW_LAST
        BLS .token
        CMPA #$80
        BLO .char
        CMPA #$A0
        BLO .token
        CMPA #$E0
        BLO .char
.token
        STX LISTPTR
        CMPA #T_REM
        BEQ .rest
        CMPA #T_DATA
        BNE .word
        LDAB #LS_DATA
        BRA .state
.rest
        LDAB #LS_REM
.state
        STAB LSTATE
.word
        BSR PUT_KEYWORD
        LDX LISTPTR
        BRA .item
.comment
        LDAB #LS_REM
        STAB LSTATE
        BRA .char
.quote
        LDAB #LS_QUOTE
        STAB LSTATE
.char
        JSR PUT_CHAR
        BRA .item
.raw
        JSR PUT_CHAR            ; quotes, REM and DATA: as typed
        CMPB #LS_REM
        BEQ .item
        CMPA #'"'
        BNE .colon
        EORB #LS_QUOTE          ; in or out of quotes
        STAB LSTATE
        BRA .item
.colon
        CMPA #':'               ; DATA ends at a ':' outside quotes
        BNE .item
        CMPB #LS_DATA
        BNE .item
        CLR LSTATE
        BRA .item
.end
        INX
        JSR PUT_NEWLINE
        RTS
.marker
        CMPA #M_NUM
        BEQ .number
        CMPA #M_NUMTXT
        BEQ .numtext
        CMPA #M_LINE
        BEQ .lineref
        LDAB 0,X                ; a name: length, cache, name
        INX
        INX
        INX
        JSR PUT_BYTES
        JMP .item
.number
        JSR FP_LDFAC
        JSR FP_FOUT
        LDAA 0,X                ; no leading space
        CMPA #' '
        BNE .shown
        INX
.shown
        JSR PUT_TEXT
        LDX LISTPTR
        LDAB #6
        ABX
        JMP .item
.numtext
        LDAB 5,X
        LDAA #6
        BSR ADD_X_A
        JSR PUT_BYTES
        JMP .item
.lineref
        LDD 0,X
        JSR PUT_UNSIGNED
        LDX LISTPTR
        LDAB #5
        ABX
        JMP .item

LS_QUOTE    EQU 1               ; LSTATE: in quotes
LS_DATA     EQU 2               ; after DATA (quotes toggle bit 0)
LS_REM      EQU 4               ; after REM or '

* ---------------------------------------------------------------------
* PUT_KEYWORD: shows the keyword of token A (the byte itself when it is
* no keyword). Changes A, B, X.
* ---------------------------------------------------------------------
PUT_KEYWORD
        LDX #KEYWORDS
        LDAB #T_FIRST
.entry
        CBA
        BEQ .show
        TST 0,X                 ; the end of the table
        BEQ .unknown
.skip
        TST 0,X                 ; past the last character (bit 7 set)
        INX
        BPL .skip
        JSR NEXT_TOKEN
        BRA .entry
.show
        LDAA 0,X
        INX
        PSHA
        ANDA #$7F
        JSR PUT_CHAR
        PULA
        TSTA
        BPL .show
        RTS
.unknown
        JMP PUT_CHAR

* ---------------------------------------------------------------------
* ADD_X_A: X = X + A (unsigned). Keeps A and B.
* ---------------------------------------------------------------------
ADD_X_A
        PSHB
        TAB
        ABX
        PULB
        RTS
