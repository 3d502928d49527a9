* 14K BASIC: typed text to stored form, and the keyword table.
*
* Outside quotes, REM and DATA, keywords are found wherever they start
* (so FORI=1TO9 reads as FOR I=1 TO 9), letters are folded to upper
* case, numbers are converted once here and names get a cache that the
* first run of the line fills (see basic_tokens.inc).

* CRUNCHCTX: what the text so far makes of the next item (spaces keep it).
CTX_LINE    EQU $FF             ; after GOTO and the like, and the , and -
                                ; of their lists: numbers are line numbers
CTX_FN      EQU 1               ; after FN: the name is a function's

* ---------------------------------------------------------------------
* CRUNCH: turns the typed text at X (0-ended) into CRUNCH_BUF: length,
* LINENUM, the stored text, 0.
* ?FORMULA TOO COMPLEX when the stored form does not fit the buffer;
* ?OVERFLOW for a number too large.
* Changes A, B, X, TMP1..TMP4, the crunch variables, FAC.
* ---------------------------------------------------------------------
CRUNCH
        STX CRUNCHIN
        LDX #CRUNCH_BUF+4
        STX CRUNCHOUT
        CLR CRUNCHCTX
.next   BSR .in
        BEQ .end
        CMPA #' '
        BEQ .keep               ; spaces keep the context
        JSR FOLD
        CMPA #'A'
        BLO .notletter
        CMPA #'Z'
        BLS .letter
.notletter
        CMPA #'.'
        BEQ .number
        CMPA #'0'
        BLO .other
        CMPA #'9'
        BLS .number
.other  CMPA #','               ; line number lists and ranges
        BEQ .list
        CMPA #'-'
        BNE .plain
.list   TST CRUNCHCTX           ; CTX_LINE stays, CTX_FN goes
        BMI .keep
.plain  CLR CRUNCHCTX
        CMPA #'"'
        BEQ .string
        CMPA #'?'
        BNE .comment
        LDAA #T_PRINT
.comment
        CMPA #$27               ; ' comment: the rest of the line as typed
        BNE .keep
.rest   JSR EMIT
.raw    BSR .in
        BNE .rest
.end    CLRA
        JSR EMIT
        LDD CRUNCHOUT
        SUBD #CRUNCH_BUF
        STD CRUNCH_BUF
        LDD LINENUM
        STD CRUNCH_BUF+2
        RTS
.in     LDX CRUNCHIN            ; A = the next character typed, CRUNCHIN
        LDAA 0,X                ; past it; Z set (CRUNCHIN kept) at the 0
        BEQ .inend              ; that ends the line
        INX
        STX CRUNCHIN            ; (X is never 0: Z clear)
.inend  RTS
.string JSR EMIT                ; up to the closing quote (a string may
        BSR .in             ; stay open at the end)
        BEQ .end
        CMPA #'"'
        BNE .string
.keep   JSR EMIT
.tonext BRA .next
.number JSR CRUNCH_NUMBER
        BRA .tonext
.letter DEX                     ; (X = CRUNCHIN, as .in left it)
        BSR MATCH_KEYWORD
        BCC .name
        STX CRUNCHIN
        IF BASIC8K
        CMPA #T_ELSE            ; no ELSE here: a line with one is refused
        BEQ .else
        ENDIF
        JSR EMIT
        CLR CRUNCHCTX
        CMPA #T_REM
        BEQ .raw
        CMPA #T_DATA
        BEQ .data
        CMPA #T_FN
        BNE .context
        ASSERT CTX_FN == 1
        INC CRUNCHCTX           ; (from 0) CTX_FN
        BRA .tonext
.context
        LDX #LINE_WORDS         ; a line number may follow these
.word   LDAB 0,X
        BEQ .tonext
        INX
        CBA
        BNE .word
        ASSERT CTX_LINE == $FF
        COM CRUNCHCTX           ; (from 0) CTX_LINE
        BRA .tonext
.name   BSR CRUNCH_NAME
        BRA .tonext
.data   BSR .in                 ; as typed up to a ':' outside quotes
        BEQ .end
        CMPA #':'
        BEQ .keep
        JSR EMIT
        CMPA #'"'
        BNE .data
.dataquote
        BSR .in                 ; in quotes: up to the closing one
        BEQ .end
        JSR EMIT
        CMPA #'"'
        BNE .dataquote
        BRA .data
        IF BASIC8K
.else   JMP ERR_SYNTAX
        ENDIF

* ---------------------------------------------------------------------
* MATCH_KEYWORD: looks for a keyword starting at X (any case).
* Returns carry set, A = its token, B = its length and X past it; or
* carry clear. Either way TMP3 = the X it was given. Changes B, X,
* MATCHKW.
* ---------------------------------------------------------------------
MATCH_KEYWORD
        STX TMP3                ; the typed text
        LDX #KEYWORDS
        LDAB #T_FIRST
.entry  PSHB                    ; (the token of the keyword tried)
        STX MATCHKW             ; the keyword tried
        CLRB                    ; B: its characters matched so far
.compare
        LDX TMP3                ; the next typed character
        ABX
        LDAA 0,X
        LDX MATCHKW             ; against the keyword's
        ABX
        BSR FOLD
        TSTA                    ; (no keyword character is above $7F)
        BMI .fail
        INCB
        EORA 0,X                ; 0, or bit 7 alone on its last character
        ASLA
        BNE .fail
        BCC .compare
        LDX TMP3                ; all of it matched (carry set)
        ABX
        PULA                    ; its token
        RTS
.fail   PULB
        JSR NEXT_KEYWORD
        BNE .entry
        RTS                     ; the end of the table (carry clear)

* ---------------------------------------------------------------------
* FOLD: A in upper case: a..z (0x61-0x7A, and 0xC1-0xDA from the
* keyboard) become A..Z; a byte that would read as a keyword (0x80-0x9F,
* 0xE0-0xFF) becomes C_STRAY; anything else stays. Keeps B and X.
* ---------------------------------------------------------------------
FOLD
        CMPA #$61
        BLO .done
        CMPA #$7A
        BLS .letter
        CMPA #$80
        BLO .done
        CMPA #$A0
        BLO .stray
        CMPA #$C1
        BLO .done
        CMPA #$DA
        BLS .letter
        CMPA #$E0
        BLO .done
.stray
        LDAA #C_STRAY
.done
        RTS
.letter
        ANDA #$5F               ; (a..z and $C1..$DA alike)
        RTS

* ---------------------------------------------------------------------
* CRUNCH_NAME: stores the name starting at TMP3 (where MATCH_KEYWORD
* found no keyword): letters and digits up to a keyword or another
* character, then $ or %; a ( after it (spaces allowed) makes it an
* array, CTX_FN a function name.
* Writes marker, length, an empty cache and the name in upper case.
* Changes A, B, X, TMP1, TMP3, the match variables.
* ---------------------------------------------------------------------
CRUNCH_NAME
        LDX TMP3
        STX TMP1                ; start of the name
        INX
.more
        LDAA 0,X
        BSR FOLD
        TAB                     ; (the character, for .suffix)
        SUBA #'0'               ; a digit?
        CMPA #9
        BLS .take
        SUBA #'A'-'0'           ; a letter?
        CMPA #'Z'-'A'
        BHI .suffix
        BSR MATCH_KEYWORD       ; a keyword ends the name
        LDX TMP3
        BCS .suffix             ; (B, its length, is no $ or %)
.take
        INX
        BRA .more
.suffix
        TBA
        LDAB #M_VARNUM
        CMPA #'$'
        BNE .notstr
        LDAB #M_VARSTR
        INX
        IF !BASIC8K
        BRA .kind
.notstr
        CMPA #'%'
        BNE .kind
        LDAB #M_VARINT
        INX
        ELSE
.notstr                         ; (no % names: on at once)
        ENDIF
.kind
        STX CRUNCHIN
        TST CRUNCHCTX           ; CTX_FN is the one above 0
        BLE .array
        LDAB #M_FN
        BRA .write
.array
        JSR SKIP_SPACES         ; ( after spaces: an array
        CMPA #'('
        BNE .write
        ADDB #M_ARRNUM-M_VARNUM
.write
        TBA
        JSR EMIT
        LDD CRUNCHIN            ; length of the name
        SUBD TMP1
        TBA
        JSR EMIT
        BSR EMIT_EMPTY
.copy
        LDX TMP1
        LDAA 0,X
        INX
        STX TMP1
        BSR FOLD
        JSR EMIT
        DECB
        BNE .copy
        CLR CRUNCHCTX
        RTS

* LINE_WORDS: the keywords after which CRUNCH reads numbers as line
* numbers (CTX_LINE), 0-ended.
LINE_WORDS
        FCB T_GOTO,T_GOSUB,T_THEN,T_RUN,T_LIST,T_RESTORE
        IF !BASIC8K
        FCB T_ELSE              ; (the 8K BASIC's CRUNCH refuses ELSE)
        ENDIF
        FCB 0

* ---------------------------------------------------------------------
* EMIT: appends A to the stored form. Keeps A and B.
* ?FORMULA TOO COMPLEX when the buffer is full. Changes X.
* ---------------------------------------------------------------------
        IF BASIC8K
EMIT_BODY                       ; (EMIT is its jump in the direct page)
        ELSE
EMIT
EMIT_BODY   EQU EMIT            ; (the name both BASICs reach by BSR)
        ENDIF
        LDX CRUNCHOUT
        CPX #CRUNCH_END-1
        BHS .full
        STAA 0,X
        INX
        STX CRUNCHOUT
        RTS
.full
        JMP ERR_COMPLEX

* ---------------------------------------------------------------------
* EMIT_EMPTY: appends an empty cache (two 0 bytes) to the stored form.
* ?FORMULA TOO COMPLEX when the buffer is full. Keeps B; changes A, X.
* ---------------------------------------------------------------------
EMIT_EMPTY
        CLRA
        BSR EMIT_BODY
        BRA EMIT_BODY

* ---------------------------------------------------------------------
* CRUNCH_NUMBER: stores the number starting at X - 1 (a digit or a
* point, in A), X = CRUNCHIN. After GOTO and the like a whole number is
* a line number (M_LINE); any other number is converted (M_NUM, with its
* text as typed when it does not print the same way: M_NUMTXT). A point
* alone stays a point.
* Changes A, B, X, TMP1..TMP4, FAC.
* ---------------------------------------------------------------------
CRUNCH_NUMBER
        DEX                     ; start of the number
        TST CRUNCHCTX           ; CTX_LINE is the one below 0
        BPL .value
        CMPA #'.'
        BEQ .value
        JSR PARSE_DIGITS
        BCS .value              ; too big for a line number
        STX CRUNCHIN
        PSHA                    ; (EMIT keeps B)
        LDAA #M_LINE
        JSR EMIT
        PULA
        JSR EMIT
        TBA
        JSR EMIT
        BRA EMIT_EMPTY
.value
        CLR CRUNCHCTX
        LDX CRUNCHIN            ; (PARSE_DIGITS moved X)
        DEX
        IF !BASIC8K
        STX TMP1                ; for the text as typed
        JSR SKIP_DIGITS         ; an E after the digits in upper case,
        LDAA 0,X                ; for the text kept with the number
        CMPA #'.'
        BNE .exponent
        INX
        BSR SKIP_DIGITS
.exponent
        LDAA 0,X
        JSR FOLD
        CMPA #'E'
        BNE .convert
        STAA 0,X
.convert
        LDX TMP1
        ENDIF
        JSR FP_FIN
        BCC .stored
        LDAA #'.'               ; a point alone (CRUNCHIN is past it)
        BRA EMIT_BODY
.stored STX CRUNCHIN            ; end of the number's text
        LDAA #M_NUM
        JSR EMIT
        IF BASIC8K
        PSHX                    ; where the value goes
        LDAB #6                 ; room for it and a byte more, made byte
.room   JSR EMIT                ; by byte (in fewer bytes than a test)
        DECB
        BNE .room
        DEX                     ; (the byte more is not kept)
        STX CRUNCHOUT
        PULX
        JMP FP_STFAC
        ELSE
        LDX CRUNCHOUT
        CPX #CRUNCH_END-6
        BHS .full
        STX TMP4                ; where the value goes
        JSR FP_STFAC
        LDAB #5
        ABX
        STX CRUNCHOUT
        LDX TMP4                ; does it print the way it was typed?
        JSR FP_LDFAC
        JSR FP_FOUT
        INX                     ; (past the leading space)
        STX TMP3
        LDX TMP1
        STX PTR1
.same
        LDX PTR1
        CPX CRUNCHIN
        BEQ .typed_end
        LDAA 0,X
        INX
        STX PTR1
        LDX TMP3
        CMPA 0,X
        BNE .text
        INX
        STX TMP3
        BRA .same
.typed_end
        LDX TMP3
        TST 0,X
        BNE .text
        RTS
.text
        LDX TMP4                ; no: M_NUMTXT, then length and text
        DEX
        LDAA #M_NUMTXT
        STAA 0,X
        LDD CRUNCHIN
        SUBD TMP1
        TBA
        JSR EMIT
.copy
        LDX TMP1
        LDAA 0,X
        INX
        STX TMP1
        JSR EMIT
        DECB
        BNE .copy
        RTS
.full
        JMP ERR_COMPLEX
        ENDIF                   ; (the 8K BASIC lists it as PRINT shows it)

        IF !BASIC8K
* ---------------------------------------------------------------------
* SKIP_DIGITS: X moves past decimal digits. Changes A.
* ---------------------------------------------------------------------
SKIP_DIGITS
        LDAA 0,X
        CMPA #'0'
        BLO .done
        CMPA #'9'
        BHI .done
        INX
        BRA SKIP_DIGITS
.done
        RTS

        ENDIF

* ---------------------------------------------------------------------
* NEXT_KEYWORD: X from a character of the keyword of token B in KEYWORDS
* to the start of the next one, B to its token (in the order of the
* table). Returns Z set at the end of the table; carry clear. Keeps A.
* ---------------------------------------------------------------------
NEXT_KEYWORD
.skip   TST 0,X                 ; past the last character (bit 7 set)
        INX
        BPL .skip
        INCB
        CMPB #T_LOW_LAST+1
        BNE .statement
        LDAB #T_END
.statement
        CMPB #T_STMT_LAST+1
        BNE .done
        LDAB #T_TIMER
.done   TST 0,X                 ; (0 at the end of the table; clears C)
        RTS

* ---------------------------------------------------------------------
* KEYWORDS: each keyword with bit 7 set on its last character, in the
* order of the tokens (T_FIRST, then as NEXT_KEYWORD counts them); 0 ends
* the table. The first match is taken, so that a keyword that begins
* another must come after it (CSAVEM before CSAVE, CLOADM before CLOAD).
* ---------------------------------------------------------------------
KEYWORDS
        FCB "THE",'N'+$80               ; T_THEN
        FCB "T",'O'+$80                 ; T_TO
        FCB "STE",'P'+$80               ; T_STEP
        FCB "TAB",'('+$80               ; T_TAB
        FCB "SPC",'('+$80               ; T_SPC
        FCB "F",'N'+$80                 ; T_FN
        FCB "NO",'T'+$80                ; T_NOT
        FCB "AN",'D'+$80                ; T_AND
        FCB "O",'R'+$80                 ; T_OR
        FCB "EN",'D'+$80                ; T_END
        FCB "FO",'R'+$80                ; T_FOR
        FCB "NEX",'T'+$80               ; T_NEXT
        FCB "DAT",'A'+$80               ; T_DATA
        FCB "INPU",'T'+$80              ; T_INPUT
        FCB "DI",'M'+$80                ; T_DIM
        FCB "REA",'D'+$80               ; T_READ
        FCB "LE",'T'+$80                ; T_LET
        FCB "GOT",'O'+$80               ; T_GOTO
        FCB "RU",'N'+$80                ; T_RUN
        FCB "I",'F'+$80                 ; T_IF
        FCB "RESTOR",'E'+$80            ; T_RESTORE
        FCB "GOSU",'B'+$80              ; T_GOSUB
        FCB "RETUR",'N'+$80             ; T_RETURN
        FCB "RE",'M'+$80                ; T_REM
        FCB "STO",'P'+$80               ; T_STOP
        FCB "O",'N'+$80                 ; T_ON
        FCB "DE",'F'+$80                ; T_DEF
        FCB "POK",'E'+$80               ; T_POKE
        FCB "PRIN",'T'+$80              ; T_PRINT
        FCB "CON",'T'+$80               ; T_CONT
        FCB "LIS",'T'+$80               ; T_LIST
        FCB "CLEA",'R'+$80              ; T_CLEAR
        FCB "NE",'W'+$80                ; T_NEW
        FCB "CL",'S'+$80                ; T_CLS
        FCB "EXE",'C'+$80               ; T_EXEC
        FCB "CSAVE",'M'+$80             ; T_CSAVEM
        FCB "CSAV",'E'+$80              ; T_CSAVE
        FCB "CLOAD",'M'+$80             ; T_CLOADM
        FCB "CLOA",'D'+$80              ; T_CLOAD
        FCB "ELS",'E'+$80               ; T_ELSE
        IF BASIC8K
        FCB "MO",'N'+$80                ; T_MON
        ENDIF
        FCB "TIME",'R'+$80              ; T_TIMER
        FCB "INKEY",'$'+$80             ; T_INKEY
        FCB "SG",'N'+$80                ; T_SGN
        FCB "IN",'T'+$80                ; T_INT
        FCB "AB",'S'+$80                ; T_ABS
        FCB "US",'R'+$80                ; T_USR
        FCB "FR",'E'+$80                ; T_FRE
        FCB "PO",'S'+$80                ; T_POS
        FCB "SQ",'R'+$80                ; T_SQR
        FCB "RN",'D'+$80                ; T_RND
        FCB "LO",'G'+$80                ; T_LOG
        FCB "EX",'P'+$80                ; T_EXP
        FCB "CO",'S'+$80                ; T_COS
        FCB "SI",'N'+$80                ; T_SIN
        FCB "TA",'N'+$80                ; T_TAN
        FCB "AT",'N'+$80                ; T_ATN
        FCB "PEE",'K'+$80               ; T_PEEK
        FCB "LE",'N'+$80                ; T_LEN
        FCB "STR",'$'+$80               ; T_STR
        FCB "VA",'L'+$80                ; T_VAL
        FCB "AS",'C'+$80                ; T_ASC
        FCB "CHR",'$'+$80               ; T_CHR
        FCB "LEFT",'$'+$80              ; T_LEFT
        FCB "RIGHT",'$'+$80             ; T_RIGHT
        FCB "MID",'$'+$80               ; T_MID
        FCB 0
