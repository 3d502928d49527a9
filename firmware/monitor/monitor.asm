* Proteus III monitor, 0xF800-0xFFFF: holds the processor vectors of the
* 8K setting, starts first and enters the 8K BASIC; MON (or an SWI in
* machine code) comes here.
*
* Each entry shows the registers that the SWI saved, then the prompt "*".
* Commands, one letter and hexadecimal numbers:
*
*   M addr [bb ...]    stores the bytes from addr on (none when one is
*                      wrong), then shows the row of 8 bytes at addr
*                      (hexadecimal and characters)
*   D addr [end]       dumps rows of 8 bytes from addr to end (8 rows
*                      without end); BREAK stops it
*   F start end bb     fills start..end with bb
*   G [addr]           calls addr with the A, B and X saved at the last
*                      entry, an RTS comes back to the prompt; without an
*                      address, goes on after the last entry's SWI
*   R                  shows the registers saved at the last entry
*   S start end [name] saves start..end on tape, a record of type M
*   L [name]           loads the next record of type M (of that name)
*                      where it was saved from
*   B                  back to BASIC, the program kept
*
* A wrong command or number shows "?" and the prompt again; an error of
* the tape routines shows "?" and its message ("?TAPE ERROR", "?BREAK").
*
* The monitor is assembled with the 8K BASIC (basic8k/basic8k.asm), whose
* routines it calls: it reads keys through KEY_WAIT, shows text and reads
* lines with the BASIC's screen routines, so that the screen column is
* counted in one place, and uses its tape routines. Its ROM also holds the
* conversions of the floating-point package (fp_convert.asm), which do not
* fit in the BASIC's.

PROMPT_MARK EQU '*'
ERROR_MARK  EQU '?'
DUMP_ROWS   EQU 8              ; rows of D without an end address
ROW_BYTES   EQU 8

* ---------------------------------------------------------------------
* MON_RESET: sets the stack, takes away the key flag that a cold start
* leaves, sets the tick counter and the IRQ hook that the 8K BASIC
* expects, and starts the BASIC. Never returns.
* ---------------------------------------------------------------------
MON_RESET
        LDS #STACK_TOP
        CLR KBD_FLAG
        LDAA #$7E               ; JMP opcode
        STAA IRQ_HOOK
        LDX #MON_RTI
        STX IRQ_HOOK+1
        LDX #0
        STX TICKS
        CLR MON_TRAP
        JMP COLD_START

* ---------------------------------------------------------------------
* IRQ: counts ticks (every 51.2 ms), then goes through IRQ_HOOK, which
* machine code may point elsewhere; its default returns.
* ---------------------------------------------------------------------
MON_IRQ
        LDX TICKS
        INX
        STX TICKS
        JMP IRQ_HOOK
MON_RTI
        RTI

* ---------------------------------------------------------------------
* PUT_HEX4: D in four hexadecimal digits. PUT_HEX2: A in two.
* They change A (PUT_HEX4 also B); keep X.
* ---------------------------------------------------------------------
PUT_HEX4
        PSHB
        BSR PUT_HEX2
        PULA
PUT_HEX2
        PSHA
        LSRA
        LSRA
        LSRA
        LSRA
        BSR .digit
        PULA
        ANDA #$0F
.digit  ADDA #'0'
        CMPA #'9'
        BLS .put
        ADDA #'A'-'9'-1
.put    JMP PUT_CHAR

* ---------------------------------------------------------------------
* SHOW_REGS: the registers saved at the last entry, in one row:
* "P=pppp A=aa B=bb X=xxxx S=ssss C=cc". Changes A, B, X.
* ---------------------------------------------------------------------
SHOW_REGS
        LDX #REGISTERS
.reg    LDAA 0,X                ; name, size, address; 0 ends
        BEQ .end
        JSR PUT_CHAR
        LDAA #'='
        JSR PUT_CHAR
        LDAB 1,X
        PSHX
        LDX 2,X
        LDAA 0,X
        DECB
        BEQ .byte
        LDD 0,X
        BSR PUT_HEX4
        BRA .next
.byte   BSR PUT_HEX2
.next   JSR PUT_SPACE
        PULX
        LDAB #4
        ABX
        BRA .reg
.end    JMP PUT_NEWLINE

REGISTERS
        FCB 'P',2
        FDB MON_PC
        FCB 'A',1
        FDB MON_A
        FCB 'B',1
        FDB MON_B
        FCB 'X',2
        FDB MON_X
        FCB 'S',2
        FDB MON_SP
        FCB 'C',1
        FDB MON_CC
        FCB 0

* ---------------------------------------------------------------------
* SWI: the monitor's entry, from MON or a breakpoint. Keeps the
* registers that the SWI pushed (PC is the address after the SWI) and
* the stack pointer before it, shows them and gives the prompt.
* ---------------------------------------------------------------------
SWI_ENTRY
        TSX                     ; X = the frame: CC, B, A, X, PC
        LDAA 0,X
        STAA MON_CC
        LDD 1,X
        STD MON_B               ; B, then A
        LDD 3,X
        STD MON_X
        LDD 5,X
        STD MON_PC
        LDAB #6
        ABX
        STX MON_SP              ; SP before the SWI
        STS MON_BASE            ; the monitor runs below the frame
        JSR FRESH_LINE
        BSR SHOW_REGS
        JMP PROMPT

* ---------------------------------------------------------------------
* SKIP_BLANKS: X moves past spaces. Returns A = the character there,
* flags of TSTA (Z: the end of the line), MON_PTR = X.
* ---------------------------------------------------------------------
SKIP_BLANKS
        LDAA 0,X
        CMPA #' '
        BNE .done
        INX
        BRA SKIP_BLANKS
.done   STX MON_PTR
        TSTA
        RTS

* ---------------------------------------------------------------------
* LINE_END: the error mark unless only spaces are left of the command.
* Changes A, X.
* ---------------------------------------------------------------------
LINE_END
        LDX MON_PTR
        BSR SKIP_BLANKS
        BNE ERROR_LINE
        RTS

* ---------------------------------------------------------------------
* GET_HEX: the hexadecimal number at MON_PTR (spaces before it skipped;
* it ends at a space or the end of the line, the last four digits
* counting). Returns carry clear and D = MON_VALUE = it, MON_PTR past
* it; carry set when no number is there. A number followed by anything
* else is the error mark. Changes A, B, X, MON_COUNT.
* NEED_HEX: the same, the error mark when no number is there.
* ---------------------------------------------------------------------
NEED_HEX
        BSR GET_HEX
        BCS ERROR_LINE
        RTS

GET_HEX
        LDX MON_PTR
        BSR SKIP_BLANKS
        CLR MON_VALUE
        CLR MON_VALUE+1
        CLR MON_COUNT
.digit  LDAA 0,X
        JSR FOLD
        SUBA #'0'
        CMPA #9
        BLS .take
        SUBA #'A'-'0'-10
        CMPA #10
        BLO .end
        CMPA #15
        BHI .end
.take   LDAB #4
.shift  ASL MON_VALUE+1
        ROL MON_VALUE
        DECB
        BNE .shift
        ORAA MON_VALUE+1
        STAA MON_VALUE+1
        INC MON_COUNT
        INX
        BRA .digit
.end    STX MON_PTR
        LDAA 0,X                ; a space or the end must follow
        BEQ .ended
        CMPA #' '
        BNE ERROR_LINE
.ended  LDAA MON_COUNT
        CMPA #1                 ; carry set: no digit
        LDD MON_VALUE
        RTS

* ---------------------------------------------------------------------
* MON_TRAPPED: an error or BREAK inside a command (the tape routines of the
* BASIC come here while MON_TRAP is set): "?" and the message at X,
* then the prompt.
* ERROR_LINE: "?" alone, then the prompt.
* PROMPT: the command loop. Never returns.
* ---------------------------------------------------------------------
MON_TRAPPED
        LDS MON_BASE
        PSHX
        BSR ERROR_SIGN
        PULX
        JSR PUT_TEXT
        BRA PROMPT
ERROR_LINE
        LDS MON_BASE
        BSR ERROR_SIGN
PROMPT
        LDS MON_BASE
        CLR MON_TRAP
        JSR FRESH_LINE
        LDAA #PROMPT_MARK
        JSR PUT_CHAR
        JSR READ_LINE
        BCS PROMPT              ; Escape: the line is abandoned
        JSR SKIP_BLANKS
        BEQ PROMPT              ; an empty line
        INX
        STX MON_PTR
        JSR FOLD
        LDX #COMMANDS
.find   LDAB 0,X
        BEQ ERROR_LINE
        CBA
        BEQ .found
        INX
        INX
        INX
        BRA .find
.found  LDX 1,X
        JSR 0,X
        BRA PROMPT

* ERROR_SIGN: a fresh row and the error mark. Changes A.
ERROR_SIGN
        JSR FRESH_LINE
        LDAA #ERROR_MARK
        JMP PUT_CHAR

* ---------------------------------------------------------------------
* M addr [bb ...]: stores the bytes, then shows the row at addr. The
* bytes are all read once before any is stored, so that a wrong one
* changes nothing.
* ---------------------------------------------------------------------
CMD_M
        JSR NEED_HEX
        STD MON_ADDR
        LDX MON_PTR
        STX MON_MARK
        CLR MON_PASS
.pass   LDX MON_ADDR
        STX MON_END
.byte   JSR GET_HEX
        BCS .done
        TSTA
        BNE .wrong              ; not a byte
        TST MON_PASS
        BEQ .byte
        LDX MON_END
        STAB 0,X
        INX
        STX MON_END
        BRA .byte
.done   TST MON_PASS
        BNE .show
        JSR LINE_END
        INC MON_PASS
        LDX MON_MARK
        STX MON_PTR
        BRA .pass
.show   BRA DUMP_ROW
.wrong  JMP ERROR_LINE

* ---------------------------------------------------------------------
* D addr [end]: rows of 8 bytes from addr up to the row that holds end.
* ---------------------------------------------------------------------
CMD_D
        JSR NEED_HEX
        STD MON_ADDR
        ADDD #DUMP_ROWS*ROW_BYTES-1
        STD MON_END
        JSR GET_HEX
        BCS .range
        STD MON_END
.range  JSR LINE_END
.row    JSR BREAK_PRESSED
        BCS .done
        BSR DUMP_ROW
        LDD MON_ADDR
        ADDD #ROW_BYTES-1
        BCS .done               ; the top of memory
        SUBD MON_END
        BHS .done
        LDD MON_ADDR
        ADDD #ROW_BYTES
        STD MON_ADDR
        BRA .row
.done   RTS

* ---------------------------------------------------------------------
* DUMP_ROW: "aaaa bb bb bb bb bb bb bb bb cccccccc" for the 8 bytes at
* MON_ADDR; a byte that is no character (32..95) shows as ".".
* Changes A, B, X.
* ---------------------------------------------------------------------
DUMP_ROW
        LDD MON_ADDR
        JSR PUT_HEX4
        LDX MON_ADDR
        LDAB #ROW_BYTES
.hex    JSR PUT_SPACE
        LDAA 0,X
        JSR PUT_HEX2
        INX
        DECB
        BNE .hex
        JSR PUT_SPACE
        LDX MON_ADDR
        LDAB #ROW_BYTES
.char   LDAA 0,X
        CMPA #' '
        BLO .dot
        CMPA #'_'
        BLS .put
.dot    LDAA #'.'
.put    JSR PUT_CHAR
        INX
        DECB
        BNE .char
        JMP PUT_NEWLINE

* ---------------------------------------------------------------------
* NEED_RANGE: start and end at MON_PTR: MON_ADDR = start, MON_END =
* end, D = the byte count; the error mark when end is below start.
* ---------------------------------------------------------------------
NEED_RANGE
        JSR NEED_HEX
        STD MON_ADDR
        JSR NEED_HEX
        STD MON_END
        SUBD MON_ADDR
        BCS .wrong
        ADDD #1
        RTS
.wrong  JMP ERROR_LINE

* ---------------------------------------------------------------------
* F start end bb: fills the range with bb.
* ---------------------------------------------------------------------
CMD_F
        BSR NEED_RANGE
        JSR NEED_HEX
        TSTA
        BNE .wrong
        PSHB
        JSR LINE_END
        PULB
        LDX MON_ADDR
.fill   STAB 0,X
        CPX MON_END
        BEQ .done
        INX
        BRA .fill
.done   RTS
.wrong  JMP ERROR_LINE

* ---------------------------------------------------------------------
* G [addr]: calls addr with A, B and X as saved at the last entry;
* without an address, goes on after the SWI of the last entry (MON or a
* breakpoint) with every register as it was then.
* ---------------------------------------------------------------------
CMD_G
        JSR GET_HEX
        BCC .go
        LDS MON_BASE            ; no address: back where the SWI stopped,
        RTI                     ; all registers as they were
.go     STD MON_ADDR
        JSR LINE_END
        LDX MON_ADDR            ; under it the way back to the command
        PSHX                    ; loop, for the code's RTS
        LDAA MON_A
        LDAB MON_B
        LDX MON_X
        RTS

* ---------------------------------------------------------------------
* R: the registers saved at the last entry.
* ---------------------------------------------------------------------
CMD_R
        JSR LINE_END
        JMP SHOW_REGS

* ---------------------------------------------------------------------
* B: back to BASIC, the program kept.
* ---------------------------------------------------------------------
CMD_B
        JSR LINE_END
        JMP WARM_START

* ---------------------------------------------------------------------
* TAPE_NAME_OF: TAPE_NAME = the word at MON_PTR (quotes left out, upper
* case, cut to 5 characters), empty when there is none; the error mark
* when more follows. Changes A, B, X.
* ---------------------------------------------------------------------
TAPE_NAME_OF
        LDX MON_PTR
        JSR SKIP_BLANKS
        CLRB
.char   LDAA 0,X
        BEQ .end
        CMPA #' '
        BEQ .end
        INX
        CMPA #'"'
        BEQ .char
        CMPB #TAPE_NAME_MAX
        BHS .char
        JSR FOLD
        PSHX
        LDX #TAPE_NAME
        ABX
        STAA 0,X
        PULX
        INCB
        BRA .char
.end    STX MON_PTR
        LDX #TAPE_NAME
        ABX
        CLR 0,X
        JMP LINE_END


* ---------------------------------------------------------------------
* S start end [name]: saves the range on tape as a record of type M.
* ---------------------------------------------------------------------
CMD_S
        JSR NEED_RANGE
        STD TAPE_LENGTH
        LDX MON_ADDR
        STX TAPE_START
        BSR TAPE_NAME_OF
        INC MON_TRAP
        LDAA #'M'
        JMP WRITE_RECORD

* ---------------------------------------------------------------------
* L [name]: loads the next record of type M (of that name) where it was
* saved from. "FOUND name" for every record passed; a wrong sum is
* ?TAPE ERROR.
* ---------------------------------------------------------------------
CMD_L
        BSR TAPE_NAME_OF
        INC MON_TRAP
        LDAA #'M'
        STAA TAPETYPE
        STS TAPESP
        JSR FIND_RECORD
        LDX TAPE_START
        JSR READ_BYTES
        LDAA TAPE_DATA
        CMPA CHKSUM
        BNE .bad
        RTS
.bad    JMP ERR_TAPE

COMMANDS
        FCB 'M'
        FDB CMD_M
        FCB 'D'
        FDB CMD_D
        FCB 'F'
        FDB CMD_F
        FCB 'G'
        FDB CMD_G
        FCB 'R'
        FDB CMD_R
        FCB 'S'
        FDB CMD_S
        FCB 'L'
        FDB CMD_L
        FCB 'B'
        FDB CMD_B
        FCB 0

* ---------------------------------------------------------------------
* The conversions of the floating-point package, for the 8K BASIC.
* ---------------------------------------------------------------------
        INCLUDE "../basic14k/fp_convert.asm"
        INCLUDE "../basic14k/fp_functions.asm"

MON_END_ADDR EQU *
        ASSERT MON_END_ADDR <= VEC_SCI, "the monitor runs into the vectors"

        ORG VEC_SCI
        FDB MON_RTI             ; SCI
        FDB MON_RTI             ; timer overflow
        FDB MON_RTI             ; output compare
        FDB MON_RTI             ; input capture
        FDB MON_IRQ             ; IRQ
        FDB SWI_ENTRY           ; SWI
        FDB MON_RESET           ; NMI
        FDB MON_RESET           ; reset
