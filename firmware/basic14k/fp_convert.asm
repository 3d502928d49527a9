* Floating-point package: conversions between numbers and text (those
* between numbers and whole numbers are in fp_whole.asm).
*
* Decimal scaling works on 40-bit mantissas (FP_MULX, FP_DIVX) with the
* powers of ten up to 1E13, which are exact, so that text read or written
* is rounded once, at the end, from a value 8 bits more precise.

SCALE_LEFT  EQU $B4            ; decimal exponent still to apply
FOUT_DPTR   EQU $B2            ; 2 bytes: next digit to write out

* ---------------------------------------------------------------------
* FP_FIN: reads a number at X: spaces, an optional sign, digits with an
* optional point, then an optional E with an optional sign and digits
* (E or e, either case of the keyboard's; an E not followed by a digit
* is not part of the number). FAC = its value, X = the first character
* after it, carry clear. With no digit there: FAC = 0, X unchanged,
* carry set. ERR_OVERFLOW when too large; too small gives 0. Up to 11
* significant digits count, the others are taken as 0. Changes A, B.
* ---------------------------------------------------------------------
        ASSERT FIN_POINT == FIN_SIGN+1 && FIN_EXPV == FIN_DEXP+1
        ASSERT FAC_EXT == FAC_M3+1 && FIN_ESIGN+1 == FAC_SGN
FP_FIN
        STX FIN_START
        LDD #0
        STD FIN_SIGN            ; FIN_SIGN, FIN_POINT
        STD FIN_DEXP            ; FIN_DEXP, FIN_EXPV
        STD FIN_PTR             ; (0 until a digit is read)
        STD FAC_EXP             ; FAC = 0, and its mantissa the digits
        STD FAC_M1              ; read, a 40-bit whole number
        STD FAC_M3              ; FAC_M3, FAC_EXT
        STD FIN_ESIGN           ; FIN_ESIGN, FAC_SGN
        JSR SKIP_SPACES
        CMPA #'+'
        BEQ .signed
        CMPA #'-'
        BNE .mantissa
        COM FIN_SIGN
        BRA .signed
.point  LDAB FIN_POINT          ; a second point ends the number
        BNE .end_digits
        STAA FIN_POINT          ; ('.', not 0)
.signed INX
.mantissa
        LDAA 0,X
        CMPA #'.'
        BEQ .point
        SUBA #'0'
        CMPA #9
        BHI .end_digits
        INX
        STAA FIN_CARRY
        LDAB FAC_M0
        CMPB #$19               ; N x 10 + 9 would pass 40 bits
        BHS .full
        STX FIN_PTR
        LDX #FAC_EXT            ; N = N x 10 + digit, from the low byte
.times10
        LDAA 0,X
        LDAB #10
        MUL
        ADDB FIN_CARRY
        ADCA #0
        STAB 0,X
        STAA FIN_CARRY
        DEX
        CPX #FAC_M0-1
        BNE .times10
        LDX FIN_PTR
        LDAB FIN_POINT
        BEQ .mantissa
        LDAB FIN_DEXP           ; a fraction digit: one place down
        CMPB #-100
        BLE .mantissa
        DEC FIN_DEXP
        BRA .mantissa
.full   LDAB FIN_POINT          ; a whole digit past the precision:
        BNE .mantissa           ; one place up
        LDAB FIN_DEXP
        CMPB #100
        BGE .mantissa
        INC FIN_DEXP
        BRA .mantissa
.end_digits
        LDD FIN_PTR             ; set by every digit read
        BNE .exponent
        LDX FIN_START           ; (FAC = 0 since the start)
        SEC
        RTS
.exponent
        STX FIN_PTR
        LDAA 0,X
        JSR FOLD                ; (e, or e from the keyboard)
        CMPA #'E'
        BNE .scale
        INX
        LDAA 0,X
        CMPA #'+'
        BEQ .esign
        CMPA #'-'
        BNE .edigit
        COM FIN_ESIGN           ; the sum is taken as -(-FIN_DEXP + the
        NEG FIN_DEXP            ; exponent after E)
.esign  INX
.edigit LDAA 0,X                ; a digit: the number goes on past it
        SUBA #'0'               ; (with none at all, it ends before the
        CMPA #9                 ; E: FIN_EXPV still 0, whatever
        BHI .scale              ; FIN_ESIGN)
        INX
        STX FIN_PTR
        STAA FIN_CARRY
        LDAA FIN_EXPV
        LDAB #10
        MUL
        ADDB FIN_CARRY
        ADCA #0
        BEQ .estore
        LDAB #255               ; far out of range already: stays there
.estore STAB FIN_EXPV
        BRA .edigit
.scale  CLRA                    ; D = the exponent from the digits,
        LDAB FIN_DEXP           ; signed, + the exponent after E
        BPL .dplus
        COMA
.dplus  ADDB FIN_EXPV
        ADCA #0
        ADDD #60                ; within -60..60 (beyond, any number of
        TSTA                    ; 11 digits overflows or becomes 0)
        BNE .out
        CMPB #120
        BLS .in
.out    LDAB #120               ; above: 60, below: -60
        TSTA
        BPL .in
        CLRB
.in     SUBB #60
        TST FIN_ESIGN           ; (the range is the same either way)
        BPL .power
        NEGB
.power  PSHB
        LDAA #128+40
        STAA FAC_EXP
        JSR FP_NORM40
        PULB
        BSR SCALE10
        JSR FP_ROUND
        LDAA FIN_SIGN
        STAA FAC_SGN
        LDX FIN_PTR
        CLC
        RTS

* ---------------------------------------------------------------------
* SCALE10: FAC = FAC x 10^B (B signed), on 40-bit mantissas, unrounded.
* Changes A, B, X, ARG.
* ---------------------------------------------------------------------
SCALE10
        STAB SCALE_LEFT
.loop   LDAB SCALE_LEFT
        BEQ .done
        CMPB #13                ; a step of at most 13 places either way,
        BLE .below              ; which SCALE_LEFT loses
        LDAB #13
.below  CMPB #-13
        BGE .step
        LDAB #-13
.step   LDAA SCALE_LEFT
        SBA
        STAA SCALE_LEFT
        TSTB
        BMI .down
        BSR POW10_X
        JSR FP_LDARG
        JSR FP_MULX
        BRA .loop
.down   NEGB
        PSHB
        JSR FP_FAC2ARG          ; ARG = FAC with its 40-bit mantissa
        LDAA FAC_EXT
        STAA ARG_EXT
        PULB
        BSR POW10_X
        JSR FP_LDFAC
        JSR FP_DIVX
        BRA .loop
.done   RTS

* POW10_X: X = the packed 10^B (B = 1..13). Changes A, B.
POW10_X
        LDAA #5
        MUL                     ; (at most 65)
        LDX #POW10_TABLE-5      ; (from 1E1: no step is 0)
        ABX
        RTS

* FOUT_SCALE: for FAC > 0, FOUT_DIGS = the 9 digits of FAC rounded to 9
* significant digits, FOUT_K = the decimal exponent of the first one.
* (The 8K BASIC's: FOUT_DPTR = the first digit, which is FOUT_TENTH when
* the rounding made 1E9.) Changes A, B, X, ARG.
FOUT_SCALE
        LDAB FAC_EXP            ; k = (exponent - 129) x 77 / 256, floored:
        LDAA #77                ; an estimate of log10 FAC, as the high
        MUL                     ; byte of exponent x 77 - 129 x 77
        SUBD #129*77
        STAA FOUT_K
        NEGA                    ; FAC x 10^(8-k) should lie in 1E8..1E9
        ADDA #8
        TAB
        BSR SCALE10
.check  LDX #POW10_TABLE+(9-1)*5 ; too large: 1E9 or more (on the
        BSR .against            ; 32-bit mantissa)
        BGT .low
        LDAB #-1
        BRA .again
.low    LDX #POW10_TABLE+(8-1)*5 ; too small: below 1E8
        BSR .against
        BLE .round
        LDAB #1
.again  LDAA FOUT_K             ; one place the other way, k - B
        SBA
        STAA FOUT_K
        BSR SCALE10
        BRA .check
.against
        JSR FP_LDARG            ; the number at X against FAC
        JMP FP_CMP
.round  LDX #FP_HALF            ; whole part, rounded half up: that of
        JSR FP_LDARG            ; FAC + 1/2 (its 32-bit mantissa; the sum
        JSR FP_ADD              ; is exact, FAC lying below 2^30)
        JSR WHOLE32
        IF !BASIC8K             ; (the 8K BASIC writes a tenth digit)
        LDD CNV_V0              ; 1E9 after rounding: 1E8, k + 1
        SUBD #$3B9A
        BNE .digits
        LDD CNV_V2
        SUBD #$CA00
        BNE .digits
        LDD #$05F5
        STD CNV_V0
        LDD #$E100
        STD CNV_V2
        INC FOUT_K
.digits
        ENDIF
*       falls into FOUT_DIGITS

        IF BASIC8K
* FOUT_DIGITS: FOUT_TENTH, FOUT_DIGS = the 10 decimal digits of
* CNV_V0..3 (at most 1E9), most significant first, found two at a time
* from the last by dividing by 100, a byte at a time: fewer bytes
* than subtracting powers of ten. FOUT_DPTR = FOUT_DIGS, or FOUT_TENTH
* with FOUT_K one up when the number is 1E9. CNV_V0..3 become 0.
* Changes A, B, X.
FOUT_TENTH  EQU FOUT_DIGS-1     ; (FOUT_POW's second byte, unused here)
        ASSERT FOUT_TENTH == FOUT_POW+1
FOUT_PAIR   EQU 100             ; the divisor: two digits a division
FOUT_DIGITS
        LDX #FOUT_DIGS+9        ; after the last pair
.pair   PSHX                    ; (the digits' place)
        LDX #CNV_V0             ; CNV_V0..3 / 100, from the top byte
        CLRA                    ; the remainder
.byte   LDAB #1                 ; a marker, out after 8 quotient bits
        TST 0,X                 ; a leading 0 (no remainder): a quotient
        BNE .bit                ; byte of 0, with no division
        TSTA
        BEQ .next
.bit    ASL 0,X                 ; the byte's bits leave by the left
        ROLA                    ; (A stays below 200)
        SUBA #FOUT_PAIR
        BCC .one
        ADDA #FOUT_PAIR         ; (and the carry set again)
.one    ROLB                    ; the quotient's bit, complemented
        BCC .bit
        COMB                    ; the quotient's byte
        STAB 0,X
.next   INX
        CPX #CNV_V0+4
        BNE .byte
        PULX
        LDAB #-1                ; A = tens x 10 + units: B = the tens
.tens   INCB
        SUBA #10
        BCC .tens
        ADDA #10                ; A = the units
        DEX
        STAA 0,X
        DEX
        STAB 0,X
        CPX #FOUT_TENTH
        BNE .pair
        TSTB
        BEQ .nine               ; no tenth digit: from FOUT_DIGS
        INC FOUT_K
        DEX
.nine   INX
        STX FOUT_DPTR
        RTS
        ELSE
* FOUT_DIGITS: FOUT_DIGS = the 9 decimal digits of CNV_V0..3 (< 1E9),
* most significant first. Changes A, B, X.
FOUT_DIGITS
        LDX #FOUT_DIGS
        STX FOUT_DPTR
        LDX #POW10_WORDS
        LDD CNV_V0
        BNE .power
        STD FOUT_DIGS           ; below 65536: the first four digits are 0
        STD FOUT_DIGS+2
        LDX #FOUT_DIGS+4
        STX FOUT_DPTR
        LDX #POW10_WORDS+16
.power  CLR FOUT_DIG
.try    LDD CNV_V2
        SUBD 2,X
        STD FOUT_POW
        LDD CNV_V0
        SBCB 1,X
        SBCA 0,X
        BCS .store
        STD CNV_V0
        LDD FOUT_POW
        STD CNV_V2
        INC FOUT_DIG
        BRA .try
.store  LDAA FOUT_DIG
        PSHX
        LDX FOUT_DPTR
        STAA 0,X
        INX
        STX FOUT_DPTR
        PULX
        INX
        INX
        INX
        INX
        CPX #POW10_WORDS+32
        BNE .power
        LDAA CNV_V2+1           ; the units are what is left
        LDX FOUT_DPTR
        STAA 0,X
        RTS

* The powers of ten 1E8..1E1 as 32-bit whole numbers, for the digits.
POW10_WORDS
        FDB $05F5,$E100         ; 1E8
        FDB $0098,$9680         ; 1E7
        FDB $000F,$4240         ; 1E6
        FDB $0001,$86A0         ; 1E5
        FDB $0000,$2710         ; 1E4
        FDB $0000,$03E8         ; 1E3
        FDB $0000,$0064         ; 1E2
        FDB $0000,$000A         ; 1E1
        ENDIF

* ---------------------------------------------------------------------
* FP_FOUT: writes FAC as PRINT shows it (a space or minus sign, up to 9
* significant digits correctly rounded, trailing zeros dropped, whole
* numbers without a point, E notation outside 0.01 <= |x| < 1E9) into
* FP_BUF, ended by a 0 byte, without the trailing space. X = its first
* character. FAC and ARG are changed. Changes A, B.
* ---------------------------------------------------------------------
FP_FOUT
        LDX #FP_BUF
        LDAA #' '
        LDAB FAC_EXP
        BNE .number
        LDAB #'0'               ; " 0" (0 is never negative)
        STD 0,X
        CLR 2,X
        RTS
.number LDAB FAC_SGN
        BPL .sign
        LDAA #'-'
.sign   STAA 0,X
        INX
        STX FOUT_PTR
        CLRB
        STAB FAC_SGN
        STAB FAC_EXT
        IF !BASIC8K             ; (the 8K BASIC scales them as any other)
        LDAA FAC_EXP
        CMPA #128+30            ; a whole number below 2^30 is written
        BHI .scaled             ; from its bits directly
        CMPA #128
        BLS .scaled
        BSR FOUT_WHOLE
        BCS .scaled
        LDX #FOUT_DIGS-1        ; skip the leading zeros
.lead   INX
        LDAA 0,X
        BEQ .lead
        STX FOUT_DPTR
        LDAB #FOUT_DIGS+8       ; k = 8 - leading zeros
        SUBB FOUT_DPTR+1
        STAB FOUT_K
        BRA .format
        ENDIF
.scaled JSR FOUT_SCALE
        IF !BASIC8K             ; (the 8K BASIC's FOUT_DIGITS sets it)
        LDX #FOUT_DIGS
        STX FOUT_DPTR
        ENDIF
.format LDX #FOUT_DIGS+9        ; digits kept: up to the last non-zero
.trail  DEX
        LDAA 0,X
        BEQ .trail
        STX FOUT_LAST
        BSR FOUT_TEXT
        LDX #FP_BUF
        RTS

        IF !BASIC8K
* FOUT_WHOLE: when FAC (exponent 129..158) is a whole number below 1E9,
* FOUT_DIGS = its 9 digits, carry clear; else carry set. Changes A, B, X.
FOUT_WHOLE
        JSR WHOLE32
        TSTA
        BNE .fraction
.check  LDD CNV_V0              ; below 1E9 = $3B9ACA00?
        SUBD #$3B9A
        BLO .digits
        BNE .fraction
        LDD CNV_V2
        SUBD #$CA00
        BHS .fraction
.digits JSR FOUT_DIGITS
        CLC
        RTS
.fraction
        SEC
        RTS
        ENDIF

* FOUT_TEXT: writes the digits from FOUT_DPTR to FOUT_LAST, whose first has
* the decimal exponent FOUT_K, at FOUT_PTR, then the 0 byte. Outside
* -2..8 the digits are written as for k = 0 (d.ddd), then E and k. The
* zeros before the point past the digits kept are read from the digits
* too (they are there: FOUT_DIGS runs on to its ninth with zeros after the
* last kept). Changes A, B, X.
FOUT_TEXT
        LDAB FOUT_K
        TBA
        ADDA #2                 ; k in -2..8?
        CMPA #10
        BLS .fixed
        CLRB                    ; E form
.fixed  PSHB                    ; the k written: FOUT_K unless E form
        INCB                    ; B = the digits due before the point
        BGT .loop
        LDAA #'.'               ; none: .ddd, or .0ddd for k = -2
.zeros  BSR FOUT_PUT
        LDAA #'0'
        INCB
        BLE .zeros
        NEGB                    ; (below 0 from here on: no other point)
.loop   LDX FOUT_DPTR           ; digits kept left, or due before the
        CPX FOUT_LAST           ; point (zeros past the digits kept, read
        BLS .point              ; from FOUT_DIGS all the same)?
        TSTB
        BLE .digits_done
.point  TSTB                    ; the point once those before it are out,
        BNE .digit              ; when digits are left
        LDAA #'.'
        BSR FOUT_PUT
.digit  LDX FOUT_DPTR           ; the next digit
        LDAA #'0'
        ADDA 0,X
        INX
        STX FOUT_DPTR
        BSR FOUT_PUT
        DECB
        BRA .loop
.digits_done
        PULA
        LDAB FOUT_K
        CBA
        BEQ .end                ; (k 0 is always written in fixed form)
        LDAA #'E'               ; E+kk
        BSR FOUT_PUT
        LDAA #'+'
        TSTB
        BPL .eplus
        LDAA #'-'
        NEGB
.eplus  BSR FOUT_PUT
        LDAA #'0'-1
.tens   INCA
        SUBB #10
        BCC .tens
        BSR FOUT_PUT
        TBA
        ADDA #'0'+10
        BSR FOUT_PUT
.end    CLRA
*       falls into FOUT_PUT

* FOUT_PUT: stores A at FOUT_PTR and moves it on. Keeps A, B.
FOUT_PUT
        LDX FOUT_PTR
        STAA 0,X
        INX
        STX FOUT_PTR
        RTS

* The powers of ten 1E1..1E13, packed: all exact in 32 bits.
POW10_TABLE
        FCB $84,$20,$00,$00,$00   ; 1E1
        FCB $87,$48,$00,$00,$00   ; 1E2
        FCB $8A,$7A,$00,$00,$00   ; 1E3
        FCB $8E,$1C,$40,$00,$00   ; 1E4
        FCB $91,$43,$50,$00,$00   ; 1E5
        FCB $94,$74,$24,$00,$00   ; 1E6
        FCB $98,$18,$96,$80,$00   ; 1E7
        FCB $9B,$3E,$BC,$20,$00   ; 1E8
        FCB $9E,$6E,$6B,$28,$00   ; 1E9
        FCB $A2,$15,$02,$F9,$00   ; 1E10
        FCB $A5,$3A,$43,$B7,$40   ; 1E11
        FCB $A8,$68,$D4,$A5,$10   ; 1E12
        FCB $AC,$11,$84,$E7,$2A   ; 1E13
