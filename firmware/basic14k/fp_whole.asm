* Floating-point package: whole numbers: conversions between numbers and
* 16-bit whole numbers, INT, and the whole part of a number in 32 bits.

* ---------------------------------------------------------------------
* FP_FROMU: FAC = D taken as unsigned. FP_FROMD: FAC = D taken as signed.
* Changes A, B, X.
* ---------------------------------------------------------------------
FP_FROMU
        CLR FAC_SGN
        BRA FROM_MAGNITUDE
FP_FROMD
        STAA FAC_SGN            ; (the flags of A)
        BPL FROM_MAGNITUDE
        NEGA                    ; D = -D
        NEGB
        SBCA #0
*       falls into FROM_MAGNITUDE

* FROM_MAGNITUDE: FAC = D (unsigned), keeping FAC's sign. (The 8K BASIC
* normalises it as INT does a 32-bit whole number, in fewer bytes and
* more cycles.)
FROM_MAGNITUDE
        IF BASIC8K
        STD FAC_M2
        LDX #0
        STX FAC_M0
        BRA WHOLE_TO_FAC
        ELSE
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
        ENDIF

* ---------------------------------------------------------------------
* FP_TOINT: D = INT(FAC), which must lie in -32768..32767.
* FP_TOADDR: D = INT(FAC) in -32768..65535, a negative n giving 65536+n.
* Otherwise both leave by ERR_ILLQTY. FAC becomes INT(FAC).
* Changes A, B, X.
* ---------------------------------------------------------------------
FP_TOINT
        BSR FP_TOADDR
        TST FAC_SGN             ; a negative one is in range already
        BMI .done
        TSTA                    ; a positive one must be below 32768
        BMI TO_ILLEGAL
.done   RTS

FP_TOADDR
        BSR TO_WHOLE
        BEQ .done
        TST FAC_SGN
        BPL .done
        NEGA                    ; a negative one: 65536 - D, which must
        NEGB                    ; be 32768 or more (D 1..32768)
        SBCA #0
        BPL TO_ILLEGAL
.done   RTS

TO_ILLEGAL
        JMP ERR_ILLQTY

* TO_WHOLE: FAC = INT(FAC); D = its magnitude, which must be below 65536
* (else ERR_ILLQTY); flags of D = 0. (The 8K BASIC takes INT first and
* the magnitude of the whole number after, in fewer bytes and more
* cycles; that of 0 too, whose mantissa WHOLE32 shifts out entirely.)
TO_WHOLE
        IF BASIC8K
        BSR FP_INT
        LDAB FAC_EXP
        CMPB #128+16
        BHI TO_ILLEGAL
        BSR WHOLE32
        LDD CNV_V2
        RTS
        ELSE
        LDAB FAC_EXP
        BEQ .zero
        CMPB #128+16
        BHI TO_ILLEGAL
        CMPB #128
        BLS .below              ; |x| < 1
        BSR WHOLE32             ; the whole part, A = its fraction bits
        TSTA
        BEQ .whole
        TST FAC_SGN             ; a negative number with a fraction: one
        BPL .whole              ; more in magnitude
        LDD CNV_V2
        ADDD #1
        BCS TO_ILLEGAL
        BRA .magnitude
.whole  LDD CNV_V2
        BRA .magnitude
.below  LDD #1                  ; -1 < x < 0: INT -1; 0 <= x < 1: INT 0
        TST FAC_SGN
        BMI .magnitude
.zero   CLRA
        CLRB
.magnitude
        PSHB                    ; FAC = INT(FAC), from its magnitude
        PSHA
        JSR FROM_MAGNITUDE
        PULA
        PULB
        SUBD #0
        RTS
        ENDIF

* ---------------------------------------------------------------------
* FP_INT: FAC = the largest whole number not above FAC: the whole part
* of |FAC| (WHOLE32), one more for a negative number with a fraction,
* normalised again. Changes A, B, X.
* ---------------------------------------------------------------------
FP_INT
        LDAB FAC_EXP
        BEQ .done               ; 0
        CMPB #128+32
        BHS .done               ; no fraction bits
        BSR WHOLE32             ; (|FAC| < 1: 0 and a fraction)
        TSTA
        BNE .fraction
.done   RTS                     ; whole already
.fraction
        LDAA FAC_SGN            ; the whole part into FAC, one more when
        ASLA                    ; negative: the sign bit carried in
        LDD CNV_V2
        ADCB #0
        ADCA #0
        STD FAC_M2
        LDD CNV_V0
        ADCB #0
        ADCA #0
        STD FAC_M0
*       falls into WHOLE_TO_FAC

* WHOLE_TO_FAC: FAC = the 32-bit whole number in FAC_M0..FAC_M3, keeping
* FAC's sign. Changes A, B, X.
WHOLE_TO_FAC
        CLR FAC_EXT
        LDAA #128+32
        STAA FAC_EXP
        JMP FP_NORM40

* ---------------------------------------------------------------------
* WHOLE32: CNV_V0..CNV_V2+1 = the whole part of |FAC| for an exponent of
* 0..160 (0 below 129); A = 0 when the mantissa's bits below the whole
* part are all 0, else not 0.
* Changes B, X.
* ---------------------------------------------------------------------
WHOLE32
        LDX FAC_M0
        STX CNV_V0
        LDX FAC_M2
        STX CNV_V2
        CLRA                    ; A: the OR of the bits shifted out
        LDAB #128+32
        SUBB FAC_EXP            ; places to shift right
.bytes  CMPB #8
        BLO .bits
        ORAA CNV_V2+1           ; a byte right
        LDX CNV_V0+1
        STX CNV_V2
        LDX CNV_V0-1            ; (CNV_V0 into CNV_V0+1)
        STX CNV_V0
        CLR CNV_V0
        SUBB #8
        BRA .bytes
.bit    LSR CNV_V0              ; a bit right
        ROR CNV_V0+1
        ROR CNV_V2
        ROR CNV_V2+1
        BCC .bits
        ORAA #1
.bits   DECB
        BPL .bit
        RTS
