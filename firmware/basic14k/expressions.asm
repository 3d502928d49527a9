* 14K BASIC: the expression evaluator.
*
* Precedence climbing over the stored text. A number ends in FAC
* (VALTYPE 0), a string on the temporary string stack (VALTYPE $FF).
* Priorities, lowest first: OR, AND, relations, + -, * /, ^; NOT takes
* a relation as its operand, unary minus a power.
*
* Speed: when the operand right of an operator is a number in the text
* or a numeric variable already looked up, and no operator that binds
* tighter follows it, the operation is done at once (FAC to ARG, that
* operand into FAC) without putting anything on the stack; otherwise the
* left operand waits on the stack while the right one is evaluated.

OP_LT       EQU 1               ; relations: bits less, equal, greater
OP_EQ       EQU 2
OP_GT       EQU 4
OP_REL_LAST EQU 6
OP_ADD      EQU 8
OP_SUB      EQU 9
OP_MUL      EQU 10
OP_DIV      EQU 11
OP_POW      EQU 12
OP_AND      EQU 13
OP_OR       EQU 14
        ASSERT (OP_AND&1) == 1 && (OP_OR&1) == 0, "AND, OR told apart by bit 0"

PR_OR       EQU 1
PR_AND      EQU 2
PR_REL      EQU 3
PR_ADD      EQU 4
PR_MUL      EQU 5
PR_POW      EQU 6

EVAL_STACK  EQU 40              ; stack kept free below a new level

* ---------------------------------------------------------------------
* EVAL_BYTE: a number 0..255 in B (?ILLEGAL QUANTITY otherwise).
* EVAL_STRING: EVAL, ?TYPE MISMATCH unless the value is a string.
* EVAL_NUMBER: EVAL, ?TYPE MISMATCH unless the value is a number.
* CHECK_NUMBER: the same check alone. They lie before EVAL so that they
* reach it, and the evaluator them, by branches.
* ---------------------------------------------------------------------
EVAL_BYTE
        BSR EVAL_NUMBER
        JSR FP_TOINT
        TSTA
        BNE .range
        RTS
.range
        JMP ERR_ILLQTY

EVAL_STRING
        BSR EVAL
        TST VALTYPE
        BPL TYPE_MISMATCH
        RTS

EVAL_NUMBER
        BSR EVAL
CHECK_NUMBER
        TST VALTYPE
        BMI TYPE_MISMATCH
        RTS
TYPE_MISMATCH
        JMP ERR_TYPE

* ---------------------------------------------------------------------
* EVAL: evaluates the expression at TXTPTR. Returns the value (FAC or a
* temporary string, VALTYPE) and TXTPTR at the first character after
* it. EVAL_PREC: the same taking only operators of priority B or more.
* ?FORMULA TOO COMPLEX when the stack runs short.
* Change A, B, X and the FP registers.
* ---------------------------------------------------------------------
EVAL
        LDAB #PR_OR
EVAL_PREC
        TSX
        CPX #STACK_LIMIT+EVAL_STACK
        BLO .complex
        PSHB                    ; the lowest priority taken, on top
        JSR OPERAND
.loop
        LDX TXTPTR
        JSR PEEK_OP             ; A, B = the operator here
.test
        TSX
        CMPB 0,X
        BLO .done               ; none (0) or one that binds less
        JSR TAKE_OP
        TST VALTYPE
        BMI .string
        CMPA #OP_AND
        BHS .logical
        IF !BASIC8K
        JSR SIMPLE_OPERAND
        BCS .push
        JSR APPLY_SIMPLE
        LDAA NEXTOP             ; the operator after that operand,
        LDAB NEXTPR             ; seen already
        BRA .test
        ENDIF
.push
        PSHA                    ; the operator and its priority,
        PSHB                    ; then the left operand, in five bytes
        PSHX                    ; made by two pushes and a DES
        PSHX
        DES
        TSX
        JSR FP_STFAC
        TSX
        LDAB 5,X
        INCB
        BSR EVAL_PREC           ; the right operand
        BSR CHECK_NUMBER
        TSX
        JSR FP_LDARG
        PULX                    ; the left operand's five bytes and the
        PULX                    ; priority go (APPLY takes only A)
        PULX
        PULA
        JSR APPLY
        BRA .loop
.done
        INS
        RTS
.complex
        JMP ERR_COMPLEX
.type
        BRA TYPE_MISMATCH       ; (out of the string operations' reach)
.logical
        PSHA                    ; AND, OR on 16-bit integers
        PSHB
        JSR FP_TOINT
        PSHB
        PSHA
        TSX
        LDAB 2,X
        INCB
        BSR EVAL_PREC
        BSR CHECK_NUMBER
        JSR FP_TOINT
        TSX
        LSR 3,X                 ; the operator's bit 0: C set for AND,
        BCS .and                ; clear for OR (D kept)
        ORAA 0,X
        ORAB 1,X
        BRA .logdone
.and
        ANDA 0,X
        ANDB 1,X
.logdone
        PULX                    ; the left operand and the operator go
        PULX                    ; (D kept)
        JSR FP_FROMD
.again
        BRA .loop               ; (also for the string operations)
.string
        CMPA #OP_ADD            ; strings take the relations and +
        BHI .type
        ASSERT OP_REL_LAST < OP_ADD && OP_LT+OP_EQ+OP_GT < OP_ADD
        PSHA                    ; (the priority is not needed after)
        INCB
        JSR EVAL_PREC
        TST VALTYPE
        BPL .type
        PULA
        CMPA #OP_ADD
        BNE .compare
        JSR STR_CONCAT
        BRA .again
.compare
        PSHA
        JSR STR_COMPARE
        PULB
        JSR RELATION
        BRA .again

* ---------------------------------------------------------------------
* PEEK_OP: the binary operator that starts at X: B = its priority, 0
* when there is none; A = its code (of a relation, the first sign's).
* Changes X.
* ---------------------------------------------------------------------
PEEK_OP
        LDAB 0,X
        SUBB #'*'
        CMPB #'>'-'*'
        BHI .other
        IF BASIC8K
        LDX #OP_PACKED          ; code x 16 + priority
        ABX
        LDAA 0,X
        TAB
        ANDB #$0F
        LSRA
        LSRA
        LSRA
        LSRA
        ELSE
        LDX #OP_PRIO
        ABX
        LDAA OP_CODE-OP_PRIO,X
        LDAB 0,X
        ENDIF
        RTS
.other
        ADDB #'*'
        LDAA #OP_POW
        CMPB #'^'
        BEQ .power
        SUBB #T_AND             ; AND 0, OR 1
        CMPB #T_OR-T_AND
        BHI .none
        LDAA #OP_AND            ; OP_AND + 0 / OP_OR
        ABA
        NEGB                    ; PR_AND - 0 / PR_OR
        ADDB #PR_AND
        RTS
        ASSERT T_OR == T_AND+1 && OP_OR == OP_AND+1 && PR_OR == PR_AND-1
.none
        CLRB
        RTS
.power
        LDAB #PR_POW
        RTS

        IF BASIC8K
* Characters '*' to '>': the code of their operator x 16 + its priority
* (the 8K BASIC's one table, in fewer bytes).
OP_PACKED
        FCB OP_MUL*16+PR_MUL,OP_ADD*16+PR_ADD,0       ; * + ,
        FCB OP_SUB*16+PR_ADD,0,OP_DIV*16+PR_MUL       ; - . /
        FCB 0,0,0,0,0,0,0,0,0,0                       ; digits
        FCB 0,0,OP_LT*16+PR_REL,OP_EQ*16+PR_REL       ; : ; < =
        FCB OP_GT*16+PR_REL                           ; >
        ASSERT OP_OR < 16 && PR_POW < 16
        ELSE
* Characters '*' to '>': the priority and the code of their operator.
OP_PRIO
        FCB PR_MUL,PR_ADD,0,PR_ADD,0,PR_MUL  ; * + , - . /
        FCB 0,0,0,0,0,0,0,0,0,0              ; digits
        FCB 0,0,PR_REL,PR_REL,PR_REL         ; : ; < = >
OP_CODE
        FCB OP_MUL,OP_ADD,0,OP_SUB,0,OP_DIV
        FCB 0,0,0,0,0,0,0,0,0,0
        FCB 0,0,OP_LT,OP_EQ,OP_GT
        ENDIF

* ---------------------------------------------------------------------
* TAKE_OP: moves past the operator at TXTPTR (A = its code, B = its
* priority, from PEEK_OP; both kept); a relation takes a second sign
* (<= >= <> => =< ><), which adds to its code. Changes X, OPSAVE.
* ---------------------------------------------------------------------
TAKE_OP
        STAA OPSAVE             ; (of a relation: the first sign's bit)
        JSR CHRGET              ; (keeps B; X = TXTPTR)
        CMPB #PR_REL
        BNE .done               ; not a relation: A and B as they were
        IF BASIC8K
        BSR PEEK_OP             ; (the 8K BASIC: fewer bytes)
        CMPB #PR_REL
        BNE .single
        ORAA OPSAVE             ; a second sign: its bit too
        STAA OPSAVE
        ELSE
        LDAB #OP_LT
        CMPA #'<'
        BEQ .second
        LDAB #OP_EQ
        CMPA #'='
        BEQ .second
        LDAB #OP_GT
        CMPA #'>'
        BNE .single
.second
        ORAB OPSAVE
        STAB OPSAVE
        ENDIF
        JSR CHRGET
.single
        LDAB #PR_REL
.done
        LDAA OPSAVE
        RTS

        IF !BASIC8K
* ---------------------------------------------------------------------
* SIMPLE_OPERAND: A = operator, B = its priority (both kept). When the
* operand at TXTPTR is a number of the text or a numeric variable looked
* up already, and the operator after it binds no tighter than B, returns
* carry clear, X = the stored number, TXTPTR past the operand and
* NEXTOP, NEXTPR = that next operator (as PEEK_OP gives it).
* Otherwise carry set and nothing moved. Changes TMP1, TMP2, SIMPLEOP,
* SIMPLEPR.
* ---------------------------------------------------------------------
SIMPLE_OPERAND
        STAA SIMPLEOP
        STAB SIMPLEPR
        LDX TXTPTR
        LDAA 0,X
        CMPA #M_VARNUM
        BEQ .variable
        CMPA #M_NUM
        BEQ .number
        CMPA #M_NUMTXT
        BNE .no
        INX
        STX TMP1
        LDAB 5,X
        ADDB #6
        BRA .next
.variable
        LDD 2,X
        BEQ .no                 ; not looked up yet
        STD TMP1
        LDAB 1,X
        ADDB #4
        BRA .next
.number
        INX
        STX TMP1
        LDAB #5
.next
        ABX
.space
        LDAA 0,X
        CMPA #' '
        BNE .peek
        INX
        BRA .space
.peek
        STX TMP2
        JSR PEEK_OP
        CMPB SIMPLEPR
        BHI .no
        STAA NEXTOP
        STAB NEXTPR
        LDX TMP2
        STX TXTPTR
        LDAA SIMPLEOP
        LDAB SIMPLEPR
        LDX TMP1
        CLC
        RTS
.no
        LDAA SIMPLEOP
        LDAB SIMPLEPR
        SEC
        RTS

* ---------------------------------------------------------------------
* APPLY_SIMPLE: FAC = FAC op the stored number at X, for the numeric
* operator A. + and * take the number into ARG; - does so too and
* changes the sign of ARG - FAC; a relation compares the other way
* round; / and ^ move FAC to ARG first.
* ---------------------------------------------------------------------
APPLY_SIMPLE
        CMPA #OP_ADD
        BNE .notadd
        JSR FP_LDARG
        JMP FP_ADD
.notadd
        CMPA #OP_MUL
        BNE .notmul
        JSR FP_LDARG
        JMP FP_MUL
.notmul
        CMPA #OP_SUB
        BNE .notsub
        JSR FP_LDARG
        JSR FP_SUB
        JMP FP_NEG
.notsub
        CMPA #OP_REL_LAST
        BHI .swap
        PSHA
        JSR FP_LDARG
        JSR FP_CMP
        NEGA                    ; the number was on the left
        PULB
        BRA RELATION
.swap
        PSHA
        PSHX
        JSR FP_FAC2ARG
        PULX
        JSR FP_LDFAC
        PULA

        ENDIF

* ---------------------------------------------------------------------
* APPLY: FAC = ARG op FAC for the numeric operator A (a relation gives
* -1 when true, 0 when false).
* ---------------------------------------------------------------------
APPLY
        CMPA #OP_ADD
        BNE .sub
        JMP FP_ADD
.sub
        CMPA #OP_SUB
        BNE .mul
        JMP FP_SUB
.mul
        CMPA #OP_MUL
        BNE .div
        JMP FP_MUL
.div
        CMPA #OP_DIV
        BNE .pow
        JMP FP_DIV
.pow
        CMPA #OP_POW
        BNE .rel
        JMP FP_POW
.rel
        PSHA
        JSR FP_CMP
        PULB

* ---------------------------------------------------------------------
* RELATION: A = the result of a comparison (1 left greater, 0 equal,
* $FF left less), B = the relation's bits (OP_LT, OP_EQ, OP_GT). Returns
* FAC = -1 when it holds, else 0; VALTYPE = 0.
* ---------------------------------------------------------------------
RELATION
        CLR VALTYPE
        STAB OPSAVE
        LDAB #OP_LT             ; the comparison's bit: OP_LT shifted
        INCA                    ; left A + 1 times (OP_LT, OP_EQ, OP_GT
.bit                            ; for A = $FF, 0, 1)
        DECA
        BMI .test
        ASLB
        BRA .bit
.test
        ANDB OPSAVE
        BEQ .false
        LDX #CONST_TRUE
        JMP FP_LDFAC
.false
        JMP FP_ZERO

* -1 as it is stored: the result of a relation that holds.
CONST_TRUE
        FCB $81,$80,$00,$00,$00

* ---------------------------------------------------------------------
* OPERAND_VARIABLE: the value of the variable or element named at TXTPTR
* (for OPERAND), TXTPTR past the name and subscripts.
* ---------------------------------------------------------------------
OPERAND_VARIABLE
        JSR GETVAR
        LDX VARADR
        IF BASIC8K
        LDAA NAME1              ; the name as GETVAR looked it up (the
        BPL OPERAND_NUMBER      ; 8K BASIC always does): bit 7, a string
        ELSE
        LDAA VARKIND
        CMPA #M_VARNUM
        BEQ OPERAND_NUMBER
        CMPA #M_ARRNUM
        BEQ OPERAND_NUMBER
        CMPA #M_VARINT
        BEQ .integer
        CMPA #M_ARRINT
        BEQ .integer
        ENDIF
        JMP PUSH_STR_REF
        IF !BASIC8K
.integer
        CLR VALTYPE
        LDD 0,X
        JMP FP_FROMD
        ENDIF
* OPERAND_NUMBER: the number stored at X is the operand (for OPERAND
* too).
OPERAND_NUMBER
        CLR VALTYPE
        JMP FP_LDFAC

* ---------------------------------------------------------------------
* OPERAND: evaluates one operand at TXTPTR: a number, a variable, a
* string in quotes, ( expression ), unary - or +, NOT, FN or a function.
* Returns the value and TXTPTR past it.
* ---------------------------------------------------------------------
OPERAND
        LDX TXTPTR
        LDAA 0,X
        IF !BASIC8K
        CMPA #M_VARNUM
        BNE .notreal
        LDD 2,X                 ; a numeric variable looked up already
        BEQ .variable
        STD TMP1
        LDAB 1,X
        ADDB #4
        ABX
        JSR SET_TXTPTR
        CLR VALTYPE
        LDX TMP1
        JMP FP_LDFAC
.variable
        BRA OPERAND_VARIABLE
.notreal
        ENDIF
        CMPA #M_ARRINT
        BHI .other
        CMPA #M_VARNUM
        IF BASIC8K
        BHS OPERAND_VARIABLE
        ELSE
        BHI .variable
        ENDIF
        DECA                    ; M_NUM, M_NUMTXT: a number
        BEQ .number
        DECA
        BNE .syntax
        ASSERT M_NUM == 1 && M_NUMTXT == 2
        LDAB 6,X                ; a number with its text: the number,
        ADDB #6                 ; the text's length, the text
        FCB SKIP2               ; (skips the next load)
.number
        LDAB #5                 ; a number alone
        INX
        PSHX
        ABX
        JSR SET_TXTPTR
        PULX
        BRA OPERAND_NUMBER
.other
        CMPA #'"'
        BEQ .literal
        CMPA #'('
        BEQ .paren
        CMPA #'-'
        BEQ .minus
        CMPA #'+'
        BEQ .plus
        CMPA #T_NOT
        BEQ .not
        CMPA #T_FN
        BNE .function
        JMP FN_CALL
.plus
        JSR CHRGET              ; (here OPERAND is in reach)
        BRA OPERAND
.function
        SUBA #T_TIMER           ; a function's token (those below wrap
        CMPA #T_FUNC_LAST-T_TIMER ; round to high values)
        BHI .syntax
        ASLA
        TAB
        LDX #FUNC_TABLE
        ABX
        LDX 0,X                 ; its handler
        SUBA #2*(T_SQR-T_TIMER) ; SGN to USR and SQR to PEEK take
        CMPA #2*(T_PEEK-T_SQR)  ; ( a number ), read here for them
        BLS .numeric
        ADDA #2*(T_SQR-T_SGN)
        CMPA #2*(T_USR-T_SGN)
        BHI .handler
.numeric
        PSHX
        JSR FN_PAREN_NUM
        PULX
.handler
        JMP 0,X
.syntax
        JMP ERR_SYNTAX
.literal
        INX                     ; the characters up to the closing
        PSHX                    ; quote or the end of the line
        JSR SCAN_QUOTED
        JSR SET_TXTPTR          ; (keeps B)
        PULX
        JMP PUSH_STR_LIT
.paren
        JSR CHRGET
        JSR EVAL
        JMP CLOSE_PAREN
.minus
        LDAB #PR_POW
        BSR .unary
        JMP FP_NEG
.not
        LDAB #PR_REL
        BSR .unary
        JSR FP_TOINT
        COMA
        COMB
        JMP FP_FROMD
.unary
        JSR CHRGET              ; a unary operator's operand: a number
        JSR EVAL_PREC           ; of the operators of priority B or more
        JMP CHECK_NUMBER        ; (CHRGET keeps B)
