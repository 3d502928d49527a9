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
        BSR .last
.dash   CMPA #'-'
        BNE .range
        LDX #$FFFF              ; -: up to the end, or up to m
        STX LISTEND
        JSR CHRGET
        CMPA #M_LINE
        BNE .range
        BSR .last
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
.last   LDD 1,X                 ; LISTEND = the line number item at X,
        STD LISTEND             ; TXTPTR past it
        JMP SKIP_LINEREF

* ---------------------------------------------------------------------
* LIST_LINE: shows the program line at X: number, a space, its text.
* Each item of the text (SKIP_ITEM's) shows as its first byte (a keyword
* or a character) and the rest of it as typed (a string up to its closing
* quote, REM or ' up to the end of the line, DATA up to its ':'); a name
* or a number kept with its text shows that text, a number or line
* number alone its value.
* Returns X = the next line. Changes A, B, LISTPTR, LISTNEXT, FAC.
* ---------------------------------------------------------------------
LIST_LINE
        LDD 2,X
        PSHX
        JSR PUT_UNSIGNED
        JSR PUT_SPACE
        PULX
        LDAB #4                 ; the text after length and number
        ABX
.item   STX LISTPTR             ; X at the next item to show
        JSR SKIP_ITEM           ; (at the 0 that ends the line X stays)
        STX LISTNEXT
        LDX LISTPTR
        LDAA 0,X
        BEQ .end
        CMPA #M_LAST
        BLS .marker
        BSR PUT_KEYWORD         ; a token or a character (PUT_KEYWORD
        LDX LISTPTR             ; shows one that is no keyword as it is)
.raw    INX                     ; the bytes after X up to the next item
        CPX LISTNEXT            ; as typed
        BEQ .item
        LDAA 0,X
        JSR PUT_CHAR
        BRA .raw
.end    INX
        JMP PUT_NEWLINE
        ASSERT M_NUM == 1 && M_NUMTXT == 2 && M_LINE == 3
.marker INX                     ; X past the marker
        DECA                    ; M_NUM
        BEQ .number
        DECA                    ; M_NUMTXT
        BNE .notext
        LDAB #5-2               ; value, length, text
        ABX
.notext DECA                    ; M_LINE (A is $FF after M_NUMTXT)
        BEQ .lineref
        INX                     ; length, cache, name
        INX
        BRA .raw
.lineref
        LDD 0,X
        JSR PUT_UNSIGNED
        BRA .past
.number JSR FP_LDFAC
        JSR FP_FOUT
        LDAA 0,X                ; no leading space
        CMPA #' '
        BNE .shown
        INX
.shown  JSR PUT_TEXT
.past   LDX LISTNEXT
        BRA .item

* ---------------------------------------------------------------------
* PUT_KEYWORD: shows the keyword of token A (the byte itself when it is
* no keyword: the characters ' '..$7F at once). Changes A, B, X.
* ---------------------------------------------------------------------
        ASSERT T_LOW_LAST < ' ' && T_END >= $80
PUT_KEYWORD
        CMPA #' '               ; ' '..$7F, the bytes at or above ' '
        BGE .unknown            ; as signed numbers, are no tokens
        LDX #KEYWORDS
        LDAB #T_FIRST
.entry  CBA
        BEQ .show
        JSR NEXT_KEYWORD
        BNE .entry
.unknown
        JMP PUT_CHAR
.show
        LDAA 0,X
        ANDA #$7F
        JSR PUT_CHAR
        TST 0,X                 ; bit 7 on its last character
        INX
        BPL .show
        RTS
