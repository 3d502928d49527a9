* Floating-point package: arithmetic (+ - * /), loading and storing, comparison.
*
* Numbers are 5 bytes in memory: the exponent (excess 128, 0 for the
* number 0), then the 32-bit mantissa, most significant byte first, whose
* top bit (always 1) holds the sign instead. FAC and ARG hold them
* unpacked in the direct page (fp_vars.inc). + - * / use the full 32-bit
* mantissas and round the exact result to nearest, halfway cases away
* from zero; a result too small for the exponent becomes 0, one too large
* leaves through ERR_OVERFLOW.


* ---------------------------------------------------------------------
* FP_LDFAC: FAC = the number at X. Keeps X. Changes A, B.
* (The loads and FP_STFAC move the exponent with the first mantissa
* byte, and the next two, as words.)
* ---------------------------------------------------------------------
        ASSERT FAC_M0 == FAC_EXP+1 && FAC_M2 == FAC_M1+1
        ASSERT ARG_M0 == ARG_EXP+1 && ARG_M2 == ARG_M1+1
FP_LDFAC
        LDD 0,X
        STAB FAC_SGN
        ORAB #$80
        STD FAC_EXP             ; and FAC_M0
        LDD 2,X
        STD FAC_M1              ; and FAC_M2
        LDAA 4,X
        STAA FAC_M3
        RTS

* ---------------------------------------------------------------------
* FP_LDARG: ARG = the number at X. Keeps X. Changes A, B.
* ---------------------------------------------------------------------
FP_LDARG
        LDD 0,X
        STAB ARG_SGN
        ORAB #$80
        STD ARG_EXP             ; and ARG_M0
        LDD 2,X
        STD ARG_M1              ; and ARG_M2
        LDAA 4,X
        STAA ARG_M3
        RTS

* ---------------------------------------------------------------------
* FP_STFAC: the number at X = FAC (FAC is always rounded). 0 is stored
* as five zero bytes (its mantissa in FAC made 0 too). Keeps X and the
* number in FAC. Changes A, B.
* ---------------------------------------------------------------------
FP_STFAC
        LDAB FAC_SGN
        ORAB #$7F               ; $FF when negative, $7F when positive
        ANDB FAC_M0
        LDAA FAC_EXP
        BNE .store
        CLRB
        STD FAC_M1
        STAA FAC_M3
.store  STD 0,X
        LDD FAC_M1
        STD 2,X
        LDAA FAC_M3
        STAA 4,X
        RTS

* ---------------------------------------------------------------------
* FP_FAC2ARG: ARG = FAC, ARG_EXT = 0. Keeps FAC. Changes A, B, X. (The
* 8K BASIC stores FAC in FP_SCRATCH and loads ARG from there, leaving
* ARG_EXT as it was: fewer bytes, more cycles; only FP_DIVX reads
* ARG_EXT, and its callers set it.)
* ---------------------------------------------------------------------
        ASSERT ARG_SGN == ARG_EXT+1
FP_FAC2ARG
        IF BASIC8K
        LDX #FP_SCRATCH
        BSR FP_STFAC
        BRA FP_LDARG
        ELSE
        LDAA FAC_EXP
        STAA ARG_EXP
        LDX FAC_M0
        STX ARG_M0
        LDX FAC_M2
        STX ARG_M2
        CLRA                    ; ARG_EXT = 0
        LDAB FAC_SGN
        STD ARG_EXT             ; and ARG_SGN
        RTS
        ENDIF

* ---------------------------------------------------------------------
* FP_ARG2FAC: FAC = ARG. Keeps ARG. Changes A, X.
* ---------------------------------------------------------------------
FP_ARG2FAC
        LDAA ARG_EXP
        STAA FAC_EXP
        LDX ARG_M0
        STX FAC_M0
        LDX ARG_M2
        STX FAC_M2
        LDAA ARG_SGN
        STAA FAC_SGN
FP_RETURN
        RTS

* ---------------------------------------------------------------------
* FP_SUB: FAC = ARG - FAC. FP_ADD: FAC = ARG + FAC.
* The operand with the smaller exponent is copied into a window with four
* zero bytes above it, shifted right by the bits of the difference, then
* taken at a byte offset; the bytes that fall off it are folded into the
* lowest bit of its rounding byte, which rounds a difference correctly.
* ARG is kept. Changes A, B, X.
* ---------------------------------------------------------------------
FP_SUB
        COM FAC_SGN             ; FAC = -FAC
FP_ADD
        LDAB ARG_EXP
        BEQ FP_RETURN           ; x + 0 = x
        LDAA FAC_SGN
        EORA ARG_SGN
        STAA ADD_SIGNS
        LDAA FAC_EXP
        BEQ FP_ARG2FAC          ; 0 + y = y
        SBA                     ; A = FAC_EXP - ARG_EXP
        BCS .arg_larger
        LDX ARG_M0              ; FAC is the larger: align ARG
        STX ADD_M0
        LDX ARG_M2
        STX ADD_M2
        BRA .align
.arg_larger
        NEGA
        LDX FAC_M0              ; align FAC, and ARG becomes the base
        STX ADD_M0
        LDX FAC_M2
        STX ADD_M2
        IF BASIC8K
        PSHA                    ; (fewer bytes, more cycles)
        BSR FP_ARG2FAC
        PULA
        ELSE
        LDX ARG_M0
        STX FAC_M0
        LDX ARG_M2
        STX FAC_M2
        STAB FAC_EXP
        LDAB ARG_SGN
        STAB FAC_SGN
        ENDIF
.align  CMPA #34                ; the smaller is below a quarter ulp:
        BHS FP_RETURN           ; the larger is the rounded result
        CLRB
        STAB ADD_EXT
        IF BASIC8K
        LDX #ADD_M0             ; (the 8K BASIC shifts it in place: fewer
        ENDIF                   ; bytes, and fewer cycles for one or two
        TAB                     ; bits, more for three or more)
        ANDB #7                 ; B = bits to shift
        BEQ .bytes
        IF BASIC8K
.bit    LSR 0,X
        ROR 1,X
        ROR 2,X
        ROR 3,X
        ROR 4,X                 ; (ADD_EXT)
        DECB
        BNE .bit
        ELSE
        PSHA
        LDX #0
        ABX                     ; X = bits to shift
        LDD ADD_M0
.bit    LSRD
        ROR ADD_M2
        ROR ADD_M2+1
        ROR ADD_EXT
        DEX
        BNE .bit
        STD ADD_M0
        PULA
        ENDIF
.bytes
        IF !BASIC8K
        LDX #ADD_M0
        ENDIF
        LSRA
        LSRA
        LSRA                    ; A = whole bytes to drop
        BEQ .sum
        LDX #0
        STX ADD_Z0
        STX ADD_Z0+2
        TAB
        LDX #ADD_M0-1           ; one byte
        LDAA ADD_EXT
.more   DECB
        BEQ .sticky
        DEX                     ; one more: the byte that falls off the
        ORAA 5,X                ; window's end
        BRA .more
.sticky TSTA
        BEQ .sum
        LDAA 4,X
        ORAA #1
        STAA 4,X
.sum    LDAA ADD_SIGNS          ; X = the aligned mantissa, 5 bytes
        BPL .same
        CLRA
        SUBA 4,X
        STAA FAC_EXT
        LDD FAC_M2
        SBCB 3,X
        SBCA 2,X
        STD FAC_M2
        LDD FAC_M0
        SBCB 1,X
        SBCA 0,X
        STD FAC_M0
        BCS .negate             ; equal exponents, FAC's mantissa smaller
        BMI FP_ROUND
        BRA FP_NORMALIZE
        IF BASIC8K
.negate LDD FAC_M2              ; FAC's mantissa again, then ARG taken
        ADDD ARG_M2             ; as the base (fewer bytes, more cycles)
        STD FAC_M2
        LDD FAC_M0
        ADCB ARG_M1
        ADCA ARG_M0
        STD FAC_M0
        CLRA                    ; (no places to align)
        BRA .arg_larger
        ELSE
.negate LDD #0                  ; (the rounding byte is 0 here)
        SUBD FAC_M2
        STD FAC_M2
        LDD #0                  ; (keeps the borrow)
        SBCB FAC_M1
        SBCA FAC_M0
        STD FAC_M0
        COM FAC_SGN             ; FAC = -FAC
        BRA FP_NORMALIZE
        ENDIF
.same   LDAA 4,X
        STAA FAC_EXT
        LDD FAC_M2
        ADDD 2,X
        STD FAC_M2
        LDD FAC_M0
        ADCB 1,X
        ADCA 0,X
        STD FAC_M0
        BCC FP_ROUND
        LDX #FAC_EXP            ; carry out: one place right
        ROR 1,X                 ; (FAC_M0)
        ROR 2,X
        ROR 3,X
        ROR 4,X
        ROR 5,X                 ; (FAC_EXT)
        INC 0,X
        BEQ FP_OVERFLOW
*       falls into FP_ROUND

* ---------------------------------------------------------------------
* FP_ROUND: rounds FAC's mantissa to 32 bits by its rounding byte, a half
* away from zero; a carry out of the mantissa raises the exponent
* (ERR_OVERFLOW past the largest). Changes A, X.
* FP_OVERFLOW: ERR_OVERFLOW, for the branches of the package.
* ---------------------------------------------------------------------
FP_ROUND
        LDAA FAC_EXT
        BPL .done
        LDX #FAC_M3+1
.up     DEX                     ; one more in the last place, the carry
        INC 0,X                 ; taken up as far as it goes
        BNE .done
        CPX #FAC_M0
        BNE .up
        LDAA #$80               ; 1.0000 becomes 0.1000 one exponent up
        STAA FAC_M0
        INC FAC_EXP
        BEQ FP_OVERFLOW
.done   RTS
FP_OVERFLOW
        JMP ERR_OVERFLOW

* ---------------------------------------------------------------------
* FP_NORMALIZE: FP_NORM40, then FP_ROUND. Changes A, B, X.
* FP_NORM40: shifts FAC's mantissa and rounding byte (40 bits) left until
* the top bit is set, lowering the exponent. A zero mantissa or an
* exponent that falls to 0 gives FAC = 0. (The 8K BASIC finds a zero
* mantissa only as the exponent runs down, a byte at a time: fewer bytes,
* more cycles for a result of 0.) Changes A, B, X.
* ---------------------------------------------------------------------
FP_NORMALIZE
        BSR FP_NORM40
        BRA FP_ROUND

FP_NORM40
        LDAB FAC_EXP
        IF BASIC8K
        BRA .first
        ELSE
        LDAA FAC_M0
        BNE .bits
        LDAA FAC_M1
        ORAA FAC_M2
        ORAA FAC_M3
        ORAA FAC_EXT
        BEQ FP_ZERO
        ENDIF
.byte   SUBB #8
        BLS FP_ZERO
        LDX FAC_M1
        STX FAC_M0
        LDX FAC_M3
        STX FAC_M2
        CLR FAC_EXT
.first  LDAA FAC_M0
        BEQ .byte
.bits   BMI .store              ; (the flags of the load of FAC_M0)
        LDX #FAC_M0
.bit    DECB
        BEQ FP_ZERO
        ASL 4,X                 ; (FAC_EXT)
        ROL 3,X
        ROL 2,X
        ROL 1,X
        ROLA                    ; (FAC_M0)
        BPL .bit
        STAA FAC_M0
.store  STAB FAC_EXP
        RTS

* ---------------------------------------------------------------------
* FP_MUL: FAC = ARG x FAC, rounded. FP_MULX: the same with FAC's rounding
* byte taken as 8 more multiplier bits and the product left unrounded
* (40 bits in FAC_M0..FAC_EXT), for the conversions.
* The multiplier is taken one byte (one row) at a time from its least
* significant end; each row adds multiplicand x byte into the product
* (FAC_M0..FAC_X4) with the four 8x8 products added as 16-bit words.
* Zero multiplier bytes cost nothing, so FP_MUL picks as multiplier the
* operand whose low byte is 0 when only one has one. (The 8K BASIC's
* FP_MUL is FP_MULX with a 0 rounding byte, whose row costs nothing and
* leaves the same product, then rounded: fewer bytes.) Keeps ARG.
* Changes A, B, X.
* ---------------------------------------------------------------------
FP_MUL
        IF BASIC8K
        CLR FAC_EXT
        BSR FP_MULX
        BRA FP_ROUND
        ELSE
        LDAA FAC_EXP
        BEQ FP_ZERO             ; 0 x y
        LDAB ARG_EXP
        BEQ FP_ZERO             ; x x 0
        LDAA FAC_M3
        BEQ .fac_multiplier
        LDAA ARG_M3
        BNE .fac_multiplier
        LDX ARG_M0              ; ARG has the spare low byte
        STX MUL_F0
        LDX ARG_M2
        STX MUL_F0+2
        LDX FAC_M0
        STX MUL_A0
        LDX FAC_M2
        STX MUL_A2
        BRA .product
.fac_multiplier
        LDX FAC_M0
        STX MUL_F0
        LDX FAC_M2
        STX MUL_F0+2
        LDX ARG_M0
        STX MUL_A0
        LDX ARG_M2
        STX MUL_A2
.product
        LDX #FAC_M0+3           ; four rows
        BSR MUL_MANTISSAS
        BSR MUL_EXPONENT
        JMP FP_ROUND
        ENDIF

* ---------------------------------------------------------------------
* FP_ZERO: FAC = 0 (its rounding byte too). Changes A. (Placed where
* the normalisation and the product reach it by branches.)
* ---------------------------------------------------------------------
FP_ZERO
        CLRA
        STAA FAC_EXP
        STAA FAC_EXT
        STAA FAC_SGN
        RTS

* FP_MULX (with FP_MUL above)
FP_MULX
        LDAA FAC_EXP
        BEQ FP_ZERO
        LDAB ARG_EXP
        BEQ FP_ZERO
        LDX FAC_M0
        STX MUL_F0
        LDX FAC_M2
        STX MUL_F0+2
        LDAA FAC_EXT
        STAA MUL_F4
        IF !BASIC8K             ; (the 8K BASIC's MUL_A is ARG's mantissa)
        LDX ARG_M0
        STX MUL_A0
        LDX ARG_M2
        STX MUL_A2
        ENDIF
        LDX #FAC_M0+4           ; five rows
        BSR MUL_MANTISSAS
        BRA MUL_EXPONENT

* ---------------------------------------------------------------------
* MUL_EXPONENT: normalises the product of MUL_MANTISSAS (at most one
* place), sets FAC's exponent to ARG_EXP + FAC_EXP - 128 and its sign.
* Takes X = FAC_M0-1, as MUL_MANTISSAS leaves it. Underflow gives
* FAC = 0; overflow leaves by ERR_OVERFLOW. Changes A, B, X.
* ---------------------------------------------------------------------
MUL_EXPONENT
        LDAB #128
        LDAA FAC_M0
        BMI MUL_EXP_B
        ASL 6,X                 ; (FAC_X1)
        ROL 5,X                 ; (FAC_EXT)
        ROL 4,X
        ROL 3,X
        ROL 2,X
        ROL 1,X                 ; (FAC_M0)
        INCB
*       falls into MUL_EXP_B

* MUL_EXP_B: FAC's exponent = ARG_EXP + FAC_EXP - B and its sign, for a
* product normalised with B = 128 (or 129 after one place left), and for
* the 8K BASIC's quotient (FAC_EXP negated, B = 256 less the bias).
MUL_EXP_B
        LDAA ARG_EXP
        ADDA FAC_EXP
        BCC .low
        SBA                     ; the sum passed 255: the result fits
        BCS EXP_SIGN            ; only if it is below B
        JMP ERR_OVERFLOW
.low    SBA
        BLS FP_ZERO             ; below the smallest
*       falls into EXP_SIGN

* EXP_SIGN: FAC_EXP = A, and FAC's sign that of ARG x FAC (or ARG / FAC).
* Changes A.
EXP_SIGN
        STAA FAC_EXP
        LDAA FAC_SGN
        EORA ARG_SGN
        STAA FAC_SGN
        RTS

* ---------------------------------------------------------------------
* MUL_MANTISSAS: FAC_M0..FAC_X4 = MUL_A (4 bytes) x MUL_F (5 bytes, or
* 4 bytes and FAC_X4 left alone), from the row X = FAC_M0+4 (or +3) up;
* X = FAC_M0-1 at the end.
* (The 8K BASIC adds each of a row's four products by one routine, in
* fewer bytes and more cycles.) Changes A, B, X.
* ---------------------------------------------------------------------
MUL_MANTISSAS
        LDD #0
        STD FAC_M0
        STD FAC_M2
        STD FAC_EXT
        STD FAC_X2
        STAA FAC_X4
        IF BASIC8K
.row    LDAB MUL_F0-FAC_M0,X
        BEQ .next
        STAB MUL_BYTE
        PSHX
        LDAA MUL_A0             ; MUL_A(k) x the byte into bytes k, k+1
        BSR .add                ; of the row
        INX
        LDAA MUL_A1
        BSR .add
        INX
        LDAA MUL_A2
        BSR .add
        INX
        LDAA MUL_A3
        BSR .add
        PULX
.next   DEX
        CPX #FAC_M0-1
        BNE .row
        RTS
.add    LDAB MUL_BYTE           ; A x the byte added at X, the carry
        MUL                     ; taken up as far as it goes
        PSHX
        ADDD 0,X
        STD 0,X
        BCC .added
.carry  DEX
        INC 0,X
        BEQ .carry
.added  PULX
        RTS
        ELSE
.row    LDAB MUL_F0-FAC_M0,X
        BEQ .next
        STAB MUL_BYTE
        LDAA MUL_A3
        MUL
        ADDD 3,X
        STD 3,X
        BCC .c3
        INC 2,X
        BNE .c3
        INC 1,X
        BNE .c3
        INC 0,X
.c3     LDAA MUL_A2
        LDAB MUL_BYTE
        MUL
        ADDD 2,X
        STD 2,X
        BCC .c2
        INC 1,X
        BNE .c2
        INC 0,X
.c2     LDAA MUL_A1
        LDAB MUL_BYTE
        MUL
        ADDD 1,X
        STD 1,X
        BCC .c1
        INC 0,X
.c1     LDAA MUL_A0
        LDAB MUL_BYTE
        MUL
        ADDD 0,X
        STD 0,X
.next   DEX
        CPX #FAC_M0-1
        BNE .row
        RTS
        ENDIF


* ---------------------------------------------------------------------
* MUL_SPLIT: FAC = [X] x FAC cut to 32 bits (not rounded), and MUL_LO
* (packed) = the exact rest [X] x FAC - FAC, the low half of the product
* (of FAC's sign, below FAC's last bit); MUL_HI is scratch. For the power
* function. Changes A, B, X, ARG (= [X]).
* ---------------------------------------------------------------------
MUL_SPLIT
        JSR FP_LDARG
        LDAA FAC_EXP
        BEQ .zero
        LDAA ARG_EXP
        BNE .both
.zero   JSR FP_ZERO             ; 0, and no rest
        LDX #MUL_LO
        JMP FP_STFAC
.both   LDX FAC_M0
        STX MUL_F0
        LDX FAC_M2
        STX MUL_F0+2
        LDX ARG_M0
        STX MUL_A0
        LDX ARG_M2
        STX MUL_A2
        LDX #FAC_M0+3
        BSR MUL_MANTISSAS
        LDAB #128
        LDAA FAC_M0
        BMI .exp
        LDAA #8                 ; all 64 bits one place left, from FAC_X3
        LDX #FAC_X3             ; up (DEX and DECA keep the carry)
        CLC
.shift  ROL 0,X
        DEX
        DECA
        BNE .shift
        INCB
.exp    JSR MUL_EXP_B
        LDAA FAC_EXP
        BEQ .zero
        LDX #MUL_HI             ; the high half
        JSR FP_STFAC
        LDD FAC_EXT             ; the low half, 32 places below
        STD FAC_M0
        LDD FAC_X2
        STD FAC_M2
        CLR FAC_EXT
        LDAA FAC_EXP
        SUBA #32
        BHI .lo_exp
        CLRA                    ; below the smallest number: 0
.lo_exp STAA FAC_EXP
        BEQ .lo
        JSR FP_NORM40
.lo     LDX #MUL_LO
        JSR FP_STFAC
        LDX #MUL_HI
        JMP FP_LDFAC


        IF !BASIC8K
* ---------------------------------------------------------------------
* FP_DIV: FAC = ARG / FAC, rounded; ERR_DIVZERO when FAC is 0.
* FP_DIVX: the same with ARG_EXT as 8 more dividend bits and the quotient
* left unrounded in 40 bits (FAC_M0..FAC_EXT), for the conversions.
* Long division in base 256. The remainder slides through a window one
* byte per digit; each digit is estimated from the remainder's top two
* bytes and the divisor's top byte (never too small, at most 2 too
* large), its multiple of the divisor is subtracted, and the divisor is
* added back while the remainder is negative. Keeps ARG. Changes A, B, X.
* ---------------------------------------------------------------------
FP_DIV
        CLR ARG_EXT
        LDAB #4
        BSR DIV_CORE
        JMP FP_ROUND

FP_DIVX
        LDAB #5
*       falls into DIV_CORE

* DIV_CORE: B = quotient digits to compute (4 or 5).
DIV_CORE
        LDAA FAC_EXP
        BNE .divisor
        JMP ERR_DIVZERO
.divisor
        LDAA ARG_EXP
        BNE .go
        JMP FP_ZERO
.go     LDX #DIV_W0-1
        ABX
        STX DIV_END             ; window position of the last digit
        LDX #0                  ; the window past the dividend is 0
        STX DIV_W5
        STX DIV_W7
        LDD ARG_M2              ; first remainder: ARG - FAC, or else
        SUBD FAC_M2             ; 2 ARG - FAC with the exponent one less
        STD DIV_W0+2
        LDD ARG_M0
        SBCB FAC_M1
        SBCA FAC_M0
        STD DIV_W0
        LDAB #129
        LDAA ARG_EXT
        BCC .first
        ASLA                    ; the extension's top bit carries in
        LDD DIV_W0+2
        ADCB ARG_M3
        ADCA ARG_M2
        STD DIV_W0+2
        LDD DIV_W0
        ADCB ARG_M1
        ADCA ARG_M0
        STD DIV_W0
        LDAA ARG_EXT
        ASLA
        LDAB #128
.first  STAA DIV_W4
        PSHB                    ; exponent bias, 128 or 129
        LDX #DIV_W0
.digit  LDAA 0,X                ; estimate: top two bytes / divisor's top
        CMPA FAC_M0
        BHS .full
        LDAB 1,X
        ASLB
        ROLA
        BCS .s1
        CMPA FAC_M0
        BLO .n1
.s1     SUBA FAC_M0
        INCB
.n1     ASLB
        ROLA
        BCS .s2
        CMPA FAC_M0
        BLO .n2
.s2     SUBA FAC_M0
        INCB
.n2     ASLB
        ROLA
        BCS .s3
        CMPA FAC_M0
        BLO .n3
.s3     SUBA FAC_M0
        INCB
.n3     ASLB
        ROLA
        BCS .s4
        CMPA FAC_M0
        BLO .n4
.s4     SUBA FAC_M0
        INCB
.n4     ASLB
        ROLA
        BCS .s5
        CMPA FAC_M0
        BLO .n5
.s5     SUBA FAC_M0
        INCB
.n5     ASLB
        ROLA
        BCS .s6
        CMPA FAC_M0
        BLO .n6
.s6     SUBA FAC_M0
        INCB
.n6     ASLB
        ROLA
        BCS .s7
        CMPA FAC_M0
        BLO .n7
.s7     SUBA FAC_M0
        INCB
.n7     ASLB
        ROLA
        BCS .s8
        CMPA FAC_M0
        BLO .estimate
.s8     INCB
        BRA .estimate
.full   LDAB #$FF
.estimate
        STAB DIV_QHAT           ; digit x divisor into DIV_P0..DIV_P4
        LDAA FAC_M3
        MUL
        STD DIV_P3
        LDAA FAC_M2
        LDAB DIV_QHAT
        MUL
        ADDB DIV_P3
        ADCA #0
        STD DIV_P2
        LDAA FAC_M1
        LDAB DIV_QHAT
        MUL
        ADDB DIV_P2
        ADCA #0
        STD DIV_P1
        LDAA FAC_M0
        LDAB DIV_QHAT
        MUL
        ADDB DIV_P1
        ADCA #0
        STD DIV_P0
        LDD 3,X                 ; remainder - digit x divisor
        SUBD DIV_P3
        STD 3,X
        LDD 1,X
        SBCB DIV_P2
        SBCA DIV_P1
        STD 1,X
        LDAA 0,X
        SBCA DIV_P0
        STAA 0,X
        BEQ .keep
.back   DEC DIV_QHAT            ; negative: the digit was too large
        LDD 3,X
        ADDD FAC_M2
        STD 3,X
        LDD 1,X
        ADCB FAC_M1
        ADCA FAC_M0
        STD 1,X
        LDAA 0,X
        ADCA #0
        STAA 0,X
        BNE .back
.keep   LDAB DIV_QHAT
        STAB 0,X                ; the digit takes the byte left free
        CPX DIV_END
        BEQ .mantissa
        INX
        JMP .digit
.mantissa
        CLRB                    ; quotient 1.q1 q2 q3 q4 [q5], one place
        CPX #DIV_W4             ; right: the mantissa and rounding byte
        BNE .four
        LDAB DIV_W4
.four   STAB FAC_EXT
        LDD DIV_W0
        STD FAC_M0
        LDD DIV_W0+2
        STD FAC_M2
        SEC
        ROR FAC_M0
        ROR FAC_M1
        ROR FAC_M2
        ROR FAC_M3
        ROR FAC_EXT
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
        TBA
        JMP EXP_SIGN
.under  JMP FP_ZERO
.over   JMP ERR_OVERFLOW

        ENDIF

* ---------------------------------------------------------------------
* FP_CMP: compares ARG with FAC. A = 0 when equal, 1 when ARG > FAC,
* $FF when ARG < FAC, with the flags of TSTA. Changes B.
* ---------------------------------------------------------------------
FP_CMP
        LDAA ARG_EXP
        BEQ .arg_zero
        LDAB ARG_SGN
        EORB FAC_SGN
        BMI .arg_sign           ; signs differ: the sign of ARG
        CMPA FAC_EXP            ; (A = ARG_EXP; x against 0 is larger
                                ; in magnitude: the sign of x)
        BNE .magnitude
        LDD ARG_M0
        SUBD FAC_M0
        BNE .magnitude
        LDD ARG_M2
        SUBD FAC_M2
        BEQ .equal
.magnitude
        LDAA #1                 ; C set: |ARG| < |FAC|
        BCC .signed
        NEGA
.signed LDAB ARG_SGN            ; both negative: the other way round
        BPL .done
        NEGA
.done   TSTA
        RTS
.arg_sign
        LDAA #1                 ; the sign of x
        BRA .signed
.arg_zero
        BSR FP_SIGN             ; 0 against y: the opposite sign of y
        NEGA                    ; (NEG of 0, 1 or $FF leaves V clear)
        RTS
.equal  CLRA
        RTS

* ---------------------------------------------------------------------
* FP_SIGN: A = 0 when FAC is 0, 1 when positive, $FF when negative, with
* the flags of TSTA. Changes nothing else.
* ---------------------------------------------------------------------
FP_SIGN
        LDAA FAC_EXP
        BEQ .done
        LDAA FAC_SGN
        ORAA #$7F               ; $FF when negative
        BMI .done
        LDAA #1
.done   RTS

* ---------------------------------------------------------------------
* FP_NEG: FAC = -FAC; changes nothing else. FP_ABS: FAC = |FAC|;
* changes A.
* ---------------------------------------------------------------------
FP_NEG
        COM FAC_SGN             ; (only its bit 7 counts)
        RTS

FP_ABS
        CLRA
        STAA FAC_SGN
        RTS

* ---------------------------------------------------------------------
* FP_SGN: FAC = -1, 0 or 1, the sign of FAC. Changes A, B, X.
* ---------------------------------------------------------------------
FP_SGN
        BSR FP_SIGN
        TAB
        ASRA                    ; D = -1, 0 or 1
        JMP FP_FROMD
