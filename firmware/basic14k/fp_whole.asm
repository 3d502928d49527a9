* Floating-point package: conversions between numbers and 16-bit whole
* numbers.

* ---------------------------------------------------------------------
* FP_FROMU: FAC = D taken as unsigned. FP_FROMD: FAC = D taken as signed.
* Changes A, B, X.
* ---------------------------------------------------------------------
FP_FROMU
        CLR FAC_SGN
        BRA FROM_MAGNITUDE
FP_FROMD
        STAA FAC_SGN
        TSTA
        BPL FROM_MAGNITUDE
        COMA
        COMB
        ADDD #1
*       falls into FROM_MAGNITUDE

* FROM_MAGNITUDE: FAC = D (unsigned), keeping FAC's sign.
FROM_MAGNITUDE
        LDX #0
        STX FAC_M2
        STX FAC_EXT
        STD FAC_M0
        BEQ .zero
        LDAB #128+16
        TSTA
        BNE .bits
        LDAA FAC_M1             ; high byte 0: a whole byte up
        STAA FAC_M0
        CLR FAC_M1
        LDAB #128+8
        TSTA
.bits   BMI .store
.bit    DECB
        ASL FAC_M1
        ROLA
        BPL .bit
        STAA FAC_M0
.store  STAB FAC_EXP
        RTS
.zero   JMP FP_ZERO

* ---------------------------------------------------------------------
* FP_TOINT: D = INT(FAC), which must lie in -32768..32767.
* FP_TOADDR: D = INT(FAC) in -32768..65535, a negative n giving 65536+n.
* Otherwise both leave by ERR_ILLQTY. FAC becomes INT(FAC).
* Changes A, B, X.
* ---------------------------------------------------------------------
FP_TOINT
        BSR TO_WHOLE
        BEQ .done
        STD CNV_V0
        LDAA FAC_SGN
        BMI TO_NEGATIVE
        LDAA CNV_V0
        BMI TO_ILLEGAL
        LDD CNV_V0
.done   RTS

FP_TOADDR
        BSR TO_WHOLE
        BEQ .done
        STD CNV_V0
        LDAA FAC_SGN
        BMI TO_NEGATIVE
        LDD CNV_V0
.done   RTS

* TO_NEGATIVE: D = -(CNV_V0), which must be 1..32768.
TO_NEGATIVE
        LDD CNV_V0
        SUBD #1
        BMI TO_ILLEGAL
        COMA
        COMB
        RTS
TO_ILLEGAL
        JMP ERR_ILLQTY

* TO_WHOLE: FAC = INT(FAC); D = its magnitude, which must be below 65536
* (else ERR_ILLQTY); flags of D = 0.
TO_WHOLE
        JSR FP_INT
        LDAB FAC_EXP
        BEQ .zero
        CMPB #128+16
        BHI TO_ILLEGAL
        LDAB #128+16
        SUBB FAC_EXP            ; B = places to shift right
        CMPB #8
        BLO .bits
        SUBB #8
        LDX #0
        ABX
        LDAB FAC_M0
        CLRA
        BRA .shift
.bits   LDX #0
        ABX
        LDD FAC_M0
.shift  CPX #0
        BEQ .done
.bit    LSRD
        DEX
        BNE .bit
.done   SUBD #0
        RTS
.zero   CLRA
        RTS
