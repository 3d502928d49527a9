* 14K BASIC: the statement loop, the dispatch, and the statements that
* steer the program: GOTO, GOSUB, RETURN, ON, IF, FOR, NEXT, END, STOP,
* CONT, RUN, NEW, CLEAR, REM, DATA, LET, POKE, EXEC, CLS, TIMER=.
*
* TXTPTR always points at the character being looked at (never a
* space). A statement handler is entered with JMP, TXTPTR at its token
* and the processor stack empty; it ends with a jump to NEWSTT and
* TXTPTR at the character after the statement. (NEXT and the statements
* that end or take up the program come first, near the helpers and the
* statement loop they branch to.)
*
* FOR and GOSUB frames lie in free memory, from FRAMEPTR (the innermost)
* up to ARYBOT, and take as much of it as they need (FRAME_ALLOC). Both
* start alike (lowest address first): the frame's size, which tells the
* two kinds apart, then the line number (2), the line's start (2) and the
* place in it (2) to go back to: after the GOSUB, or where NEXT goes back
* in the loop. A FOR frame goes on with the variable (2), flags (bit 7:
* the step is below 0, bit 0: go back through the statement loop), the
* step (5) and the limit (5); in the 8K BASIC, whose NEXT looks for
* its variable by name, then the variable's two name bytes. (Its NEXT
* always goes back through the statement loop, and the flags byte holds
* the step's direction as a number: 1 up or none, -1 down.)

FR_LINE     EQU 1
FR_LPTR     EQU 3
FR_TEXT     EQU 5
FR_VAR      EQU 7
FR_SIGN     EQU 9
FR_STEP     EQU 10
FR_LIMIT    EQU 15
        IF BASIC8K
FR_NAME     EQU 20             ; the variable's name bytes, for NEXT
FOR_SIZE    EQU 22
        ELSE
FOR_SIZE    EQU 20
        ENDIF
GS_LINE     EQU FR_LINE
GS_LPTR     EQU FR_LPTR
GS_TEXT     EQU FR_TEXT
GOSUB_SIZE  EQU 7
FRAME_FOR   EQU FOR_SIZE       ; the first byte of each kind
FRAME_GOSUB EQU GOSUB_SIZE

* ---------------------------------------------------------------------
* FIND_FOR: X = the innermost FOR frame, above the last GOSUB frame, of
* the variable named NAME1 (the 14K BASIC: whose value is at VARADR), of
* any variable when that is 0. Z clear when there is none. Changes A, B.
* ---------------------------------------------------------------------
FIND_FOR
        LDX FRAMEPTR
.frame
        CPX ARYBOT
        BEQ .none
        LDAA 0,X
        CMPA #FRAME_FOR
        BNE .done               ; (Z clear) a GOSUB frame
        IF BASIC8K
        LDD NAME1
        BEQ .done
        SUBD FR_NAME,X
        ELSE
        LDD VARADR
        BEQ .done
        SUBD FR_VAR,X
        ENDIF
        BEQ .done
        LDAB #FOR_SIZE
        ABX
        BRA .frame
.none
        LDAA #1                 ; (Z clear)
.done
        RTS

* ---------------------------------------------------------------------
* NEXT [v[,v...]]: steps the loop of v (the innermost loop without v)
* and goes back when the limit is not passed; inner loops go.
* ---------------------------------------------------------------------
ST_NEXT
        JSR CHRGET
        CMPA #M_VARNUM
        BEQ .named
        JSR IS_END
        BNE .syntax
        CLRA                    ; no name: the innermost loop
        CLRB
        IF BASIC8K
        STD NAME1
        ELSE
        STD VARADR
        ENDIF
        BRA .find
.nofor
        JMP ERR_NEXTFOR
.another                        ; after a ',' a name must follow
        JSR CHRGET
        CMPA #M_VARNUM
        BEQ .named
.syntax
        JMP ERR_SYNTAX
.named
        IF BASIC8K
        JSR MAKE_NAME           ; its loop is found by the name; TXTPTR
                                ; stays at it: it is passed only when
                                ; the loop ends
        ELSE
        LDD 2,X                 ; TXTPTR stays at the name: it is passed
        BNE .known              ; only when the loop ends
        PSHX
        JSR GETVAR
        PULX
        STX TXTPTR
        LDD VARADR
.known
        STD VARADR
        ENDIF
.find
        IF BASIC8K
        BSR FIND_FOR
        BNE .nofor
        ELSE
        LDX FRAMEPTR            ; (FIND_FOR written out: the loop's path
.frame                          ; is the one that has to be fast)
        CPX ARYBOT
        BEQ .nofor
        LDAA 0,X
        CMPA #FRAME_FOR
        BNE .nofor
        LDD VARADR
        BEQ .this
        SUBD FR_VAR,X
        BEQ .this
        LDAB #FOR_SIZE
        ABX
        BRA .frame
.this
        ENDIF
        STX FRAMEPTR            ; inner loops go
        LDAB #FR_STEP           ; v = v + step
        ABX
        JSR FP_LDARG
        LDX FRAMEPTR
        LDX FR_VAR,X
        JSR FP_LDFAC            ; (keeps X: the variable's address)
        PSHX
        JSR FP_ADD
        PULX
        JSR FP_STFAC
        LDX FRAMEPTR            ; the limit against v
        LDAB #FR_LIMIT
        ABX
        JSR FP_LDARG
        JSR FP_CMP              ; A = 1 when limit > v, $FF when limit < v
        LDX FRAMEPTR
        IF BASIC8K
        ADDA FR_SIGN,X          ; 0 when v is past the limit in the step's
        BNE .again              ; direction
        ELSE
        LDAB FR_SIGN,X
        BMI .down
        TSTA
        BPL .again
        BRA .done
.down
        CMPA #1
        BNE .again
        ENDIF
.done
        LDAB #FOR_SIZE          ; the loop ends: its frame goes
        ABX
        STX FRAMEPTR
        JSR CHRGOT
        CMPA #M_VARNUM
        BNE .after
        JSR SKIP_NAME
.after
        CMPA #','
        BEQ .another
        JMP NEWSTT
.again
FRAME_BACK                      ; (in the 8K BASIC: X = a frame, FOR or
                                ; GOSUB, whose place the program goes
                                ; back to)
        LDD FR_LPTR,X           ; round again
        STD CURLPTR
        LDD FR_LINE,X
        STD CURLINE
        IF !BASIC8K
        LDAB FR_SIGN,X
        ENDIF
        LDX FR_TEXT,X
        STX TXTPTR
        IF BASIC8K
        BRA NEWSTT              ; FOR always leaves bit 0 set
        ELSE
        LSRB                    ; bit 0: at the end of the FOR statement
        BCS .statement
        TST KBD_FLAG            ; else at the byte before the next one
        BMI .key
        JMP STMT_NEXT
.statement
        BRA NEWSTT
.key
        JSR BREAK_PRESSED
        BCS .break
        LDX TXTPTR
        JMP STMT_NEXT
.break
        JSR KEEP_CONT
        INC CONTMODE            ; CONT starts that statement
        JMP SHOW_BREAK
        ENDIF

* ---------------------------------------------------------------------
* END: stops; CONT goes on after it. STOP: the same with "BREAK IN n".
* ---------------------------------------------------------------------
ST_END
        BSR NO_ARGUMENTS
        JSR KEEP_CONT
        JMP READY

ST_STOP
        BSR NO_ARGUMENTS
        JMP DO_BREAK

* ---------------------------------------------------------------------
* RETURN: back after the last GOSUB; FOR frames above it go.
* ---------------------------------------------------------------------
ST_RETURN
        BSR NO_ARGUMENTS
        LDX FRAMEPTR
.frame
        CPX ARYBOT
        BEQ .none
        LDAB 0,X                ; the frame's size
        CMPB #FRAME_GOSUB
        BEQ .found
        ABX
        BRA .frame
.found
        PSHX
        ABX                     ; (B = GOSUB_SIZE) it goes too
        STX FRAMEPTR
        PULX
        IF BASIC8K
        BRA FRAME_BACK          ; back to the place that it keeps
        ELSE
        LDD GS_TEXT,X
        STD TXTPTR
        LDD GS_LPTR,X
        STD CURLPTR
        LDD GS_LINE,X
        STD CURLINE
        BRA NEWSTT
        ENDIF
.none
        JMP ERR_RETGOSUB

* ---------------------------------------------------------------------
* CONT: goes on where BREAK, STOP or END left the program.
* ---------------------------------------------------------------------
ST_CONT
        BSR NO_ARGUMENTS
        LDX CONTPTR
        BEQ .cannot
        LDD CONTLINE
        STD CURLINE
        LDD CONTLPTR
        STD CURLPTR
        STX TXTPTR
        TST CONTMODE
        BNE STMT_NEXT           ; at the byte before a statement
        BRA NEWSTT              ; at the end of a statement
.cannot
        JMP ERR_CANTCONT

* ---------------------------------------------------------------------
* IS_END: Z set when A ends a statement: 0, ':', ELSE or '.
* Keeps A, B and X.
* ---------------------------------------------------------------------
IS_END
        TSTA
        BEQ .done
        CMPA #':'
        BEQ .done
        IF !BASIC8K
        CMPA #T_ELSE
        BEQ .done
        ENDIF
        CMPA #$27
.done
        RTS

* ---------------------------------------------------------------------
* END_OF_STATEMENT: ?SYNTAX ERROR unless the statement ends at TXTPTR.
* Returns A = the character, X = TXTPTR.
* NO_ARGUMENTS: the same after the statement's token (CHRGET first).
* ---------------------------------------------------------------------
NO_ARGUMENTS
        JSR CHRGET
END_OF_STATEMENT
        IF BASIC8K
        JSR CHRGOT              ; (in fewer bytes and more cycles)
        ELSE
        LDX TXTPTR
        LDAA 0,X
        ENDIF
        BSR IS_END
        BNE SYNTAX
        RTS

* ---------------------------------------------------------------------
* NEWSTT: goes on after a statement: BREAK is looked for, then the next
* statement of the line, or of the next line, runs.
* STMT_NEXT: X = the byte before the next statement.
* DISPATCH: A = the first character of a statement, X = TXTPTR at it.
* ---------------------------------------------------------------------
NEWSTT
        TST KBD_FLAG
        BPL NEWSTT_GO
        JSR BREAK_PRESSED       ; a key waits: BREAK?
        BCC NEWSTT_GO
        JMP DO_BREAK
NEWSTT_GO
        LDX TXTPTR
        LDAA 0,X
        CMPA #':'
        BNE STMT_END
STMT_NEXT
        INX
STMT_AT                         ; X at the statement or a space before it
        LDAA 0,X
        CMPA #' '
        BEQ STMT_NEXT
        STX TXTPTR
DISPATCH
        TSTA
        BPL .notoken
        CMPA #T_STMT_LAST
        IF BASIC8K
        BHI SYNTAX
        ELSE
        BHI .high
        ENDIF
        ASLA                    ; (token - $80) * 2
        TAB
        LDX #STMT_TABLE
        ABX
        LDX 0,X
        JMP 0,X
.notoken
        CMPA #M_VARNUM
        BLO .other
        CMPA #M_ARRINT
        BLS ST_LET_VAR          ; a name: LET
.other
        TSTA
        BEQ NEWSTT_GO           ; nothing after ':' at the end
        CMPA #':'
        BEQ STMT_NEXT           ; an empty statement
        BRA REM_OR_SYNTAX
        IF !BASIC8K
.high
        CMPA #T_TIMER
        BNE SYNTAX
        JMP ST_TIMER
        ENDIF

* ---------------------------------------------------------------------
* SYNCHK: ?SYNTAX ERROR unless the character at TXTPTR is A; else moves
* past it (CHRGET). EXPECT_COMMA, CLOSE_PAREN: the same for ',' and ')'.
* ---------------------------------------------------------------------
EXPECT_COMMA
        LDAA #','
        FCB SKIP2               ; (skips the next load)
CLOSE_PAREN
        LDAA #')'
SYNCHK
        LDX TXTPTR
        CMPA 0,X
        BNE SYNTAX
        JMP CHRGET

* SYNTAX: ?SYNTAX ERROR, for the branches of this file that reach it.
SYNTAX
        JMP ERR_SYNTAX

* ---------------------------------------------------------------------
* STMT_END: X at the character that ends a statement, not ':': the end
* of the line (the next line follows, or the prompt), or ELSE or ' (the
* rest of the line is skipped).
* REM_OR_SYNTAX: A = a character where a statement ends or starts.
* ---------------------------------------------------------------------
REM_OR_SYNTAX                   ; ' starts a comment, else ?SYNTAX ERROR
        IF !BASIC8K
        CMPA #T_ELSE            ; after the THEN part: the rest is skipped
        BEQ .rest
        ENDIF
        CMPA #$27
        BNE SYNTAX
.rest
        JMP ST_REM

STMT_END
        TSTA
        BNE REM_OR_SYNTAX
        LDAB CURLINE            ; X at the 0 that ends the line;
        INCB                    ; $FFxx: a direct line
        BEQ .direct
        INX
        LDD 0,X
        BEQ .finished
        STX CURLPTR
        IF !BASIC8K
        EORA GENERATION         ; the caches of an older generation are
        ANDA #GEN_BITS          ; emptied first
        BNE .stale
        ENDIF
.fresh
        LDD 2,X
        STD CURLINE
        LDAB #4                 ; X at the text
        ABX
        BRA STMT_AT
        IF !BASIC8K
.stale
        JSR REFRESH_LINE
        BRA .fresh
        ENDIF
.direct
        JMP READY
.finished
        JMP READY_NO_CONT       ; ran past the last line

* ---------------------------------------------------------------------
* [LET] v = expression.
* ST_LET_VAR: A and X at the name.
* ---------------------------------------------------------------------
ST_LET
        JSR CHRGET              ; (GETVAR takes only a name)
ST_LET_VAR
        IF !BASIC8K
        LDX TXTPTR              ; a numeric variable looked up already:
        LDAA 0,X                ; the short way
        CMPA #M_VARNUM
        BNE .general
        LDD 2,X
        BEQ .general
        PSHB
        PSHA
        LDAB 1,X
        ADDB #4
        ABX
        JSR SET_TXTPTR
        CMPA #'='
        BNE .syntax
        JSR CHRGET
        JSR EVAL_NUMBER
        PULX
        JSR FP_STFAC
        JMP NEWSTT
.syntax
        JMP ERR_SYNTAX
.general
        ENDIF
        JSR GETVAR
        LDX VARADR
        PSHX
        LDAA VARKIND
        PSHA
        LDAA #'='
        BSR SYNCHK
        JSR EVAL
        PULA
        PULX
        BSR ASSIGN
        JMP NEWSTT

* ---------------------------------------------------------------------
* ASSIGN: stores the value just evaluated into the variable of kind A
* (a name marker) whose value is at X. ?TYPE MISMATCH for a string into
* a number or the other way round.
* ---------------------------------------------------------------------
ASSIGN
        CMPA #M_VARSTR
        BEQ .string
        CMPA #M_ARRSTR
        BEQ .string
        TST VALTYPE
        BMI .type
        IF BASIC8K
        JMP FP_STFAC
        ELSE
        CMPA #M_VARINT
        BEQ .integer
        CMPA #M_ARRINT
        BEQ .integer
        JMP FP_STFAC
.integer
        PSHX                    ; 0..32767 straight from the stored form,
        LDX #NUMTEMP            ; anything else by the package
        JSR FP_STFAC
        LDX #NUMTEMP
        JSR PACKED_INDEX
        BCC .whole
        JSR FP_TOINT
.whole
        PULX
        STD 0,X
        RTS
        ENDIF
.string
        TST VALTYPE
        BPL .type
        JMP STR_ASSIGN
.type
        JMP ERR_TYPE

* ---------------------------------------------------------------------
* STMT_TABLE: the statements' routines, by token from END on.
* ---------------------------------------------------------------------
STMT_TABLE
        FDB ST_END,ST_FOR,ST_NEXT,ST_DATA,ST_INPUT,ST_DIM,ST_READ,ST_LET
        FDB ST_GOTO,ST_RUN,ST_IF,ST_RESTORE,ST_GOSUB,ST_RETURN,ST_REM,ST_STOP
        FDB ST_ON,ST_DEF,ST_POKE,ST_PRINT,ST_CONT,ST_LIST,ST_CLEAR,ST_NEW
        FDB ST_CLS,ST_EXEC,ST_CSAVEM,ST_CSAVE,ST_CLOADM,ST_CLOAD,ST_ELSE
        IF BASIC8K
        FDB ST_MON
        ENDIF
        ASSERT *-STMT_TABLE == 2*(T_STMT_LAST-T_END+1)

* ---------------------------------------------------------------------
* SKIP_ITEM: X moves past one item of the stored text: a marker with
* its payload, a string in quotes, REM or ' with the rest of the line,
* DATA with its items up to the ':' that ends it, or one byte. At the 0
* that ends the line X does not move. Changes A and B.
* ---------------------------------------------------------------------
SKIP_ITEM
        LDAA 0,X
        BEQ .done
        CMPA #M_LAST
        BHI .notmarker
        CMPA #M_LINE
        BHI .name
        BEQ .lineref            ; 5 bytes
        CMPA #M_NUM
        BEQ .number             ; 6 bytes
        LDAB 6,X                ; M_NUMTXT: 7 bytes and the text
        ABX
        INX
.number
        INX
.lineref
        LDAB #5
        ABX
        RTS
.name
        LDAB 1,X                ; 4 bytes and the name
        ADDB #4
        ABX
        RTS
.notmarker
        INX
        CMPA #'"'
        BEQ .string
        CMPA #T_REM
        BEQ .rest
        CMPA #$27
        BEQ .rest
        CMPA #T_DATA
        BEQ .data
.done
        RTS
.string
        LDAA 0,X
        BEQ .done
        INX
        CMPA #'"'
        BNE .string
        RTS
.rest
        LDAA 0,X
        BEQ .done
        INX
        BRA .rest
.data                           ; up to a ':' outside quotes
        LDAA 0,X
        BEQ .done
        CMPA #':'
        BEQ .done
        INX
        CMPA #'"'
        BNE .data
        BSR .string             ; (up to the 0 when the quote stays open)
        BRA .data

* ---------------------------------------------------------------------
* SKIP_STATEMENT: X moves to the 0, ':', ELSE or ' that ends the
* statement it is in. Changes A and B.
* ---------------------------------------------------------------------
SKIP_STATEMENT
        LDAA 0,X
        JSR IS_END
        BEQ .done
        BSR SKIP_ITEM
        BRA SKIP_STATEMENT
.done
        RTS

* ---------------------------------------------------------------------
* DATA met as a statement: skipped up to its end.
* REM, ' and ELSE met as a statement: the rest of the line is skipped.
* ---------------------------------------------------------------------
ST_DATA
        LDX TXTPTR
        BSR SKIP_ITEM
        BRA SKIPPED_TO

ST_REM
        BSR SKIP_TO_EOL
SKIPPED_TO                      ; the statement goes on at X
        STX TXTPTR
        JMP NEWSTT

        IF BASIC8K
ST_ELSE     EQU ERR_SYNTAX
        ELSE
ST_ELSE     EQU ST_REM
        ENDIF

* ---------------------------------------------------------------------
* SKIP_TO_EOL: X = the 0 that ends the current line (by scanning from
* TXTPTR; the 14K BASIC goes by the length of a program line).
* Changes A, B.
* ---------------------------------------------------------------------
SKIP_TO_EOL
        IF !BASIC8K
        LDAA CURLINE
        INCA                    ; $FFxx: a direct line
        BNE .length
        ENDIF
        LDX TXTPTR
.item
        TST 0,X
        BEQ .done
        BSR SKIP_ITEM
        BRA .item
.done
        RTS
        IF !BASIC8K
.length
        LDX CURLPTR
        STX TMP1
        LDD 0,X
        ANDA #LEN_HIGH
        ADDD TMP1
        SUBD #1
        STD TMP1
        LDX TMP1
        RTS
        ENDIF

* ---------------------------------------------------------------------
* IF condition THEN statements | line [ELSE statements | line]
* IF condition GOTO line [ELSE ...]
* ---------------------------------------------------------------------
ST_IF
        JSR CHRGET
        JSR EVAL_NUMBER
        LDAB FAC_EXP            ; 0: the condition is false
        JSR CHRGOT              ; (keeps B)
        CMPA #T_THEN
        BEQ .then
        CMPA #T_GOTO
        BNE SYNTAX_NEAR
.then
        TSTB
        IF BASIC8K
        BEQ ST_REM              ; false: the rest of the line is skipped
        ELSE
        BEQ .false
        ENDIF
        CMPA #T_GOTO
        BEQ ST_GOTO
        JSR CHRGET
.branch
        CMPA #M_LINE
        BEQ GOTO_HERE
        JMP DISPATCH
        IF !BASIC8K
.false                          ; false: on after this IF's ELSE, if any
        BSR FIND_ELSE
        STX TXTPTR
        TST 0,X
        BEQ .eol
        JSR CHRGET
        BRA .branch
.eol
        JMP NEWSTT
        ENDIF

        IF !BASIC8K
* ---------------------------------------------------------------------
* FIND_ELSE: from TXTPTR, X moves to the ELSE of this IF (an IF met on
* the way takes the next ELSE) or to the 0 ending the line.
* Changes A, B, FLAGS.
* ---------------------------------------------------------------------
FIND_ELSE
        LDX TXTPTR
        CLR FLAGS               ; IFs met on the way
.item
        LDAA 0,X
        BEQ .done
        CMPA #T_IF
        BNE .else
        INC FLAGS
        BRA .next
.else
        CMPA #T_ELSE
        BNE .next
        TST FLAGS
        BEQ .done
        DEC FLAGS
.next
        JSR SKIP_ITEM
        BRA .item
.done
        RTS

        ENDIF

* ---------------------------------------------------------------------
* CHRGET: TXTPTR moves to the next character that is not a space.
* Returns A = it, X = TXTPTR. It runs from the direct page (DP_IMAGE in
* startup.asm), where each of its many calls takes two bytes.
* CHRGOT: A = the current character, X = TXTPTR. (The 8K BASIC's runs
* from the direct page too, through CHRGET's end: TXTPTR is never on a
* space, so that it stays; the flags are not those of A.)
* SET_TXTPTR: TXTPTR = X moved past spaces; A = the character there.
* ---------------------------------------------------------------------
        IF !BASIC8K
CHRGOT
        LDX TXTPTR
        LDAA 0,X
        RTS
        ENDIF

SET_TXTPTR
        IF BASIC8K
        JSR SKIP_SPACES         ; (in fewer bytes and more cycles)
        ELSE
        LDAA 0,X
        CMPA #' '
        BNE .done
        INX
        BRA SET_TXTPTR
.done
        ENDIF
        STX TXTPTR
        RTS

* ---------------------------------------------------------------------
* GOTO line. GOTO_HERE: A = the character at TXTPTR, which must be a
* line number item.
* ---------------------------------------------------------------------
ST_GOTO
        JSR CHRGET
GOTO_HERE
        BSR LINE_HERE
        BRA JUMP_TO_LINE

* ---------------------------------------------------------------------
* LINE_TARGET: X at a line number item. Returns X = that program line
* (the 14K BASIC finds it once, then keeps it in the item; the 8K BASIC
* looks it up each time). ?UNDEFINED LINE when missing.
* Changes A, B, TMP1..TMP4.
* LINE_HERE: the same with A = the character at X, ?SYNTAX ERROR when
* it is not a line number item.
* ---------------------------------------------------------------------
LINE_HERE
        CMPA #M_LINE
        BEQ LINE_TARGET
SYNTAX_NEAR                     ; ?SYNTAX ERROR, for the branches nearby
        JMP ERR_SYNTAX
LINE_TARGET
        IF BASIC8K
        LDD 1,X
        JSR FIND_LINE
        BEQ .undefined
        RTS
        ELSE
        LDD 3,X
        BNE .known
        STX TMP4
        IF !BASIC8K
        LDAA CURLINE            ; search from the current line when the
        INCA                    ; target lies after it
        BEQ .start
        LDD 1,X
        SUBD CURLINE
        BLS .start
        LDX CURLPTR
        BRA .search
        ENDIF
.start
        LDX #PROGRAM
.search
        STX TMP3
        LDX TMP4
        LDD 1,X
        LDX TMP3
        JSR FIND_LINE_FROM
        BEQ .undefined
        STX TMP3
        LDD TMP3
        LDX TMP4
        STD 3,X
.known
        STD TMP3
        LDX TMP3
        RTS
        ENDIF
.undefined
        JMP ERR_UNDEFLINE

* ---------------------------------------------------------------------
* SKIP_LINEREF: TXTPTR moves past the line number item it is on.
* Returns A = the next character, X = TXTPTR.
* ---------------------------------------------------------------------
SKIP_LINEREF
        LDX TXTPTR
        LDAB #5
        ABX
        BRA SET_TXTPTR

* ---------------------------------------------------------------------
* JUMP_TO_LINE: the program goes on at the start of the line at X, its
* caches refreshed when they are of an older generation. BREAK is looked
* for here too (so that GOTO loops can be stopped); CONT then starts the
* line.
* ---------------------------------------------------------------------
JUMP_TO_LINE
        STX CURLPTR
        IF !BASIC8K
        LDAA 0,X
        EORA GENERATION
        ANDA #GEN_BITS
        BEQ .go
        JSR REFRESH_LINE
.go
        ENDIF
        LDD 2,X
        STD CURLINE
        LDAB #3                 ; X at the byte before the text
        ABX
        TST KBD_FLAG
        BPL .run
        STX TXTPTR              ; a key waits: BREAK?
        JSR BREAK_PRESSED
        BCS .break
        LDX TXTPTR
.run
        JMP STMT_NEXT
.break
        JSR KEEP_CONT
        INC CONTMODE            ; CONT starts the line
        JMP SHOW_BREAK

* ---------------------------------------------------------------------
* GOSUB line: a frame with the way back, then the line.
* GOSUB_TO (reached with JMP): the line pushed on the stack, TXTPTR =
* where RETURN goes back to.
* ---------------------------------------------------------------------
ST_GOSUB
        JSR CHRGET
        BSR LINE_HERE
        PSHX
        BSR SKIP_LINEREF
GOSUB_TO
        LDAB #GOSUB_SIZE
        BSR FRAME_ALLOC
        PULX
        BRA JUMP_TO_LINE

* ---------------------------------------------------------------------
* ON x GOTO/GOSUB l1, l2, ...: the x-th line; past the list when x is 0
* or larger than the list. ?ILLEGAL QUANTITY for x < 0 or x > 255.
* ---------------------------------------------------------------------
ST_ON
        JSR CHRGET
        JSR EVAL_BYTE
        STAB FLAGS              ; the count down to the line taken
        JSR CHRGOT
        CMPA #T_GOTO
        BEQ .kind
        CMPA #T_GOSUB
        BNE SYNTAX_ON
.kind   PSHA                    ; the kind, kept on the stack
        STD TMP4                ; the item chosen: none yet (D holds the
                                ; token, at no program address)
.item   JSR CHRGET
        CMPA #M_LINE
        BNE SYNTAX_ON
        DEC FLAGS
        BNE .next
        STX TMP4
.next   BSR SKIP_LINEREF
        CMPA #','
        BEQ .item
        LDX TMP4
        BMI .none               ; (the program lies below 0x8000)
        JSR LINE_TARGET
        PULA
        CMPA #T_GOSUB
        BNE .goto
        PSHX
        BRA GOSUB_TO
.goto   BRA JUMP_TO_LINE
.none   JMP NEWSTT
SYNTAX_ON                       ; ?SYNTAX ERROR, for ON and FOR
        JMP ERR_SYNTAX

* ---------------------------------------------------------------------
* FRAME_ALLOC: a new innermost frame of B bytes (1..255) below the
* others, which starts as both kinds do: its size, the current line and
* its start, and TXTPTR. Returns X = FRAMEPTR = the frame. ?OUT OF
* MEMORY when it would reach the variables. Changes A, B.
* ---------------------------------------------------------------------
FRAME_ALLOC
        PSHB
        NEGB                    ; D = FRAMEPTR - B
        LDAA #$FF
        ADDD FRAMEPTR
        BCC .full
        PSHB
        PSHA
        SUBD VAREND
        PULX                    ; (the flags stay)
        BCS .full
        STX FRAMEPTR
        PULB
        STAB 0,X                ; (FRAME_FOR or FRAME_GOSUB)
        LDD CURLINE
        STD FR_LINE,X
        LDD CURLPTR
        STD FR_LPTR,X
        LDD TXTPTR
        STD FR_TEXT,X
        RTS
.full
        JMP ERR_MEMORY

* ---------------------------------------------------------------------
* FOR v = start TO limit [STEP step]: a frame, then v = start. A frame
* of the same variable (with the loops inside it) goes first. The frame
* is made before the expressions are evaluated, which take their values
* straight into it (an array they make moves it: FRAMEPTR follows).
* ---------------------------------------------------------------------
ST_FOR
        JSR CHRGET
        CMPA #M_VARNUM
        BNE SYNTAX_ON
        JSR GETVAR
        JSR FIND_FOR            ; an older loop of this variable?
        BNE .new
        LDAB #FOR_SIZE
        ABX
        STX FRAMEPTR            ; found: it and the loops inside it go
.new
        LDAB #FOR_SIZE
        BSR FRAME_ALLOC
        LDD VARADR
        STD FR_VAR,X
        IF BASIC8K
        LDD NAME1               ; (as GETVAR left them)
        STD FR_NAME,X
        ENDIF
        LDAA #'='
        BSR .number
        LDX FRAMEPTR
        LDX FR_VAR,X
        JSR FP_STFAC            ; v = start
        LDAA #T_TO
        BSR .number
        LDAB #FR_LIMIT
        BSR .store
        JSR CHRGOT
        CMPA #T_STEP
        BNE .one
        BSR .number
        BRA .step
.one
        LDX #FP_ONE
        JSR FP_LDFAC
.step
        LDAB #FR_STEP
        BSR .store
        JSR FP_SIGN
        IF BASIC8K
        ORAA #1                 ; 1 for a step of 0 or more, -1 below 0
        ELSE
        ANDA #$80               ; bit 7: a step below 0
        ENDIF
        LDX FRAMEPTR
        STAA FR_SIGN,X          ; (the frame holds the line and its start)
        IF !BASIC8K
        LDX TXTPTR
        LDAA 0,X
        CMPA #':'
        BEQ .back
        TSTA
        BNE .slow               ; ELSE or ': through the statement loop
        LDAB CURLINE            ; the end of the line: the next line
        INCB                    ; ($FFxx: a direct line)
        BEQ .slow
        INX
        LDD 0,X
        BEQ .slow               ; (none: the program ends there)
        STX TMP1
        LDD 2,X
        LDX FRAMEPTR
        STD FR_LINE,X
        LDD TMP1
        STD FR_LPTR,X
        LDD TMP1
        ADDD #3
        STD FR_TEXT,X
        JMP NEWSTT
.slow
        LDX FRAMEPTR            ; NEXT goes back through NEWSTT
        INC FR_SIGN,X
        ENDIF
.back
        LDD TXTPTR
        IF !BASIC8K
        LDX FRAMEPTR            ; (the 8K BASIC comes with it in X)
        ENDIF
        STD FR_TEXT,X
        JMP NEWSTT
.store                          ; FAC into the frame's number at B
        LDX FRAMEPTR
        ABX
        JMP FP_STFAC
.number                         ; past the character A, then a number
        JSR SYNCHK
        JMP EVAL_NUMBER

* ---------------------------------------------------------------------
* RUN [line]: clears the variables and starts the program.
* ---------------------------------------------------------------------
ST_RUN
        JSR CLEAR_ALL
        JSR CHRGET
        CMPA #M_LINE
        BNE .first
        JMP GOTO_HERE
.first
        JSR END_OF_STATEMENT
        LDX #PROGRAM
        LDD 0,X
        BEQ TO_READY            ; no program
        JMP JUMP_TO_LINE

* ---------------------------------------------------------------------
* NEW: removes the program and the variables.
* ---------------------------------------------------------------------
ST_NEW
        JSR NO_ARGUMENTS
        JSR NEW_PROGRAM
TO_READY
        JMP READY

* ---------------------------------------------------------------------
* CLEAR [n]: removes the variables, strings, FOR and GOSUB frames; with
* n, the string space becomes n bytes. (The rest of the line looks its
* names up again: what it could reach of it again without coming back to
* the line's start lies after the CLEAR, so it was never looked up in
* the generation that the line holds.)
* ---------------------------------------------------------------------
ST_CLEAR
        JSR CHRGET
        JSR IS_END
        BEQ .clear
        JSR EVAL_NUMBER
        JSR FP_TOADDR
        STD TMP1
        LDD MEMTOP
        SUBD TMP1
        BCS .full
        STD TMP2                ; new bottom of the string space
        SUBD VARTAB             ; (both below 0x8000: no overflow)
        SUBD #STACK_SPARE
        BLT .full               ; less than STACK_SPARE left
        JSR END_OF_STATEMENT
        LDD TMP2
        STD STRBOT
.clear
        JSR CLEAR_ALL
        BRA STMT_DONE
.full
        JMP ERR_MEMORY

        IF !BASIC8K
* ---------------------------------------------------------------------
* TIMER = n: sets the tick counter (0..65535).
* ---------------------------------------------------------------------
ST_TIMER
        JSR CHRGET
        LDAA #'='
        JSR SYNCHK
        JSR EVAL_NUMBER
        JSR FP_TOADDR
        STD TICKS
        JMP NEWSTT

        ELSE
ST_TIMER    EQU ERR_SYNTAX
        ENDIF

* ---------------------------------------------------------------------
* POKE address, byte.
* ---------------------------------------------------------------------
ST_POKE
        JSR CHRGET
        JSR EVAL_NUMBER
        JSR FP_TOADDR
        PSHB
        PSHA
        JSR EXPECT_COMMA
        JSR EVAL_BYTE
        PULX
        STAB 0,X
        BRA STMT_DONE

        IF !BASIC8K
* ---------------------------------------------------------------------
* EXEC address: calls machine code there (it ends with RTS).
* ---------------------------------------------------------------------
ST_EXEC
        JSR CHRGET
        JSR EVAL_NUMBER
        JSR FP_TOADDR
        STD TMP1
        LDX TMP1
        JSR 0,X
        JMP NEWSTT

        ELSE
ST_EXEC     EQU ERR_SYNTAX
        ENDIF

* ---------------------------------------------------------------------
* CLS: clears the screen.
* ---------------------------------------------------------------------
ST_CLS
        JSR CHRGET
        JSR CLEAR_SCREEN
STMT_DONE                       ; (POKE and CLEAR end here too)
        JMP NEWSTT
