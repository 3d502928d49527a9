* 14K BASIC: LIST, the stored form back to the text typed.

* ---------------------------------------------------------------------
* LIST [n | n-m | -m | n-]: shows the program lines in the range.
* BREAK stops the listing between two lines.
* ---------------------------------------------------------------------
ST_LIST
        LDX #0
        STX LINENUM             ; first line shown
        DEX
        STX LISTEND             ; last line shown
        JSR CHRGET
        CMPA #M_LINE
        BNE .dash
        LDD 1,X                 ; n: that line, unless a - follows
        STD LINENUM
        STD LISTEND
        JSR SKIP_LINEREF
.dash   CMPA #'-'
        BNE .range
        LDX #$FFFF              ; -: up to the end, or up to m
        STX LISTEND
        JSR CHRGET
        CMPA #M_LINE
        BNE .range
        LDD 1,X
        STD LISTEND
        JSR SKIP_LINEREF
.range  JSR END_OF_STATEMENT
        LDD LINENUM
        JSR FIND_LINE
.line   LDD 0,X
        BEQ .done
        LDD 2,X
        SUBD LISTEND
        BHI .done
        JSR BREAK_PRESSED
        BCS .break
        BSR LIST_LINE
        BRA .line
.done   JMP NEWSTT
.break  JMP DO_BREAK

* ---------------------------------------------------------------------
* LIST_LINE: shows the program line at X: number, a space, its text.
* Returns X = the next line. Changes A, B, LISTPTR, LSTATE, FAC.
* ---------------------------------------------------------------------
LS_QUOTE    EQU 1               ; LSTATE: in quotes
LS_DATA     EQU 2               ; after DATA (quotes toggle bit 0)
LS_REM      EQU 4               ; after REM or '

LIST_LINE
        STX LISTPTR
        LDD 2,X
        JSR PUT_UNSIGNED
        JSR PUT_SPACE
        CLR LSTATE
        LDAB #3                 ; the text after length and number
        BRA .after
.marker CMPA #M_NUM
        BEQ .number
        CMPA #M_NUMTXT
        BEQ .numtext
        CMPA #M_LINE
        BEQ .lineref
        LDAB 0,X                ; a name: length, cache, name
        INX
        INX
        INX
.bytes  JSR PUT_BYTES
        BRA .item
.number JSR FP_LDFAC
        JSR FP_FOUT
        LDAA 0,X                ; no leading space
        CMPA #' '
        BNE .shown
        INX
.shown  JSR PUT_TEXT
        LDAB #5
.after  LDX LISTPTR             ; past the marker and B bytes
        INX
        BRA .skip
.numtext
        LDAA 5,X                ; value, length, text
        LDAB #6
        ABX
        TAB
        BRA .bytes
.lineref
        LDD 0,X
        JSR PUT_UNSIGNED
        LDAB #4
        BRA .after
.skip   ABX                     ; past B bytes
.item   STX LISTPTR             ; X at the next byte to show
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
        CMPA #T_REM             ; a token or a character (PUT_KEYWORD
        BEQ .rem                ; shows one that is no keyword as it is)
        CMPA #T_DATA
        BNE .word
        LDAB #LS_DATA
        FCB SKIP2
.rem    LDAB #LS_REM
        STAB LSTATE
.word   PSHX
        BSR PUT_KEYWORD
        PULX
        BRA .item
.comment
        LDAB #LS_REM
        FCB SKIP2
.quote  LDAB #LS_QUOTE
        STAB LSTATE
.char   JSR PUT_CHAR
        BRA .item
.raw    JSR PUT_CHAR            ; quotes, REM and DATA: as typed
        CMPB #LS_REM
        BEQ .item
        CMPA #'"'
        BNE .colon
        EORB #LS_QUOTE          ; in or out of quotes
        BRA .state
.colon  CMPA #':'               ; DATA ends at a ':' outside quotes
        BNE .item
        CMPB #LS_DATA
        BNE .item
        CLRB
.state  STAB LSTATE
        BRA .item
.end    INX
        JMP PUT_NEWLINE
* ---------------------------------------------------------------------
* PUT_KEYWORD: shows the keyword of token A (the byte itself when it is
* no keyword: the characters ' '..$7F at once). Changes A, B, X.
* ---------------------------------------------------------------------
        ASSERT T_LOW_LAST < ' ' && T_END >= $80
PUT_KEYWORD
        CMPA #' '               ; (no token lies in ' '..$7F)
        BLO .table
        TSTA
        BPL .unknown
.table  LDX #KEYWORDS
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
        ANDA #$7F
        JSR PUT_CHAR
        TST 0,X                 ; bit 7 on its last character
        INX
        BPL .show
        RTS
.unknown
        JMP PUT_CHAR
