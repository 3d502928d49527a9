* 14K BASIC: arrays, DIM and array elements.
*
* Arrays lie between ARYBOT and STRBOT, the newest lowest; none moves
* while the program runs, so each array name in the text keeps the
* address of its array. A new array takes the place of the FOR and GOSUB
* frames, which move down (ARRAY_ROOM). An array: two name bytes (as for
* a simple variable), its size in bytes (2), the number of dimensions
* (1), the number of elements of each dimension (2 each), then the
* elements, the first subscript varying fastest: 5 bytes a number, 3 a
* string descriptor, 2 an integer. An array used before any DIM gets 11
* elements (0..10) in each dimension it is used with.

ARY_HEADER  EQU 5               ; bytes before the dimensions

* ---------------------------------------------------------------------
* DIM a(n[,n...])[, ...]: makes arrays with n+1 elements in each
* dimension. ?REDIM'D ARRAY for an array that exists. The name and the
* counts are read as an element's are (ARRAY_LIST), which comes back to
* DIM_LISTED.
* ---------------------------------------------------------------------
DIM_MARK    EQU $80             ; on the count of ARRAY_LIST: DIM's
        ASSERT LINE_MAX/2 < DIM_MARK, "a line's subscripts reach the mark"

* NOT_ARRAY: ?SYNTAX ERROR where an array's name and ( are wanted.
NOT_ARRAY
        JMP ERR_SYNTAX

ST_DIM
        JSR CHRGET
        SUBA #M_ARRNUM          ; an array's name item
        CMPA #M_ARRINT-M_ARRNUM
        BHI NOT_ARRAY
        LDAA #DIM_MARK
        BRA ARRAY_LIST

* ---------------------------------------------------------------------
* GETARR: the element named at TXTPTR (an array name item, then the
* subscripts in parentheses). Returns VARADR = its address, TXTPTR past
* the ')', A = the character there.
* ?BAD SUBSCRIPT for a subscript outside the array or a wrong number of
* them.
* ARRAY_LIST: GETARR's reading of the name item and the subscripts; A =
* 0 for an element, DIM_MARK for DIM's counts (n+1 for each n, not
* below 1: ?ILLEGAL QUANTITY), which go on at DIM_LISTED with the name
* item in ARYITEM, DIMCOUNT counts, and the counts on the stack under the
* name item's address (at DIMLIST), the last on top.
* ---------------------------------------------------------------------
GETARR
        CLRA                    ; an element's subscripts
ARRAY_LIST
        LDX TXTPTR
        PSHX                    ; the name item
        PSHA                    ; the count of the subscripts, on top
        JSR SKIP_NAME
        CMPA #'('
        BNE NOT_ARRAY
        IF !BASIC8K
        TSX                     ; DIM's counts: the general way
        TST 0,X
        BMI .subscript
        JSR CHRGET
        JSR SUBSCRIPT
        PSHB                    ; the first subscript
        PSHA
        JSR CHRGOT
        CMPA #')'
        BNE .more
        JSR CHRGET              ; one subscript, the usual case
        TSX
        LDX 3,X                 ; the name item: its kind again (the
        LDAA 0,X                ; subscript may have named others)
        STAA VARKIND
        LDD 2,X
        BNE .known1
        STX ARYITEM
        LDAA #1
        STAA DIMCOUNT
        JSR FIND_ARRAY
        LDX ARYITEM
        STD 2,X
.known1
        STD ARYHDR
        PULA                    ; the subscript
        PULB
        STD IDX
        PULX                    ; the count and the name item
        INS
        LDX ARYHDR
        LDAA 4,X
        DECA
        BNE .bad
        LDD IDX
        SUBD ARY_HEADER,X
        BCC .bad
        LDD IDX
        JSR TIMES_SIZE
        ADDD #ARY_HEADER+2
        ADDD ARYHDR
        STD VARADR
        JMP CHRGOT
.more   PULA                    ; the first subscript, under the count
        PULB
        BRA .insert
        ENDIF
.subscript
        JSR CHRGET
        TSX                     ; each waits on the stack
        CPX #STACK_LIMIT+EVAL_STACK
        BLO .complex
        IF BASIC8K
        JSR EVAL_NUMBER         ; a subscript, or a count of DIM
        JSR FP_TOINT
        TSX                     ; below 0: DIM's is an illegal quantity,
        TST 0,X                 ; an element's a bad subscript
        BPL .element
        ELSE
        TST 0,X
        BPL .element
        JSR EVAL_NUMBER         ; a count of DIM
        JSR FP_TOINT
        ENDIF
        TSTA
        BMI .illegal
        ADDD #1                 ; DIM: the count of the elements
        BRA .insert
.complex
        JMP ERR_COMPLEX
.illegal
        JMP ERR_ILLQTY
.bad    JMP ERR_SUBSCRIPT
.element
        IF BASIC8K
        TSTA
        BMI .bad
        ELSE
        JSR SUBSCRIPT
        ENDIF
.insert STD TMP1                ; pushed under the count
        PULA
        INCA
        LDX TMP1
        PSHX
        PSHA
        JSR CHRGOT
        CMPA #','
        BEQ .subscript
        JSR CLOSE_PAREN
        PULA
        TAB
        ASLB                    ; 2 bytes a subscript (DIM_MARK shifted
        ASSERT DIM_MARK == $80  ; out)
        TSX                     ; the name item lies under the subscripts
        ABX
        STX DIMLIST             ; (DIM's counts lie below it)
        LSRB                    ; the count without the mark
        STAB DIMCOUNT
        LDX 0,X
        STX ARYITEM
        TSTA
        BMI DIM_LISTED
        LDAA 0,X                ; its kind again (the subscripts may
        STAA VARKIND            ; have named other variables)
        IF !BASIC8K
        LDD 2,X
        BNE .known
        ENDIF
        JSR FIND_ARRAY          ; (the 8K BASIC: X = its header)
        IF !BASIC8K
        LDX ARYITEM
        STD 2,X
.known
        STD TMP2
        LDX TMP2
        ENDIF
        LDAB 4,X
        CMPB DIMCOUNT
        BNE .bad
        ASLB                    ; the last dimension first: index =
        ADDB #ARY_HEADER-2      ; (... (s(n) x d(n-1) + s(n-1)) ...) x
        ABX                     ; d(1) + s(1), each s(i) below d(i)
        STX TMP2                ; (2 bytes below the first element)
        PULA
        PULB                    ; s(n), below d(n)
        SUBD 0,X
        BCC .bad
        ADDD 0,X
.dimension
        DEC DIMCOUNT
        BEQ .address
        DEX
        DEX
        STD MULBY               ; the index over the later dimensions
        PULA
        PULB                    ; s(i), below d(i)
        SUBD 0,X
        BCC .bad
        ADDD 0,X
        STD TMP1
        LDD 0,X
        JSR MUL16               ; x d(i) (it fits: the array does)
        ADDD TMP1
        BRA .dimension
.address
        BSR TIMES_SIZE          ; element = its place x its size past the
        ADDD TMP2               ; counts
        ADDD #2
        STD VARADR
        PULX                    ; the name item
        JMP CHRGOT

* DIM_LISTED: DIM goes on with a name and its counts (ARRAY_LIST).
DIM_LISTED
        JSR SEARCH_ARRAY
        BCC .redim
        JSR CREATE_ARRAY
        IF !BASIC8K
        LDX ARYITEM
        STD 2,X
        ENDIF
        LDX DIMLIST             ; drop the counts and the name item
        INX
        INX
        TXS
        JSR CHRGOT
        CMPA #','
        BNE .end
        JMP ST_DIM              ; another array
.end    JMP NEWSTT
.redim  JMP ERR_REDIM

* ---------------------------------------------------------------------
* TIMES_SIZE: D = D * the element size of an array of kind VARKIND (the
* 8K BASIC: of the array named by NAME1, NAME2) (no overflow: D counts
* the elements of an array that fits in memory). Changes TMP1.
* ---------------------------------------------------------------------
TIMES_SIZE
        STD TMP1
        ASLD
        IF BASIC8K
        ADDD TMP1
        TST NAME1               ; a string's name
        BMI .done               ; * 3
        ELSE
        PSHB
        LDAB VARKIND
        CMPB #M_ARRINT
        PULB
        BEQ .done               ; * 2
        ADDD TMP1
        PSHB
        LDAB VARKIND
        CMPB #M_ARRSTR
        PULB
        BEQ .done               ; * 3
        ENDIF
        ADDD TMP1               ; * 5
        ADDD TMP1
.done
        RTS

        IF !BASIC8K
* ---------------------------------------------------------------------
* SUBSCRIPT: the subscript at TXTPTR: D = its whole part, TXTPTR past it.
* A variable or a number alone before ',' or ')' is read where it is
* stored, anything else evaluated. ?BAD SUBSCRIPT outside 0..32767.
* ---------------------------------------------------------------------
SUBSCRIPT
        LDX TXTPTR
        LDAA 0,X
        CMPA #M_VARNUM
        BEQ .variable
        CMPA #M_NUM
        BNE .expression
        INX                     ; a number of the text
        STX TMP2
        LDAB #5
        ABX
        BRA .alone
.variable
        LDD 2,X
        BEQ .expression         ; not looked up yet
        STD TMP2
        LDAB 1,X
        ADDB #4
        ABX
.alone
        JSR SKIP_SPACES
        CMPA #','
        BEQ .simple
        CMPA #')'
        BNE .expression
.simple
        STX TXTPTR
        LDX TMP2
        BRA .decode
.expression
        JSR EVAL_NUMBER
        LDX #NUMTEMP
        JSR FP_STFAC
        LDX #NUMTEMP
.decode
        BSR PACKED_INDEX
        BCS .bad
        RTS
.bad
        JMP ERR_SUBSCRIPT
        ENDIF

        IF !BASIC8K
* ---------------------------------------------------------------------
* PACKED_INDEX: D = the whole part of the stored number at X when it
* lies in 0..32767, carry clear; carry set otherwise. The shift of the
* mantissa's top bytes is done by multiplying with a power of two.
* Changes X, IDXBYTE, IDXLOW.
* ---------------------------------------------------------------------
PACKED_INDEX
        LDAA 0,X
        SUBA #129               ; the whole part's bits, less one
        BCS .zero               ; below 1
        TST 1,X
        BMI .bad                ; below 0
        CMPA #14
        BHI .bad                ; 32768 or more
        LDAB 1,X
        ORAB #$80               ; the top mantissa byte
        CMPA #7
        BHI .word
        NEGA                    ; 1..8 bits: that byte shifted right
        ADDA #7                 ; by 7 - A
        BEQ .byte
        STAB IDXBYTE
        LDX #SHIFT_FACTOR
        TAB
        ABX
        LDAA 0,X
        LDAB IDXBYTE
        MUL
        TAB
.byte
        CLRA
        CLC
        RTS
.word
        STAB IDXBYTE            ; 9..15 bits: the top two bytes shifted
        LDAB 2,X                ; right by 15 - A
        NEGA
        ADDA #15
        LDX #SHIFT_FACTOR
        PSHB
        TAB
        ABX
        PULB
        LDAA 0,X
        PSHA
        MUL                     ; the low byte's part
        STAA IDXLOW
        PULA
        LDAB IDXBYTE
        MUL                     ; the high byte's part
        ADDB IDXLOW
        ADCA #0
        CLC
        RTS
.zero
        LDD #0
        CLC
        RTS
.bad
        SEC
        RTS

* Multiplying by 2^(8-s) and keeping the high byte shifts right by s.
SHIFT_FACTOR
        FCB 0,128,64,32,16,8,4,2

        ENDIF

* ---------------------------------------------------------------------
* MUL16: D = D * MULBY (unsigned); carry set when the product does not
* fit in 16 bits. Keeps X. Changes MULA, MULBY (the 8K BASIC), MULR.
* The 8K BASIC adds and shifts, one bit of MULBY at a time from the
* top (smaller, and slow only for the arrays of several dimensions): the
* product only grows, so a carry out of any step means it cannot fit.
* ---------------------------------------------------------------------
MUL16
        IF BASIC8K
        PSHX
        STD MULA
        CLRA
        CLRB
        LDX #16                 ; the bits of MULBY
.bit    ASLD                    ; the product so far x 2
        BCS .over
        ASL MULBY+1
        ROL MULBY
        BCC .next
        ADDD MULA               ; + MULA for a 1
        BCS .over
.next   DEX
        BNE .bit                ; (carry clear)
.over   PULX                    ; (carry set)
        RTS
        ELSE
        STD MULA
        TST MULA
        BEQ .small
        TST MULBY
        BNE .over               ; both above 255
.small
        LDAA MULA+1
        LDAB MULBY+1
        MUL
        STD MULR
        LDAA MULA
        LDAB MULBY+1
        MUL
        TSTA
        BNE .over
        ADDB MULR
        BCS .over
        STAB MULR
        LDAA MULA+1
        LDAB MULBY
        MUL
        TSTA
        BNE .over
        ADDB MULR
        BCS .over
        STAB MULR
        LDD MULR
        CLC
        RTS
.over
        SEC
        RTS
        ENDIF

* ---------------------------------------------------------------------
* SEARCH_ARRAY: looks for the array named by the item at ARYITEM
* (NAME1, NAME2 = its name bytes). Returns carry clear and X = its
* header (the 14K BASIC: D too), or carry set. Changes A, B, TMP1.
* ---------------------------------------------------------------------
SEARCH_ARRAY
        LDX ARYITEM
        JSR MAKE_NAME
        LDX ARYBOT
.loop
        CPX STRBOT
        BEQ .none
        LDD 0,X
        SUBD NAME1              ; (NAME2 follows it)
        ASSERT NAME2 == NAME1+1
        BEQ .found              ; (carry clear)
        STX TMP1
        LDD 2,X
        ADDD TMP1
        STD TMP1
        LDX TMP1
        BRA .loop
.found
        IF !BASIC8K
        STX TMP1
        LDD TMP1
        ENDIF
        RTS
.none
        SEC
        RTS

* ---------------------------------------------------------------------
* ARRAY_ROOM: room for a new array of TMP1 bytes below the older ones:
* the FOR and GOSUB frames move down by as much. Returns TMP2 = the new
* array's place (the caller sets ARYBOT once it is made). ?OUT OF MEMORY
* unless STACK_SPARE bytes are left for a few variables.
* Changes A, B, X, PTR1, PTR2, COUNT.
* ---------------------------------------------------------------------
ARRAY_ROOM
        LDD FRAMEPTR
        SUBD TMP1
        BCS ROOM_FULL
        STD PTR2                ; the frames' new place
        SUBD VAREND
        BCS ROOM_FULL
        SUBD #STACK_SPARE
        BCS ROOM_FULL
        LDD ARYBOT
        SUBD TMP1
        STD TMP2
        LDX FRAMEPTR            ; the frames, up to the arrays, go down
        LDD PTR2                ; to PTR2
        STD FRAMEPTR
        LDD ARYBOT
        STX PTR1
        SUBD PTR1
        JMP MOVE_FROM

* ROOM_FULL: ?OUT OF MEMORY, for the arrays.
ROOM_FULL
        JMP ERR_MEMORY

* ---------------------------------------------------------------------
* FIND_ARRAY: the array named by the item at ARYITEM, made with 11
* elements in each of DIMCOUNT dimensions when it does not exist.
* Returns its header: in X in the 8K BASIC, in D in the 14K (which
* keeps it in the item). Changes A, B, X, TMP1, the array variables.
* ---------------------------------------------------------------------
FIND_ARRAY
        BSR SEARCH_ARRAY
        BCS .create
        RTS
.create
        CLRA                    ; every dimension 11
        CLRB
        STD DIMLIST
*       falls into CREATE_ARRAY

* ---------------------------------------------------------------------
* CREATE_ARRAY: makes the array NAME1, NAME2 with DIMCOUNT dimensions;
* DIMLIST = 0: 11 elements each, else 2 bytes above the first count,
* the next ones 2 bytes lower each. Its elements are 0 (empty strings).
* Returns its header in X in the 8K BASIC, in D in the 14K. ?OUT OF
* MEMORY when it does not fit.
* Changes A, B, X, TMP1, TMP2, FLAGS, PTR1, PTR2, COUNT, the array
* variables.
* ---------------------------------------------------------------------
CREATE_ARRAY
        BSR .counts             ; bytes = element size x the counts
        LDAB #3                 ; a string's element
        TST NAME1
        BMI .size
        IF !BASIC8K
        LDAB #2                 ; an integer's
        TST NAME2
        BMI .size
        ENDIF
        LDAB #5                 ; a number's
.size
        CLRA
.product
        STD MULBY               ; the product so far
        BSR .count
        JSR MUL16
        BCS ROOM_FULL
        DEC FLAGS
        BNE .product
        STD TMP1                ; + the header and the counts
        LDAB DIMCOUNT
        CLRA
        ASLD
        ADDD #ARY_HEADER
        ADDD TMP1
        BCS ROOM_FULL
        STD TMP1                ; the array's size
        BSR ARRAY_ROOM
        LDX TMP2                ; the header
        LDD NAME1
        STD 0,X
        LDD TMP1
        STD 2,X
        LDAA DIMCOUNT
        STAA 4,X
        LDAB #ARY_HEADER
        ABX
        STX PTR1
        BSR .counts             ; the counts
.dims   BSR .count
        LDX PTR1
        STD 0,X
        INX
        INX
        STX PTR1
        DEC FLAGS
        BNE .dims
.zero   CPX ARYBOT              ; the elements up to the older arrays
        BEQ .made
        CLR 0,X
        INX
        BRA .zero
.made
        IF BASIC8K
        LDX TMP2
        STX ARYBOT
        ELSE
        LDD TMP2
        STD ARYBOT
        ENDIF
        RTS
.counts LDX DIMLIST             ; the counts from the first, DIMCOUNT of
        STX DIMPTR              ; them (FLAGS counts down)
        LDAA DIMCOUNT
        STAA FLAGS
        RTS
.count  LDD #11                 ; D = the next count
        LDX DIMPTR
        BEQ .eleven
        DEX
        DEX
        STX DIMPTR
        LDD 0,X
.eleven RTS
