* 14K BASIC: the functions, DEF FN and FN.
*
* A function's handler is entered with JMP from OPERAND, TXTPTR at its
* token; it leaves its value (VALTYPE set) and TXTPTR past its last
* character, and returns with RTS. For SGN to USR and SQR to PEEK,
* which take ( a number ), OPERAND reads that first (FN_PAREN_NUM): their
* handlers start with FAC = the argument, TXTPTR past the ')', and the
* floating-point package's functions are their own handlers.

FUNC_TABLE
        FDB F_TIMER,F_INKEY,FP_SGN,FP_INT,FP_ABS,F_USR,F_FRE,F_POS
        FDB FP_SQR,FP_RND,F_LOG,F_EXP,FP_COS,FP_SIN,FP_TAN,F_ATN
        FDB F_PEEK,F_LEN,F_STR,F_VAL,F_ASC,F_CHR,F_LEFT,F_RIGHT
        FDB F_MID
        ASSERT *-FUNC_TABLE == 2*(T_FUNC_LAST-T_TIMER+1)
        ASSERT T_INT == T_SGN+1 && T_ABS == T_SGN+2 && T_USR == T_SGN+3
        ASSERT T_RND == T_SQR+1 && T_LOG == T_SQR+2 && T_EXP == T_SQR+3
        ASSERT T_COS == T_SQR+4 && T_SIN == T_SQR+5 && T_TAN == T_SQR+6
        ASSERT T_ATN == T_SQR+7 && T_PEEK == T_SQR+8

* ---------------------------------------------------------------------
* FN_PAREN_NUM: past the function's token, ( numeric expression ).
* Returns FAC = the argument.
* FN_PAREN: the same for an expression of either kind (VALTYPE).
* ---------------------------------------------------------------------
FN_PAREN_NUM
        BSR FN_PAREN
        JMP CHECK_NUMBER

FN_PAREN
        JSR CHRGET
        CMPA #'('
        BNE FN_SYNTAX
        JMP OPERAND             ; (which reads the ( expression ))

* LOG, EXP and ATN: the package's routines.
F_LOG       EQU FP_LOG
F_EXP       EQU FP_EXP
F_ATN       EQU FP_ATN

        IF !BASIC8K
* ---------------------------------------------------------------------
* TIMER: the tick counter, 0..65535.
* ---------------------------------------------------------------------
F_TIMER
        JSR CHRGET
        CLR VALTYPE
        LDD TICKS
        JMP FP_FROMU

        ELSE
F_TIMER     EQU ERR_SYNTAX
        ENDIF

* ---------------------------------------------------------------------
* PEEK(address): the byte there (FAC = the address).
* ---------------------------------------------------------------------
F_PEEK
        JSR FP_TOADDR
        PSHB                    ; X = the address
        PSHA
        PULX
        LDAB 0,X
        JMP NUMBER_B

* ---------------------------------------------------------------------
* USR(x): calls the machine code at USR_VECTOR with D = INT(x); its
* result is the D it returns (signed). FAC = x.
* ---------------------------------------------------------------------
F_USR
        JSR FP_TOINT
        LDX USR_VECTOR
        JSR 0,X
        JMP NUMBER_D

* ---------------------------------------------------------------------
* FRE(x): free bytes for the program and its variables; FRE(string):
* free bytes of string space, after collecting the garbage.
* ---------------------------------------------------------------------
F_FRE
        BSR FN_PAREN
        TST VALTYPE
        BPL .memory
        JSR POP_STR
        JSR GC
        LDD FRETOP
        SUBD STRBOT
        BRA .value
.memory
        JSR FREE_BYTES
.value
        CLR VALTYPE
        JMP FP_FROMU

* ---------------------------------------------------------------------
* POS(x): the cursor's column, 0..63.
* ---------------------------------------------------------------------
F_POS
        BSR FN_PAREN
        TST VALTYPE
        BPL .column
        JSR POP_STR
.column
        JSR COLUMN
        JMP NUMBER_B

* ---------------------------------------------------------------------
* PROGRAM_ONLY: ?ILLEGAL DIRECT unless a program line runs (for INPUT
* and DEF FN). Changes A.
* ---------------------------------------------------------------------
PROGRAM_ONLY
        LDAA CURLINE
        INCA                    ; $FFxx: a direct line
        BEQ .direct
        RTS
.direct
        JMP ERR_DIRECT

* ---------------------------------------------------------------------
* DEF FN name(parameter) = expression: the function remembers where
* its parameter list starts in the program text. ?ILLEGAL DIRECT in a
* direct line.
* ---------------------------------------------------------------------
ST_DEF
        BSR PROGRAM_ONLY
        JSR CHRGET
        CMPA #T_FN
        BNE .syntax
        BSR FN_NAME
        PSHX
        BSR SKIP_NAME
        CMPA #'('
        BNE .syntax
        PULX
        LDD TXTPTR
        STD 0,X
        LDX TXTPTR
        JSR SKIP_STATEMENT
        STX TXTPTR
        JMP NEWSTT
.syntax
FN_SYNTAX                       ; (FN's too)
        JMP ERR_SYNTAX

* ---------------------------------------------------------------------
* FN_NAME: past FN (CHRGET), the M_FN item of a function's name, else
* ?SYNTAX ERROR. Returns X = the value of that function (made when
* missing, then holding 0: undefined). (The 8K BASIC looks it up each
* time.)
* ---------------------------------------------------------------------
FN_NAME
        JSR CHRGET
        CMPA #M_FN
        BNE FN_SYNTAX
        LDX TXTPTR
        IF BASIC8K
        JMP FIND_SIMPLE
        ELSE
        LDD 2,X
        BNE .known
        JSR FIND_SIMPLE
        LDX TXTPTR
        STD 2,X
.known
        STD TMP1
        LDX TMP1
        RTS
        ENDIF

* ---------------------------------------------------------------------
* SKIP_NAME: TXTPTR moves past the name item it is on. Returns A = the
* next character, X = TXTPTR.
* ---------------------------------------------------------------------
SKIP_NAME
        LDX TXTPTR
        LDAB 1,X
        ADDB #4
        ABX
        JMP SET_TXTPTR

* ---------------------------------------------------------------------
* FN name(x): the definition's expression evaluated with its parameter
* standing for x. ?UNDEFINED FUNCTION when no DEF FN of that name has
* run. Both BASICs read the call and the definition's parameter alike;
* they differ in how the parameter stands for x:
*
* - the 8K BASIC looks every name up when it is met, so the parameter is
*   a name bound to x for the time of the evaluation: FIND_SIMPLE finds
*   it in the calls' frames before the variables, and the variable of
*   that name keeps its value (it is made when missing, as in the 14K
*   BASIC). The call's frame on the stack, from FNLINK up: the enclosing
*   call's frame (2, 0 = none), the parameter's name bytes (2), x (5),
*   the caller's TXTPTR (2). RESET_TEMPS forgets the frames after an
*   error.
* - the 14K BASIC puts x into the parameter for the time of the
*   evaluation, then its own value again. The call's frame on the stack,
*   from FNLINK up: the enclosing call's frame (2), the parameter's
*   address (2), its own value (5), the caller's TXTPTR (2). The frames
*   are chained through FNLINK so that an error inside the definition
*   gives every parameter its value back.
* ---------------------------------------------------------------------
        IF BASIC8K
FN_FR_NAME  EQU 2
FN_FR_VALUE EQU 4
FN_FR_BOUND EQU 7               ; the name and the value
        ASSERT FN_FR_BOUND == FN_FR_VALUE+5-FN_FR_NAME
        ENDIF

FN_CALL
        BSR FN_NAME
        LDX 0,X
        BEQ .undefined
        PSHX                    ; the definition's ( parameter )
        BSR SKIP_NAME
        LDAA #'('
        JSR SYNCHK
        JSR EVAL_NUMBER         ; the argument in FAC
        JSR CLOSE_PAREN
        PULX
        LDD TXTPTR              ; the caller's place
        PSHB
        PSHA
        STX TXTPTR
        JSR CHRGET
        CMPA #M_VARNUM
        BNE FN_SYNTAX
        JSR GETVAR              ; (NAME1, NAME2: the parameter's name)
        IF BASIC8K
        PSHX                    ; x, in five bytes made by two pushes
        PSHX                    ; and a DES
        DES
        TSX
        JSR FP_STFAC
        LDX NAME1               ; the name above x
        PSHX
        LDX FNLINK
        PSHX
        TSX
        STX FNLINK
        JSR CLOSE_PAREN
        LDAA #'='
        JSR SYNCHK
        JSR EVAL_NUMBER
        PULX
        STX FNLINK
        PULX                    ; the name and x go
        PULX
        PULX
        INS
        ASSERT FN_FR_BOUND == 7
        PULA
        PULB
        STD TXTPTR
        RTS

.undefined
* ERR_UNDEFFN: "?UNDEFINED FUNCTION", the 14K BASIC's message (the 8K
* BASIC's list of numbered messages leaves it out).
ERR_UNDEFFN
        LDX #MSG_UNDEFFN
        JMP ERROR
MSG_UNDEFFN     FCC "UN"
                FCB T_DEF
                FCC "INED FUNCTI"
                FCB T_ON,0

        ELSE
        LDX VARADR              ; the parameter's own value waits on
        LDD 3,X                 ; the stack, then its address
        PSHB
        PSHA
        LDD 1,X
        PSHB
        PSHA
        LDAA 0,X
        PSHA
        PSHX
        LDX FNLINK              ; chained for ERROR
        PSHX
        TSX
        STX FNLINK
        LDX 2,X                 ; the parameter again
        JSR FP_STFAC
        JSR CLOSE_PAREN
        LDAA #'='
        JSR SYNCHK
        JSR EVAL_NUMBER
        PULX
        STX FNLINK
        PULX                    ; the parameter gets its value back
        PULA
        STAA 0,X
        PULA
        PULB
        STD 1,X
        PULA
        PULB
        STD 3,X
        PULA
        PULB
        STD TXTPTR
        RTS
.undefined
        JMP ERR_UNDEFFN
        ENDIF
