* 8K BASIC: the division of the floating-point package, one quotient bit
* at a time. It gives the same quotients as the 14K BASIC's division by
* digits (the first 40 bits of ARG / FAC, truncated), in fewer bytes and
* nearly three times the cycles; a quotient that ends early (as
* K/K or K/2 do, nothing left of the dividend after a byte) takes its
* zero bytes at once.

DV_R        EQU FP_SCRATCH      ; remainder, 5 bytes: 32 bits lined up
                                ; with the divisor, then the dividend
                                ; bits still to come
DV_D        EQU FP_SCRATCH+5    ; the divisor, 4 bytes (FAC takes the
                                ; quotient)
DV_T        EQU FP_SCRATCH+9    ; 2 bytes: the low half of remainder - divisor
DV_OUT      EQU FP_SCRATCH+11   ; 1 when a bit left the doubled remainder

* ---------------------------------------------------------------------
* FP_DIV: FAC = ARG / FAC, rounded; ERR_DIVZERO when FAC is 0.
* FP_DIVX: the same with ARG_EXT as 8 more dividend bits and the quotient
* left unrounded in 40 bits (FAC_M0..FAC_EXT), for the conversions.
* The quotient of two mantissas lies in [1/2, 2): when ARG's mantissa is
* below FAC's, the dividend is doubled and the exponent one less, so
* that the first bit found is always 1 and 40 bits make the mantissa and
* its rounding byte. The remainder stays below the divisor; doubled, a
* bit that leaves its 32 bits (into DV_OUT) makes it larger than the
* divisor for sure, though its 32 bits less the divisor borrow (the
* subtraction then takes that bit away too). The bits go into
* FAC_EXT behind a marker bit; when the marker comes out, the byte is
* done and FAC_M0..FAC_EXT move up one byte, until the first byte, whose
* top bit is 1, reaches FAC_M0. Keeps ARG. Changes A, B, X.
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
.go     LDD FAC_M2
        STD DV_D+2
        LDD FAC_M0
        STD DV_D
        LDD ARG_M2              ; the remainder is ARG; the carry tells
        STD DV_R+2              ; whether ARG's mantissa is the smaller
        SUBD DV_D+2             ; (loads and stores keep it)
        LDD ARG_M0
        STD DV_R
        SBCB DV_D+1
        SBCA DV_D
        LDAA ARG_EXT
        STAA DV_R+4
        LDD #0                  ; the quotient bytes empty, the marker in
        STD FAC_M0              ; FAC_EXT
        STD FAC_M2
        STAA DV_OUT
        INCB
        STAB FAC_EXT
        LDX #DV_R
        LDAB #256-129           ; 256 less the exponent bias
        BCC .bias
        INCB                    ; ARG below FAC: twice the dividend
.bias   PSHB
        BCC .bit
.shift  ASL 4,X                 ; the remainder one place left
        ROL 3,X
        ROL 2,X
        ROL 1,X
        ROL 0,X
        ROL DV_OUT
.bit    LDD DV_R+2              ; remainder - divisor
        SUBD DV_D+2
        STD DV_T
        LDD DV_R
        SBCB DV_D+1
        SBCA DV_D
        BCC .one
        LSR DV_OUT              ; a borrow: the bit is 0 unless a bit
        BCC .q                  ; left the remainder (DV_OUT 0 again)
.one    STD DV_R                ; the bit is 1: the remainder less the
        LDD DV_T                ; divisor
        STD DV_R+2
        SEC
.q      ROL FAC_EXT
        BCC .shift
.byte   LDAA FAC_M0             ; a byte done: the last one?
        BMI .done
        LDD FAC_M1
        STD FAC_M0
        LDD FAC_M3
        STD FAC_M2
        LDAA DV_R               ; nothing left of the dividend: the
        ORAA DV_R+1             ; quotient's other bits are 0, a byte
        ORAA DV_R+2             ; at a time
        ORAA DV_R+3
        ORAA DV_R+4
        BEQ .empty
        LDAA #1                 ; else the marker for the next byte
.empty  STAA FAC_EXT
        BNE .shift
        BRA .byte
.done   PULB                    ; exponent: ARG_EXP - FAC_EXP + bias,
        NEG FAC_EXP             ; as ARG_EXP + (256 - FAC_EXP) less
        JMP MUL_EXP_B           ; (256 - bias)
