* Floating-point package: SQR, SIN, COS, TAN, ATN, LOG, EXP, power and RND.
*
* Each function reduces its argument to a small range with the care that
* keeps the reduction exact where it can be (constants split into a short
* part whose multiples are exact and a remainder), then evaluates a
* polynomial fitted to the range as a correction to its leading term, so
* that the rounding of the last operations dominates the error.
*
* The long chains of operations on packed numbers are written as scripts
* for FP_RUN, two bytes an operation instead of six.

* ---------------------------------------------------------------------
* FP_RUN: runs the script that follows the JSR FP_RUN, then goes on after
* its end. A script is a list of operations, two bytes each: the
* operation (FS_...) and its operand, the address of a packed number:
* from $80 up the direct page (FP_T1 and kin), below $80 an offset from
* FP_CONSTS (C_..., a polynomial's table for FS_POLY).
* Operations without an operand take a 0 byte there; FS_END (one byte)
* ends the script. The place in the script waits on the stack while an
* operation runs. Changes A, B, X and what the operations change.
* ---------------------------------------------------------------------
FS_END      EQU 0
FS_LD       EQU 2               ; FAC = [x]
FS_ST       EQU 4               ; [x] = FAC
FS_MUL      EQU 6               ; FAC = FAC x [x]
FS_ADD      EQU 8               ; FAC = FAC + [x]
FS_RSUB     EQU 10              ; FAC = [x] - FAC
FS_INT      EQU 12              ; FAC = INT(FAC)
FS_TAKE     EQU 14              ; FAC = FP_T1 = FP_T1 - FP_T2 x [x]
* (ATN, LOG, EXP and the power function use these)
FS_RDIV     EQU 16              ; FAC = [x] / FAC
FS_POLY     EQU 18              ; FAC = P(FAC), the table [x] (FP_POLY)
FS_SPLIT    EQU 20              ; FAC = FAC x [x] and a rest (MUL_SPLIT)
FS_NEG      EQU 22              ; FAC = -FAC

FP_RUN
        PULX                    ; the script follows the call
.next   LDAB 0,X                ; the operation, 0 at the end
        BEQ .end
        LDAA 1,X                ; its operand
        INX
        INX
        PSHX
        LDX #FPS_TABLE-2
        ABX
        LDX 0,X                 ; its routine
        BSR .call
        PULX
        BRA .next
.call   PSHX                    ; the RTS below goes to the routine, whose
        LDX #0                  ; RTS comes back; X = the operand's place
        TAB
        BMI .page
        LDX #FP_CONSTS
.page   ABX
        RTS
.end    JMP 1,X

FPS_TABLE
        FDB FP_LDFAC,FP_STFAC,MUL_BY,ADD_TO,SUB_FROM,FP_INT,TAKE_OFF
        ASSERT *-FPS_TABLE == FS_TAKE
        FDB DIV_INTO,FP_POLY,MUL_SPLIT,FP_NEG
        ASSERT *-FPS_TABLE == FS_NEG

* ---------------------------------------------------------------------
* Small helpers: FAC op= the number at X. They change A, B, X and ARG.
* ---------------------------------------------------------------------
SUB_FROM
        JSR FP_NEG              ; FAC = [X] - FAC: -FAC + [X]
ADD_TO  JSR FP_LDARG            ; FAC = FAC + [X]
        JMP FP_ADD
MUL_BY  JSR FP_LDARG            ; FAC = FAC x [X]
        BRA MUL_FAC
SQUARE  JSR FP_FAC2ARG          ; FAC = FAC x FAC
MUL_FAC JMP FP_MUL

* TAKE_OFF: FAC = FP_T1 - FP_T2 x [X], stored in FP_T1 too: with k in
* FP_T2, one of the parts of k times a constant taken off x in FP_T1.
* Changes A, B, X, ARG.
TAKE_OFF
        PSHX
        LDX #FP_T2
        JSR FP_LDFAC
        PULX
        BSR MUL_BY
        LDX #FP_T1
        BSR SUB_FROM
        LDX #FP_T1
        JMP FP_STFAC

* ---------------------------------------------------------------------
* FP_POLY: FAC = c(n) z^n + ... + c(1) z + c(0) for z = FAC, from the
* table at X: the packed c(n) down to c(0), then a 0 byte (no coefficient
* is 0). Changes A, B, X, ARG, FP_T4.
* ---------------------------------------------------------------------
FP_POLY
        PSHX
        LDX #FP_T4
        JSR FP_STFAC            ; z
        PULX
        JSR FP_LDFAC            ; c(n)
.step   LDAB #5
        ABX
        TST 0,X
        BEQ .done               ; past c(0)
        PSHX
        LDX #FP_T4
        BSR MUL_BY
        PULX                    ; (and kept on the stack)
        PSHX
        BSR ADD_TO
        PULX
        BRA .step
.done   RTS

* POLY_CORRECT: FAC = t + t z P(z), where t is at FP_T3 and z = FAC,
* P from the table at X. Changes A, B, X, ARG, FP_T4.
POLY_CORRECT
        BSR FP_POLY
        JSR FP_RUN
        FCB FS_MUL,FP_T4        ; z, where FP_POLY keeps it
        FCB FS_MUL,FP_T3
        FCB FS_ADD,FP_T3
        FCB FS_END
        RTS

* ---------------------------------------------------------------------
* FP_SIN, FP_COS: FAC = SIN(FAC), COS(FAC). FP_TAN: FAC = TAN(FAC).
* x = k pi/2 + r with |r| <= pi/4; k x (pi/2) is taken off in three
* parts, the first two short enough that their multiples are exact for
* |k| < 65536 (|x| < 102943); beyond, accuracy fades with the size of
* x. COS uses the quadrant after SIN's: TRIG is either with A = 0 (SIN)
* or 1 (COS), TRIG_POLY with FAC = z = r^2, FP_T3 = r and the quadrant.
* Change A, B, X, ARG, FP_T1..FP_T4.
* ---------------------------------------------------------------------
FP_COS
        LDAA #1
        FCB $21                 ; (BRN, whose offset byte is the CLRA)
FP_SIN
        CLRA
TRIG    STAA FN_QUAD
        BSR TRIG_REDUCE
        LDX #FP_T3
        JSR FP_STFAC            ; r
        BSR SQUARE              ; z = r^2
TRIG_POLY
        LDAA FN_QUAD
        LSRA
        BCS .cos
        LDX #SIN_POLY           ; sin r = r + r z P(z)
        BSR POLY_CORRECT
        BRA .sign
.cos    LDX #COS_POLY           ; cos r = 1 + z P(z), the 1 as the last
        BSR FP_POLY             ; coefficient
.sign   LDAA FN_QUAD
        BITA #2
        BEQ .done
        JMP FP_NEG
.done   RTS

* TAN x = SIN x / COS x: COS takes SIN's r and z (FP_T3, FP_T4) and the
* next quadrant, so that the quotient is sin r / cos r, or -cos r / sin r
* in an odd quadrant.
FP_TAN
        BSR FP_SIN
        JSR FP_RUN
        FCB FS_ST,FP_T1         ; SIN x
        FCB FS_LD,FP_T4         ; z
        FCB FS_END
        INC FN_QUAD
        BSR TRIG_POLY           ; COS x
        LDX #FP_T1
*       falls into DIV_INTO

* DIV_INTO: FAC = [X] / FAC. RECIPROCAL: FAC = 1 / FAC. They change A, B,
* X and ARG.
DIV_INTO
        JSR FP_LDARG
        JMP FP_DIV
RECIPROCAL
        LDX #FP_ONE
        BRA DIV_INTO

* TRIG_REDUCE: FAC = r, FN_QUAD = FN_QUAD + k (its two low bits count).
TRIG_REDUCE
        JSR FP_RUN
        FCB FS_ST,FP_T1         ; x
        FCB FS_MUL,C_TWO_OVER_PI
        FCB FS_ADD,C_HALF
        FCB FS_INT,0            ; k
        FCB FS_END
        LDAA FAC_EXP
        IF !BASIC8K             ; (the 8K BASIC takes off 0 x pi/2,
        BNE .turns              ; which leaves x as it is)
        LDX #FP_T1              ; |x| < pi/4: r = x
        JMP FP_LDFAC
.turns
        ENDIF
        CLRB
        CMPA #128+32
        BHI .quadrant           ; beyond 2^32 the low bits are 0
        JSR WHOLE32
        LDAB CNV_V2+1
        LDAA FAC_SGN
        BPL .quadrant
        NEGB
.quadrant
        ADDB FN_QUAD
        STAB FN_QUAD
        JSR FP_RUN              ; r = x - k x (pi/2), in three parts
        FCB FS_ST,FP_T2         ; k
        FCB FS_TAKE,C_PIO2_1
        FCB FS_TAKE,C_PIO2_2
        FCB FS_TAKE,C_PIO2_3
        FCB FS_END
        LDAA FAC_EXP            ; far too large an x can leave |r| >= 1:
        CMPA #129               ; r = 0 keeps the result within -1..1
        BLO .done
        JMP FP_ZERO
.done   RTS

* ---------------------------------------------------------------------
* FP_SQR: FAC = the square root of FAC, correctly rounded; ERR_ILLQTY
* when negative. Digit by digit on whole numbers: for FAC = 0.m 2^(e-128)
* (m the 32-bit mantissa) the root's mantissa and its rounding bit are
* the 33 bits of R = the whole square root of N = m 2^34 (e even) or
* m 2^33 (e odd); the rounding bit alone decides, as a square root never
* lies halfway between two numbers. The bits of R are tried from bit 33
* down: with R the bits found so far and j the one tried, G = (N - R^2)
* / 2^j is compared with T = 2R + 2^j, and when G >= T, G = G - T and R
* takes the bit; then G is doubled for bit j - 1. G stays below 2^36.
* T holds R's bits one place up, above bit j + 1, so the next T differs
* only in bits j+1..j-1: 010 becomes 101 (the bit taken) or 001, by
* adding 3 2^(j-1) or -2^(j-1) to the word at X that holds those bits.
* Changes A, B, X, FP_SCRATCH.
* ---------------------------------------------------------------------
SQR_G       EQU FP_SCRATCH      ; G, 5 bytes
SQR_D       EQU FP_SCRATCH+5    ; G - T, 5 bytes
SQR_K       EQU FP_SCRATCH+10   ; 2^(j-1) within the word at X, 2 bytes
* T is 40 bits in FAC_M0..FAC_EXT; the word at X runs from FAC_EXP to
* FAC_EXT (bit j-1 in its low byte), so FAC_X1 takes T's bit -1.

FP_SQR
        LDAA FAC_EXP
        BEQ .done               ; SQR(0) = 0
        LDAB FAC_SGN
        BPL .positive
        JMP ERR_ILLQTY
.positive
        ADDA #1                 ; (e + 1) / 2 on the stack: the result's
        RORA                    ; exponent less 64; the carry, set for e
        PSHA                    ; even, lasts to the BCC below
        LDX FAC_M0              ; G = m: N / 2^33 for e odd, half of it
        STX SQR_G+1             ; for e even
        LDX FAC_M2
        STX SQR_G+3
        LDD #0
        STAA SQR_G
        STD FAC_M1              ; T = 2^33, for bit 33
        STD FAC_M3
        INCB
        STD SQR_K               ; bit 32: bit 0 of FAC_M0, in the word at
        INCB                    ; FAC_EXP
        STAB FAC_M0
        LDX #FAC_EXP
        BCC .test
.double LDD SQR_G+3             ; G = 2G
        ASLD
        STD SQR_G+3
        ROL SQR_G+2
        ROL SQR_G+1
        ROL SQR_G
.test   LDD SQR_G+3             ; G - T
        SUBD FAC_M3
        STD SQR_D+3
        LDD SQR_G+1
        SBCB FAC_M2
        SBCA FAC_M1
        STD SQR_D+1
        LDAA SQR_G
        SBCA FAC_M0
        BCS .below
        STAA SQR_G              ; G >= T: R takes bit j, G = G - T,
        LDD SQR_D+1             ; T = T + 3 2^(j-1)
        STD SQR_G+1
        LDD SQR_D+3
        STD SQR_G+3
        LDD SQR_K
        ASLD
        ADDD SQR_K
        BRA .next
.below  CLRA                    ; G < T: T = T - 2^(j-1)
        CLRB
        SUBD SQR_K
.next   ADDD 0,X
        STD 0,X
        CPX #FAC_EXT
        BEQ .root               ; that was bit 0
        LSR SQR_K+1             ; bit j - 1 next; past bit 0 of the
        BNE .double             ; word's low byte, the word moves on
        ROR SQR_K+1
        INX
        BRA .double
.root   PULA                    ; T = 2R + 1/2: R is bits 34..1 of T, its
        ADDA #64+6              ; top one 6 places below the top of
        STAA FAC_EXP            ; FAC_M0; normalised, the rounding bit
        JMP FP_NORMALIZE        ; (R's last) is the top of FAC_EXT
.done   RTS

* ---------------------------------------------------------------------
* FP_ATN: FAC = ATN(FAC), in -pi/2..pi/2: -atn(-x) for a negative x;
* beyond 1, pi/2 - atn(1/x); above tan(pi/12), pi/6 + atn((x sqr 3 -
* 1)/(x + sqr 3)). Changes A, B, X, ARG, FP_T1..FP_T4.
* ---------------------------------------------------------------------
FP_ATN
        LDAA FAC_SGN
        BPL ATN_POSITIVE
        JSR FP_NEG
        BSR ATN_POSITIVE
        JMP FP_NEG

* ATN_POSITIVE: FAC = ATN(FAC) for FAC >= 0.
ATN_POSITIVE
        LDAA FAC_EXP
        CMPA #129
        BLO ATN_TO_1            ; below 1
        JSR RECIPROCAL
        BSR ATN_TO_1
        LDX #PI_2
        JMP SUB_FROM

* ATN_TO_1: FAC = ATN(FAC) for 0 <= FAC <= 1.
ATN_TO_1
        LDX #TAN_PI_12          ; compare with tan(pi/12)
        JSR FP_LDARG
        JSR FP_CMP
        BPL ATN_CORE            ; ARG >= FAC
        JSR FP_RUN
        FCB FS_ST,FP_T1
        FCB FS_MUL,C_SQRT3
        FCB FS_ADD,C_MINUS_ONE
        FCB FS_ST,FP_T2         ; x sqr 3 - 1
        FCB FS_LD,FP_T1
        FCB FS_ADD,C_SQRT3      ; x + sqr 3
        FCB FS_RDIV,FP_T2
        FCB FS_END
        BSR ATN_CORE
        LDX #PI_6
        JMP ADD_TO

* ATN_CORE: FAC = ATN(FAC) for 0 <= FAC <= tan(pi/12), the polynomial.
ATN_CORE
        LDX #FP_T3
        JSR FP_STFAC
        JSR SQUARE
        LDX #ATN_POLY
        JMP POLY_CORRECT

* ---------------------------------------------------------------------
* FP_LOG: FAC = the natural logarithm of FAC; ERR_ILLQTY for FAC <= 0.
* x = m 2^e with m in [0.707, 1.414); ln m = 2 atanh s = 2s + s z P(z)
* with s = (m-1)/(m+1), z = s^2; e ln 2 is added in two parts. The sum
* is formed as a number and a small rest (LOG_SUM), then rounded once.
* Changes A, B, X, ARG, FP_T1..FP_T4.
* ---------------------------------------------------------------------
FP_LOG
        BSR LOG_REDUCE
        JSR FP_ZERO             ; s as it is rounded: ds = 0
        BSR LOG_SUM
        LDX #FP_T3
        JMP ADD_TO

* LOG_REDUCE: for FAC = m 2^e, m in [0.707, 1.414): FN_COUNT = e,
* FP_T2 = u = m - 1 (exact), FP_T3 = v = m + 1 (rounded), FAC = FP_T1 =
* s = u / v (rounded); ERR_ILLQTY for FAC <= 0. Changes A, B, X, ARG.
LOG_REDUCE
        JSR FP_SIGN
        BGT .positive
        JMP ERR_ILLQTY
.positive
        LDD FAC_M2              ; below sqr 0.5 = $B504F334: m x 2
        SUBD #$F334             ; (the borrow, 1 for those, lasts to the
        LDD FAC_M0              ; ADCB: the loads keep it)
        SBCB #$04
        SBCA #$B5
        LDAB #128
        ADCB #0                 ; m's exponent, 128 or 129
        LDAA FAC_EXP
        SBA                     ; e
        STAA FN_COUNT
        STAB FAC_EXP
        JSR FP_RUN
        FCB FS_ST,FP_T1         ; m
        FCB FS_ADD,C_MINUS_ONE
        FCB FS_ST,FP_T2         ; u = m - 1, exact
        FCB FS_LD,FP_T1
        FCB FS_ADD,C_ONE
        FCB FS_ST,FP_T3         ; v = m + 1, rounded
        FCB FS_RDIV,FP_T2
        FCB FS_ST,FP_T1         ; s = u / v
        FCB FS_END
        RTS

* LOG_SPLIT: ln FAC as FAC + FP_T3, for the power function: LOG_REDUCE,
* then FAC = ds, the rounding of s = u/v: with v = m + 1 + dv (dv exact),
* ds = (u - s v - s dv) / v, s v exact from MUL_SPLIT; then as LOG_SUM.
* Changes A, B, X, ARG, FP_T1..FP_T4, MUL_LO, MUL_HI.
* LOG_SUM: ln x as FAC + FP_T3 (a number and a small rest) from LOG_REDUCE's
* e and s and FAC = ds: e ln2 + 2s + 2ds + s z P(z), the rounding error
* of the sum e ln2 + 2s kept. Changes A, B, X, ARG, FP_T1..FP_T4.
LOG_SPLIT
        BSR LOG_REDUCE
        JSR FP_RUN
        FCB FS_LD,FP_T3
        FCB FS_ADD,C_MINUS_ONE
        FCB FS_ADD,C_MINUS_ONE  ; v - 2, exact as v - 1 is
        FCB FS_RSUB,FP_T2       ; dv = u - (v - 2), exact
        FCB FS_ST,FP_T4
        FCB FS_LD,FP_T1
        FCB FS_SPLIT,FP_T3      ; s v and its rest
        FCB FS_RSUB,FP_T2
        FCB FS_RSUB,MUL_LO
        FCB FS_NEG,0            ; u - s v, nearly exact
        FCB FS_ST,FP_T2
        FCB FS_LD,FP_T1
        FCB FS_MUL,FP_T4
        FCB FS_RSUB,FP_T2
        FCB FS_ST,FP_T2
        FCB FS_LD,FP_T3
        FCB FS_RDIV,FP_T2
        FCB FS_END
LOG_SUM JSR FP_RUN
        FCB FS_ST,FP_T2
        FCB FS_ADD,FP_T2
        FCB FS_ST,FP_T2         ; 2 ds, exact
        FCB FS_LD,FP_T1
        FCB FS_MUL,FP_T1
        FCB FS_ST,FP_T3         ; z = s^2
        FCB FS_POLY,C_LOG_POLY
        FCB FS_MUL,FP_T3
        FCB FS_MUL,FP_T1        ; s z P(z)
        FCB FS_ADD,FP_T2
        FCB FS_ST,FP_T3
        FCB FS_END
        CLRA
        LDAB FN_COUNT
        BPL .e
        COMA
.e      JSR FP_FROMD
        JSR FP_RUN
        FCB FS_ST,FP_T4         ; e
        FCB FS_MUL,C_LN2_2
        FCB FS_ADD,FP_T3
        FCB FS_ST,FP_T3         ; the small terms
        FCB FS_LD,FP_T4
        FCB FS_MUL,C_LN2_1
        FCB FS_ST,FP_T2         ; a = e ln2 (high part), exact
        FCB FS_LD,FP_T1
        FCB FS_ADD,FP_T1
        FCB FS_ST,FP_T1         ; b = 2s, exact
        FCB FS_ADD,FP_T2
        FCB FS_ST,FP_T4         ; H = a + b, rounded
        FCB FS_RSUB,FP_T2       ; its rounding error (a - H) + b: |a| >
        FCB FS_ADD,FP_T1        ; 0.69 > |b| unless a = 0 = the error
        FCB FS_ADD,FP_T3
        FCB FS_ST,FP_T3
        FCB FS_LD,FP_T4
        FCB FS_END
        RTS

* ---------------------------------------------------------------------
* FP_EXP: FAC = e^FAC. x = k ln 2 + r with |r| <= ln2/2, k ln 2 taken
* off in two parts (the first exact); e^r = 1 + r + r^2 P(r), then 2^k.
* ERR_OVERFLOW above about 88.03; 0 below about -88.7.
* Changes A, B, X, ARG, FP_T1..FP_T4.
* ---------------------------------------------------------------------
FP_EXP
        CLR FP_T3               ; no rest: 0
*       falls into EXP_SPLIT

* EXP_SPLIT: FAC = e^(FAC + FP_T3), FP_T3 small (the rest the power
* function carries).
EXP_SPLIT
        LDAA FAC_EXP
        CMPA #128+8
        BLO .range              ; |x| < 128
        LDAA FAC_SGN
        BMI .under
        BRA .over
.range  JSR FP_RUN
        FCB FS_ST,FP_T1         ; x
        FCB FS_MUL,C_LOG2_E
        FCB FS_ADD,C_HALF
        FCB FS_END
        JSR FP_TOINT            ; k, also in FAC
        STD EXP_K
        JSR FP_RUN
        FCB FS_ST,FP_T2         ; k
        FCB FS_TAKE,C_LN2_1
        FCB FS_TAKE,C_LN2_2
        FCB FS_ADD,FP_T3
        FCB FS_ST,FP_T1         ; r, with the rest
        FCB FS_MUL,FP_T1
        FCB FS_ST,FP_T2         ; r^2
        FCB FS_LD,FP_T1
        FCB FS_POLY,C_EXP_POLY
        FCB FS_MUL,FP_T2        ; r^2 P(r)
        FCB FS_ADD,FP_T1
        FCB FS_ADD,C_ONE
        FCB FS_END
.scale  LDD EXP_K               ; FAC x 2^k
        ADDB FAC_EXP
        ADCA #0
        BMI .under
        BNE .over
        TSTB
        BEQ .under
        STAB FAC_EXP
        RTS
.under  JMP FP_ZERO
.over   JMP ERR_OVERFLOW

EXP_K   EQU CNV_V0              ; k, 2 bytes

* ---------------------------------------------------------------------
* FP_POW: FAC = ARG ^ FAC. 0^0 = 1, 0^y = 0 for y > 0 (ERR_DIVZERO for
* y < 0). A whole y is done by repeated multiplication, a square for each
* bit of |y| below its leading 1 and a product by |x| for each 1 (then
* 1/x^|y| for a negative y, one division): for y from -2 to 3 whatever
* the products' rounding (x^2 is x*x), for other y while every product is
* exact. Otherwise, and for other y, by EXP(y LOG |x|) with y LOG |x|
* carried to 8 more bits. A negative x needs a whole y, whose parity
* gives the sign, else ERR_ILLQTY. Changes A, B, X, ARG, FP_T1..FP_T4.
* ---------------------------------------------------------------------
FP_POW
        LDAA FAC_EXP
        BNE .y
        LDX #FP_ONE             ; x^0 = 1
        JMP FP_LDFAC
.y      LDX #POW_Y              ; (not a script: x^2 is the usual power)
        JSR FP_STFAC
        JSR FP_ARG2FAC
        LDAA FAC_SGN            ; bit 7: the sign of x, the result's for
        STAA FN_QUAD            ; an odd y (cleared for an even one)
        JSR FP_ABS
        LDX #POW_X
        JSR FP_STFAC            ; |x|
        LDAA FAC_EXP
        BNE .x
        LDAA POW_Y+1            ; 0^y: FAC = 0 for y > 0
        BMI .divzero
        RTS
.divzero
        JMP ERR_DIVZERO
.fraction
        LDAA FN_QUAD            ; a negative x needs a whole y
        BPL .logexp
        JMP ERR_ILLQTY
.x      LDX #POW_Y
        JSR FP_LDFAC
        LDAA FAC_EXP            ; a whole y? its parity
        CMPA #128+32
        BHI .even               ; no fraction bits; bit 0 is 0
        CMPA #129
        BLO .fraction           ; |y| < 1
        JSR WHOLE32
        TSTA
        BNE .fraction
        LDAA CNV_V2+1
        LSRA
        BCS .odd
.even   CLR FN_QUAD
.odd    LDAB #128+15            ; |y| < 32768; when negative, |y| < 16
        TST POW_Y+1             ; and 2^-8 <= |x| < 2^7, so that x^|y|
        BPL .limit              ; cannot overflow where 1/x^|y| is
        LDAA POW_X              ; only small
        SUBA #128-7
        CMPA #128+7-(128-7)
        BHI .logexp
        LDAB #128+4
.limit  CMPB FAC_EXP
        BLO .logexp
        JSR FP_ABS              ; |y| as a whole number, its bits below the
        JSR FP_TOINT            ; leading 1 moved to the top of D with a 1
        SEC                     ; put in after them
.top    ROLB
        ROLA
        BCC .top
        STD CNV_V0
        LDX #POW_X              ; |x|, the first product
        JSR FP_LDFAC
.bit    LDD CNV_V0
        ASLD
        BEQ .inverse            ; only the 1 put in is left
        JSR SQUARE
        BSR POW_EXACT
        BNE .logexp             ; a product was rounded: the precise way
        LDD CNV_V0
        ASLD
        STD CNV_V0
        BCC .bit
        LDX #POW_X              ; a 1: times |x|
        JSR MUL_BY
        BSR POW_EXACT
        BEQ .bit
.logexp LDX #POW_X              ; EXP(y LOG |x|), y LOG |x| as t + dt:
        JSR FP_LDFAC            ; the rounding of t alone would cost
        JSR LOG_SPLIT           ; |t| ulp; with the correction of s
        JSR FP_RUN
        FCB FS_SPLIT,POW_Y      ; t = y H, with its exact rest
        FCB FS_ST,FP_T1
        FCB FS_LD,FP_T3
        FCB FS_MUL,POW_Y
        FCB FS_ADD,MUL_LO       ; dt = y L + the rest
        FCB FS_ST,FP_T3
        FCB FS_LD,FP_T1
        FCB FS_END
        JSR EXP_SPLIT
.sign   LDAA FAC_EXP
        BEQ .done
        LDAA FN_QUAD
        STAA FAC_SGN
.done   RTS
.inverse
        LDAA POW_Y+1            ; y < 0: 1 / x^|y|
        BPL .sign
        JSR RECIPROCAL
        BRA .sign

* POW_EXACT: Z set when the last product may stand: it lost no bits to
* rounding, or y is a whole number from -2 to 3, whose two products at
* most leave x^y within 1.5 ulp (further roundings would add up beyond
* the precise way's). Changes A, X.
POW_EXACT
        LDAA FAC_EXT
        ORAA FAC_X1
        ORAA FAC_X2
        ORAA FAC_X3
        BEQ .done
        LDX POW_Y               ; y packed: $8100 1, $8180 -1, $8200 2,
        CPX #$82BF              ; $8240 3, $8280 -2, then $82C0 -3 and the
        BHI .done               ; larger ones
        CLRA
.done   RTS


* ---------------------------------------------------------------------
* FP_RND: FAC = RND(FAC). FAC > 0: the next number in [0, 1); 0: the last
* one again; < 0: the generator is seeded from FAC's bytes, then steps.
* The generator is s = s x 1664525 + 1013904223 (mod 2^32), whose period
* is 2^32; the number is s / 2^32. Changes A, B, X, FP_SCRATCH (the 8K
* BASIC's multiplication also ARG's mantissa).
* FP_RNDINIT: the seed of a cold start (the 8K BASIC's cold start sets it
* itself). Changes A, B, X.
* ---------------------------------------------------------------------
RND_SEED_HI EQU $5EED
RND_SEED_LO EQU $2718
        IF !BASIC8K
FP_RNDINIT
        LDX #RND_SEED_HI
        STX RND_SEED
        LDX #RND_SEED_LO
        STX RND_SEED+2
        RTS
        ENDIF

FP_RND
        LDAA FAC_EXP
        BEQ .value
        LDAB FAC_SGN
        BPL .step
        LDD FAC_M2              ; a seed from all the bits of FAC
        EORB FAC_EXP
        STD RND_SEED+2
        LDD FAC_M0
        EORA FAC_EXP
        STD RND_SEED
.step   LDX RND_SEED            ; s x a, a = $0019660D: the low half of
        STX MUL_A0              ; the 64-bit product (FAC_EXT..FAC_X3)
        LDX RND_SEED+2
        STX MUL_A2
        LDX #$0019
        STX MUL_F0
        LDX #$660D
        STX MUL_F0+2
        LDX #FAC_M0+3
        JSR MUL_MANTISSAS
        LDD FAC_X2              ; + c, c = $3C6EF35F
        ADDD #$F35F
        STD RND_SEED+2
        LDD FAC_EXT
        ADCB #$6E
        ADCA #$3C
        STD RND_SEED
.value  LDD RND_SEED
        STD FAC_M0
        LDD RND_SEED+2
        STD FAC_M2
        CLRA
        STAA FAC_EXT
        STAA FAC_SGN
        LDAA #128
        STAA FAC_EXP
        JMP FP_NORMALIZE

* ---------------------------------------------------------------------
* Constants: scripts name them, and the polynomials they evaluate, by
* their offset from FP_CONSTS (C_...), which must stay below $80.
* ---------------------------------------------------------------------
FP_CONSTS
MINUS_ONE   FCB $81                   ; -1: this byte, then four of 1/2's
FP_HALF     FCB $80,$00,$00,$00,$00
TWO_OVER_PI FCB $80,$22,$F9,$83,$6E
PIO2_1      FCB $81,$49,$0F,$00,$00   ; pi/2 in three parts: 16 bits,
PIO2_2      FCB $71,$5A,$A2,$00,$00   ; 16 bits,
PIO2_3      FCB $5F,$05,$A3,$08,$D3   ; and 32 more
SQRT3       FCB $81,$5D,$B3,$D7,$43
PI_6        FCB $80,$06,$0A,$91,$C1
PI_2        FCB $81,$49,$0F,$DA,$A2
TAN_PI_12   FCB $7F,$09,$30,$A2,$F5
LN2_1       FCB $80,$31,$72,$17,$00   ; ln 2 in two parts: 24 bits,
LN2_2       FCB $68,$77,$D1,$CF,$7A   ; and the rest
LOG2_E      FCB $81,$38,$AA,$3B,$29

* Polynomials fitted to each range (relative error below 0.1 ulp).
COS_POLY                        ; cos r = 1 + z P(z): z P(z) + 1
        FCB $6B,$91,$E2,$EE,$F8
        FCB $71,$50,$07,$4B,$96
        FCB $77,$B6,$0B,$59,$6B
        FCB $7C,$2A,$AA,$AA,$A2
        FCB $80,$80,$00,$00,$00
FP_ONE  FCB $81,$00,$00,$00,$00       ; (1, also a constant of its own)
        FCB 0
LOG_POLY                        ; ln m = 2s + s z P(z), z = s^2
        FCB $7E,$71,$D9,$A6,$70
        FCB $7F,$12,$19,$52,$47
        FCB $7F,$4C,$CD,$4E,$89
        FCB $80,$2A,$AA,$AA,$6D
        FCB 0
EXP_POLY                        ; e^r = 1 + r + r^2 P(r)
        FCB $71,$4F,$6D,$44,$13
        FCB $74,$50,$D4,$0D,$E4
        FCB $77,$36,$0C,$59,$A0
        FCB $7A,$08,$88,$41,$58
        FCB $7C,$2A,$AA,$AA,$03
        FCB $7E,$2A,$AA,$AA,$D0
        FCB $80,$00,$00,$00,$00
        FCB 0
SIN_POLY                        ; sin r = r + r z P(z), z = r^2
        FCB $6E,$36,$5B,$C5,$CA
        FCB $74,$D0,$07,$74,$96
        FCB $7A,$08,$88,$83,$A7
        FCB $7E,$AA,$AA,$AA,$A5
        FCB 0
ATN_POLY                        ; atn x = x + x z P(z), z = x^2
        FCB $7D,$9B,$ED,$9F,$EA
        FCB $7D,$61,$35,$77,$6E
        FCB $7E,$92,$3E,$32,$75
        FCB $7E,$4C,$CC,$9E,$4F
        FCB $7F,$AA,$AA,$AA,$86
        FCB 0

C_HALF      EQU FP_HALF-FP_CONSTS
C_MINUS_ONE EQU MINUS_ONE-FP_CONSTS
C_ONE       EQU FP_ONE-FP_CONSTS
        ASSERT C_ONE < $80, "1 must lie below FP_CONSTS+$80"
C_TWO_OVER_PI EQU TWO_OVER_PI-FP_CONSTS
C_PIO2_1    EQU PIO2_1-FP_CONSTS
C_PIO2_2    EQU PIO2_2-FP_CONSTS
C_PIO2_3    EQU PIO2_3-FP_CONSTS
C_SQRT3     EQU SQRT3-FP_CONSTS
C_LN2_1     EQU LN2_1-FP_CONSTS
C_LN2_2     EQU LN2_2-FP_CONSTS
C_LOG2_E    EQU LOG2_E-FP_CONSTS
C_LOG_POLY  EQU LOG_POLY-FP_CONSTS
C_EXP_POLY  EQU EXP_POLY-FP_CONSTS
        ASSERT C_EXP_POLY < $80, "EXP's polynomial must start below FP_CONSTS+$80"
