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
* GETVAR: the variable or array element whose name item is at TXTPTR; a
* missing one is made (the 14K BASIC finds it once, then keeps its
* address in the item; the 8K BASIC looks it up each time). Returns
* VARADR = the address of its value, VARKIND = the name's marker, TXTPTR
* past the name (and subscripts), A = the character there. ?SYNTAX ERROR
* when no name is there.
* ---------------------------------------------------------------------
GETVAR
        LDX TXTPTR
        LDAA 0,X
        STAA VARKIND
        CMPA #M_VARNUM
        BLO VAR_SYNTAX
        CMPA #M_ARRNUM
        BHS .array
        IF BASIC8K
        BSR FIND_SIMPLE         ; (the 8K BASIC keeps no caches)
        JMP SKIP_NAME
        ELSE
        LDD 2,X
        BEQ .lookup
        STD VARADR
.skip
        LDAB 1,X
        ADDB #4
        ABX
        JMP SET_TXTPTR
.lookup
        BSR FIND_SIMPLE
        LDX TXTPTR
        STD 2,X                 ; next time at once
        BRA .skip
        ENDIF
.array
        CMPA #M_ARRINT
        BHI VAR_SYNTAX          ; (FN's name)
        JMP GETARR
VAR_SYNTAX                      ; (MAKE_NAME's too)
        JMP ERR_SYNTAX

* ---------------------------------------------------------------------
* FIND_SIMPLE: finds the simple variable named by the item at X, makes
* it (value 0) when it is missing. Returns D = X = VARADR = the address
* of its value. In the 8K BASIC the parameters of the FN calls under way
* come first: such a name stands for the call's argument, in its frame.
* ?OUT OF MEMORY when there is no room. Changes A, B, X, NAME1, NAME2.
* ---------------------------------------------------------------------
FIND_SIMPLE
        BSR MAKE_NAME
        IF BASIC8K
        LDX FNLINK              ; the innermost call's frame first
.parameter
        BEQ .variables
        LDD FN_FR_NAME,X
        SUBD NAME1
        BEQ .bound
        LDX 0,X                 ; the enclosing call
        BRA .parameter
.bound
        INX                     ; its value: two bytes on, then two more
        INX                     ; at .found
        BRA .found
        ASSERT FN_FR_VALUE == FN_FR_NAME+2
.variables
        ENDIF
        LDX VARTAB
.loop
        CPX VAREND
        BEQ .create
        LDD 0,X
        SUBD NAME1              ; (NAME2 follows it)
        ASSERT NAME2 == NAME1+1
        BEQ .found
        LDAB #VAR_SIZE
        ABX
        BRA .loop
.create
        PSHX                    ; the new variable's place
        LDAB #VAR_SIZE
        ABX
        CPX FRAMEPTR
        BHI .full               ; (ERROR starts the stack afresh)
        STX VAREND
        PULX
        LDD NAME1
        STD 0,X
        CLRA                    ; the value 0
        CLRB
        STD 2,X
        STD 4,X
        STAA 6,X
.found
        INX
        INX
        STX VARADR
        LDD VARADR
        RTS
.full
        JMP ERR_MEMORY

* ---------------------------------------------------------------------
* MAKE_NAME: NAME1, NAME2 = the two name bytes of the name item at X
* (marker, length, cache, name). Keeps X. Changes A, B.
* ---------------------------------------------------------------------
MAKE_NAME
        LDAB 5,X                ; a second letter or digit counts, $
        LDAA 1,X                ; and % do not
        DECA
        BEQ .one
        CMPB #'0'
        BHS .kind
.one
        CLRB
.kind
        LDAA 0,X                ; an array's marker as a variable's
        CMPA #M_ARRNUM          ; (FN's one past an integer's)
        BLO .scalar
        SUBA #M_ARRNUM-M_VARNUM
.scalar
        ADDA #-M_VARSTR         ; carry clear for a number only
        BEQ .first              ; a string: the first byte's bit
        BCC .first              ; a number: no bit
        ORAB #$80               ; an integer's or FN's second byte
        DECA
        IF BASIC8K
        BEQ VAR_SYNTAX          ; integers (from a 14K program): not here
        ELSE
        BNE .first              ; FN: the first byte's bit too
        CLC                     ; an integer: not the first byte's
        ENDIF
.first
        LDAA #0                 ; the first byte's bit from the carry
        RORA
        ORAA 4,X
        STD NAME1
        RTS

* ---------------------------------------------------------------------
* The caches of the text are kept per line. A line's length word holds
* the length in its low 9 bits (LEN_HIGH of the first byte) and in its
* top 7 bits the generation of its caches: the caches count only when
* that is GENERATION, else the line is refreshed (REFRESH_LINE) before
* it runs. A new generation (the program changed, or its variables went)
* makes every cache stale at once, without going through the text; only
* when the 127 generations are used up is the whole text walked
* (CLEAR_CACHES). GENERATION is never 0, the generation of a line that
* has not run since it was stored, loaded or walked.
* ---------------------------------------------------------------------
LEN_HIGH    EQU $01             ; the length's bit in the first byte
GEN_BITS    EQU $FE             ; the generation's bits there
GEN_STEP    EQU $02
* The 8K BASIC fills no caches (it looks names and lines up each time,
* in fewer bytes), so its lines keep generation 0 and empty caches, and
* the programs of the two BASICs stay alike.

* ---------------------------------------------------------------------
* NEW_PROGRAM: an empty program, no variables, the first generation.
* CLEAR_ALL: the program changed or runs afresh (RUN, CLEAR, an edit, a
* load): a new generation of the caches; variables, arrays, frames,
* strings, DATA and CONT go.
* CLEAR_VARIABLES: variables, arrays, FOR and GOSUB frames, strings,
* DATA, CONT go.
* Change A, B, X (NEW_PROGRAM and CLEAR_ALL also TMP1, TMP2).
* ---------------------------------------------------------------------
NEW_PROGRAM
        CLRA                    ; the end mark
        CLRB
        STD PROGRAM
        LDX #PROGRAM+2
        STX VARTAB
        CLR CRUNCH_BUF+4
        IF !BASIC8K
        CLR GENERATION          ; no line holds one
CLEAR_ALL
        LDAA GENERATION
        ADDA #GEN_STEP
        STAA GENERATION
        BNE CLEAR_VARIABLES
        LDAA #GEN_STEP          ; all used up: the text is walked
        STAA GENERATION
        BSR CLEAR_CACHES
        ELSE
CLEAR_ALL
        ENDIF

CLEAR_VARIABLES
        LDX VARTAB
        STX VAREND
        LDX STRBOT
        STX ARYBOT
        STX FRAMEPTR
        LDX MEMTOP
        STX FRETOP
        CLRA
        CLRB
        STD DATAPTR
        STD CONTPTR

* ---------------------------------------------------------------------
* RESET_TEMPS: the temporary string stack becomes empty (at the prompt,
* after an error, when the variables go); in the 8K BASIC the frames of
* FN calls are forgotten too (FNLINK). Changes X (the 8K BASIC: A, B,
* X).
* ---------------------------------------------------------------------
RESET_TEMPS
        IF BASIC8K
        CLRA
        CLRB
        STD FNLINK
        ENDIF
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

        IF !BASIC8K
* ---------------------------------------------------------------------
* CLEAR_CACHES: empties every cache of the program text and gives every
* line generation 0. Changes A, B, X, TMP1, TMP2.
* ---------------------------------------------------------------------
CLEAR_CACHES
        LDX #PROGRAM
.line
        LDD 0,X
        BEQ .done
        ANDA #LEN_HIGH
        STAA 0,X                ; generation 0
        STX TMP1
        ADDD TMP1
        STD TMP2                ; the next line
        LDAB #4
        ABX
        BSR CLEAR_LINE_CACHES
        LDX TMP2
        BRA .line
.done
        RTS

* ---------------------------------------------------------------------
* REFRESH_LINE: the caches of the line at X are emptied and it takes the
* current generation. Keeps X. Changes A, B.
* ---------------------------------------------------------------------
REFRESH_LINE
        LDAA 0,X
        ANDA #LEN_HIGH
        ORAA GENERATION
        STAA 0,X
        PSHX
        LDAB #4
        ABX
        BSR CLEAR_LINE_CACHES
        PULX
        RTS

* CLEAR_LINE_CACHES: empties the caches of the items from X to the end
* of the line. Changes A, B, X.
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

        ENDIF
