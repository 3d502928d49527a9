* 14K BASIC: simple variables, the memory layout, and the caches that
* the program text keeps of its names and line numbers.
*
* A simple variable is 7 bytes from VARTAB up: two name bytes, then its
* value (a number of 5 bytes, a string descriptor length + address, or
* an integer of 2 bytes). Name bytes: first character with bit 7 set for
* a string, second character (0 when there is none) with bit 7 set for
* an integer; both bits for a function of DEF FN, whose value holds the
* address of its definition. Simple variables never move while a
* program runs: each name in the text keeps the address of its value.

VAR_SIZE    EQU 7

* ---------------------------------------------------------------------
* GETVAR: the variable or array element whose name item is at TXTPTR;
* a missing one is made. Returns VARADR = the address of its value,
* VARKIND = the name's marker, TXTPTR past the name (and subscripts),
* A = the character there.
* ---------------------------------------------------------------------
GETVAR
        LDX TXTPTR
        LDAA 0,X
        STAA VARKIND
        CMPA #M_ARRNUM
        BHS .array
        LDD 2,X
        BEQ .lookup
        STD VARADR
.skip
        LDAB 1,X
        ADDB #4
        ABX
        JMP SET_TXTPTR
.lookup
        JSR FIND_SIMPLE
        STD VARADR
        LDX TXTPTR
        STD 2,X                 ; next time at once
        BRA .skip
.array
        CMPA #M_FN
        BEQ .syntax
        JMP GETARR
.syntax
        JMP ERR_SYNTAX

* ---------------------------------------------------------------------
* FIND_SIMPLE: finds the simple variable named by the item at X, makes
* it (value 0) when it is missing. Returns D = the address of its value.
* ?OUT OF MEMORY when there is no room. Changes A, B, X, NAME1, NAME2,
* TMP1.
* ---------------------------------------------------------------------
FIND_SIMPLE
        JSR MAKE_NAME
        LDX VARTAB
.loop
        CPX VAREND
        BEQ .create
        LDD 0,X
        CMPA NAME1
        BNE .next
        CMPB NAME2
        BEQ .found
.next
        LDAB #VAR_SIZE
        ABX
        BRA .loop
.found
        INX
        INX
        STX TMP1
        LDD TMP1
        RTS
.create
        STX TMP1
        LDD TMP1
        ADDD #VAR_SIZE
        SUBD FRAMEPTR
        BHI .full
        LDD NAME1
        STD 0,X
        CLRA
        STAA 2,X
        STAA 3,X
        STAA 4,X
        STAA 5,X
        STAA 6,X
        LDD TMP1
        ADDD #VAR_SIZE
        STD VAREND
        LDD TMP1
        ADDD #2
        RTS
.full
        JMP ERR_MEMORY

* ---------------------------------------------------------------------
* MAKE_NAME: NAME1, NAME2 = the two name bytes of the name item at X
* (marker, length, cache, name). Keeps X. Changes A, B.
* ---------------------------------------------------------------------
MAKE_NAME
        LDAA 4,X
        STAA NAME1
        CLR NAME2
        LDAB 1,X
        CMPB #2
        BLO .kind
        LDAB 5,X                ; a second letter or digit counts,
        CMPB #'0'               ; $ and % do not
        BLO .kind
        STAB NAME2
.kind
        LDAA 0,X
        IF !BASIC8K
        CMPA #M_FN
        BEQ .function
        ENDIF
        SUBA #M_VARNUM
        CMPA #M_ARRNUM-M_VARNUM
        BLO .scalar
        SUBA #M_ARRNUM-M_VARNUM
.scalar
        DECA
        BEQ .string
        DECA
        IF BASIC8K
        BEQ .integer
        RTS
.integer
        JMP ERR_SYNTAX          ; integers (from a 14K program): not here
        ELSE
        BEQ .integer
        RTS
.function
        LDAA NAME1
        ORAA #$80
        STAA NAME1
.integer
        LDAA NAME2
        ORAA #$80
        STAA NAME2
        RTS
        ENDIF
.string
        LDAA NAME1
        ORAA #$80
        STAA NAME1
        RTS

* ---------------------------------------------------------------------
* NEW_PROGRAM: an empty program, no variables.
* CLEAR_AFTER_EDIT: the program changed: variables, strings and CONT
* go; the caches in the text are emptied before the program next runs.
* CLEAR_ALL: variables, strings, DATA position and CONT go and the
* caches are emptied now (RUN, CLEAR).
* CLEAR_VARIABLES: variables, arrays, FOR and GOSUB frames, strings,
* DATA, CONT go.
* Change A, B, X.
* ---------------------------------------------------------------------
NEW_PROGRAM
        LDX #PROGRAM
        CLR 0,X
        CLR 1,X
        INX
        INX
        STX VARTAB
        CLR CRUNCH_BUF+4
CLEAR_AFTER_EDIT
        LDAA #1
        STAA DIRTY
        BRA CLEAR_VARIABLES

CLEAR_ALL
        BSR CLEAR_VARIABLES
        JMP CLEAR_CACHES

CLEAR_VARIABLES
        LDX VARTAB
        STX VAREND
        LDX STRBOT
        STX ARYBOT
        STX FRAMEPTR
        LDX MEMTOP
        STX FRETOP
        LDX #0
        STX DATAPTR
        STX CONTPTR

* ---------------------------------------------------------------------
* RESET_TEMPS: the temporary string stack becomes empty. Changes X.
* ---------------------------------------------------------------------
RESET_TEMPS
        LDX #TEMP_STRINGS
        STX TSTKP
        RTS

* ---------------------------------------------------------------------
* FREE_BYTES: D = the bytes free between the variables and the frames.
* ---------------------------------------------------------------------
FREE_BYTES
        LDD FRAMEPTR
        SUBD VAREND
        RTS

* ---------------------------------------------------------------------
* CLEAR_CACHES: empties every cache of the program text and of the
* direct line, so that names and line numbers are looked up again.
* Changes A, B, X, TMP1, TMP2.
* ---------------------------------------------------------------------
CLEAR_CACHES
        CLR DIRTY
        LDX #PROGRAM
.line
        LDD 0,X
        BEQ .direct
        STX TMP1
        ADDD TMP1
        STD TMP2                ; the next line
        LDAB #4
        ABX
        BSR CLEAR_LINE_CACHES
        LDX TMP2
        BRA .line
.direct
        LDX #CRUNCH_BUF+4

* CLEAR_LINE_CACHES: the same for the items from X to the end of line.
CLEAR_LINE_CACHES
.item
        LDAA 0,X
        BEQ .done
        CMPA #M_LINE
        BEQ .lineref
        CMPA #M_VARNUM
        BLO .next
        CMPA #M_FN
        BHI .next
        CLR 2,X
        CLR 3,X
        BRA .next
.lineref
        CLR 3,X
        CLR 4,X
.next
        JSR SKIP_ITEM
        BRA .item
.done
        RTS
