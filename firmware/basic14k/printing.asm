* 14K BASIC: PRINT.

ZONE_WIDTH  EQU 16              ; print zones of ','
ZONE_LAST   EQU 48              ; column of the fourth zone

* ---------------------------------------------------------------------
* PRINT [@ cell,] items: numbers (with a leading space or minus sign and
* a trailing space) and strings; ';' joins, ',' goes to the next zone
* (a new line past the fourth), TAB(n) to column n, SPC(n) n spaces. A
* new line follows unless the list ends with ';', ',', TAB(n) or SPC(n)
* (a row may then be printed piece by piece).
* ---------------------------------------------------------------------
ST_PRINT
        JSR CHRGET
        IF !BASIC8K
        CMPA #'@'
        BNE .items
        JSR CHRGET
        JSR EVAL_NUMBER
        JSR FP_TOINT
        CMPA #SCREEN_CELLS/256
        BLO .cell
        JMP ERR_ILLQTY
.cell
        STD CURSOR_WORD
        JSR CHRGOT
        CMPA #','
        BNE .items
        JSR CHRGET
.items
        ENDIF
.newline
        LDAB #1                 ; B not 0: a new line at the end (B is
.loop                           ; kept up to the next item)
        JSR CHRGOT
        JSR IS_END
        BEQ .end
        CMPA #';'
        BEQ .join
        CMPA #','
        BEQ .zone
        CMPA #T_TAB
        BEQ .tab
        CMPA #T_SPC
        BEQ .spc
        JSR EVAL
        TST VALTYPE
        BMI .string
        JSR FP_FOUT
        JSR PUT_TEXT
        JSR PUT_SPACE
        BRA .newline
.string
        JSR POP_STR
        JSR PUT_BYTES
        BRA .newline
.join
        JSR CHRGET
.kept
        CLRB                    ; B = 0: the line is kept
        BRA .loop
.zone
        JSR CHRGET
        BSR COLUMN
        CMPB #ZONE_LAST
        BLO .tozone
        JSR PUT_NEWLINE
        BRA .kept
.tozone
        ANDB #ZONE_WIDTH-1      ; spaces to the next zone
        NEGB
        ADDB #ZONE_WIDTH
        BRA .spaces
.tab
        BSR .argument
        TBA                     ; n
        BSR COLUMN              ; spaces up to column n, none when past
        SBA
        TAB                     ; (keeps the carry)
        BLS .kept
        BRA .spaces             ; (Z clear, as after the zone's ADDB)
.spc
        BSR .argument
        TSTB
.spaces
        BEQ .loop               ; (Z of B; the line is kept, as after
.space                          ; ';', with B = 0 at the end)
        JSR PUT_SPACE
        DECB
        BNE .space
        BRA .loop
.argument
        JSR CHRGET              ; n) of TAB( and SPC(: B = n
        JSR EVAL_BYTE
        JMP CLOSE_PAREN         ; (keeps B)
.end
        TSTB
        BEQ .done
        JSR PUT_NEWLINE
.done
        JMP NEWSTT

* ---------------------------------------------------------------------
* COLUMN: B = the cursor's column, 0..63. Keeps A and X.
* ---------------------------------------------------------------------
COLUMN
        IF BASIC8K
        LDAB CUR_COLUMN
        ELSE
        LDAB CURSOR_WORD+1
        ANDB #SCREEN_COLUMNS-1
        ENDIF
        RTS
