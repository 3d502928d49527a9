* 8K BASIC: arrays of one dimension. DIM and the arrays that a first use
* makes are built here; the 14K BASIC's arrays.asm finds and reads them.
* Layout as there: name (2), size (2), 1 (the dimension count), the
* element count (2), the elements (5 bytes a number, 3 a string).

* ---------------------------------------------------------------------
* CREATE_ARRAY: makes the array NAME1, NAME2 with D elements, all 0
* (empty strings). Returns D = its header. ?OUT OF MEMORY when it does
* not fit below the arrays with room left for a few variables.
* Changes A, B, X, TMP1, TMP2, IDX, MULA, MULBY, MULR, ELEMSIZE, PTR1,
* PTR2, COUNT.
* ---------------------------------------------------------------------
CREATE_ARRAY
        STD IDX
        LDX #NAME1
        JSR ELEMENT_SIZE
        LDAB ELEMSIZE
        CLRA
        STD MULBY
        LDD IDX
        JSR MUL16
        BCS .full
        ADDD #ARY_HEADER+2
        BCS .full
        STD TMP1                ; the array's size
        JSR ARRAY_ROOM
        LDX TMP2
        LDD NAME1
        STD 0,X
        LDD TMP1
        STD 2,X
        LDAA #1
        STAA 4,X
        LDD IDX
        STD ARY_HEADER,X
        LDAB #ARY_HEADER+2
        ABX
.zero   CPX ARYBOT              ; the elements up to the older arrays
        BEQ .made
        CLR 0,X
        INX
        BRA .zero
.made   LDD TMP2
        STD ARYBOT
        RTS
.full   JMP ERR_MEMORY

* ---------------------------------------------------------------------
* DIM a(n)[, ...]: makes arrays of n+1 elements. ?REDIM'D ARRAY for an
* array that exists; a second dimension is ?SYNTAX ERROR.
* ---------------------------------------------------------------------
ST_DIM
        JSR CHRGET
.array  CMPA #M_ARRNUM
        BLO .syntax
        CMPA #M_ARRINT
        BHI .syntax
        LDX TXTPTR
        PSHX                    ; the name item
        LDAB 1,X
        ADDB #4
        ABX
        JSR SET_TXTPTR
        LDAA #'('
        JSR SYNCHK
        JSR EVAL_NUMBER
        JSR FP_TOINT
        TSTA
        BMI .illegal
        ADDD #1
        PSHB
        PSHA
        JSR CLOSE_PAREN
        TSX
        LDX 2,X
        JSR MAKE_NAME
        JSR SEARCH_ARRAY
        BCC .redim
        PULA
        PULB
        BSR CREATE_ARRAY
        INS                     ; (the name item)
        INS
        JSR CHRGOT
        CMPA #','
        BNE .end
        JSR CHRGET
        BRA .array
.end    JMP NEWSTT
.redim  JMP ERR_REDIM
.illegal
        JMP ERR_ILLQTY
.syntax JMP ERR_SYNTAX
