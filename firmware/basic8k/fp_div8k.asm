* 8K BASIC: the division of the floating-point package, one quotient bit
* at a time. It gives the same quotients as the 14K BASIC's division by
* digits (the first 40 bits of ARG / FAC, truncated), in a third of the
* bytes and about four times the cycles.

DV_COUNT    EQU FP_SCRATCH      ; quotient bits still to find
DV_R        EQU FP_SCRATCH+1    ; remainder, 6 bytes: an overflow byte,
                                ; then 40 bits lined up with the divisor
DV_Q        EQU FP_SCRATCH+7    ; quotient, 5 bytes, built from the right
DV_T        EQU FAC_X1          ; remainder - divisor, 4 bytes

* ---------------------------------------------------------------------
* FP_DIV: FAC = ARG / FAC, rounded; ERR_DIVZERO when FAC is 0.
* FP_DIVX: the same with ARG_EXT as 8 more dividend bits and the quotient
* left unrounded in 40 bits (FAC_M0..FAC_EXT), for the conversions.
* The quotient of two mantissas lies in [1/2, 2): when ARG's mantissa is
* below FAC's, the dividend is doubled and the exponent one less, so
* that the first bit found is always 1 and 40 bits make the mantissa and
* its rounding byte. Keeps ARG. Changes A, B, X.
* ---------------------------------------------------------------------
FP_DIV
        CLR ARG_EXT
        BSR FP_DIVX
        JMP FP_ROUND

FP_DIVX
        LDAA FAC_EXP
        BNE .divisor
        JMP ERR_DIVZERO
.divisor
        LDAA ARG_EXP
        BNE .go
        JMP FP_ZERO
.go     CLR DV_R
        LDD ARG_M0
        STD DV_R+1
        LDD ARG_M2
        STD DV_R+3
        LDAA ARG_EXT
        STAA DV_R+5
        BSR .trial
        LDAB #129               ; exponent bias
        BCC .bias
        BSR .shift              ; ARG below FAC: twice the dividend
        DECB
.bias   PSHB
        LDAB #40
        STAB DV_COUNT
.bit    BSR .trial              ; carry clear: the bit is 1
        BCS .zero
        STAA DV_R
        LDX DV_T
        STX DV_R+1
        LDX DV_T+2
        STX DV_R+3
.zero   ROL DV_Q+4              ; the bit is the carry's complement
        ROL DV_Q+3
        ROL DV_Q+2
        ROL DV_Q+1
        ROL DV_Q
        BSR .shift
        DEC DV_COUNT
        BNE .bit
        LDD DV_Q                ; the bits went in inverted
        COMA
        COMB
        STD FAC_M0
        LDD DV_Q+2
        COMA
        COMB
        STD FAC_M2
        LDAA DV_Q+4
        COMA
        STAA FAC_EXT
        PULB                    ; exponent: ARG_EXP - FAC_EXP + bias
        CLRA
        ADDB ARG_EXP
        ADCA #0
        SUBB FAC_EXP
        SBCA #0
        BMI .under
        BNE .over
        TSTB
        BEQ .under
        STAB FAC_EXP
        LDAA FAC_SGN
        EORA ARG_SGN
        STAA FAC_SGN
        RTS
.under  JMP FP_ZERO
.over   JMP ERR_OVERFLOW

* .trial: DV_T and A = the remainder less the divisor (A its top byte);
* carry set when the divisor is the larger. Changes B.
.trial  LDD DV_R+3
        SUBD FAC_M2
        STD DV_T+2
        LDD DV_R+1
        SBCB FAC_M1
        SBCA FAC_M0
        STD DV_T
        LDAA DV_R
        SBCA #0
        RTS

* .shift: the remainder one place left. Keeps A and B.
.shift  ASL DV_R+5
        ROL DV_R+4
        ROL DV_R+3
        ROL DV_R+2
        ROL DV_R+1
        ROL DV_R
        RTS
