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
*                      address, goes on where the last entry stopped
*                      with all the registers saved (after the SWI of MON
*                      or of machine code, at the breakpoint itself)
*   R [r value ...]    sets registers (P A B X S C) for the next G, then
*                      shows them all
*   K [addr]           sets a breakpoint at addr, or clears the one there;
*                      without an address, shows them (4 at most)
*   S start end [name] saves start..end on tape, a record of type M
*   L [name]           loads the next record of type M (of that name)
*                      where it was saved from
*   B                  back to BASIC, the program kept
*
* A wrong command or number shows "?" and the prompt again; an error of
* the tape routines shows "?" and its message ("?TAPE ERROR", "?BREAK").
*
* Breakpoints: G puts an SWI at each address set with K (but the one it
* starts from) and keeps the byte it replaces; every entry takes them out
* again, so that memory always shows its own bytes at the prompt. The
* monitor runs on a stack of its own, started afresh at each entry; code
* started by G addr runs from the stack of the last entry from outside
* (MON, or a breakpoint in code the monitor did not start), so that
* breakpoints and G addr may follow each other for ever.
*
* The monitor is assembled with the 8K BASIC (basic8k/basic8k.asm), whose
* routines it calls: it reads keys through KEY_WAIT, shows text and reads
* lines with the BASIC's screen routines, so that the screen column is
* counted in one place, and uses its tape routines. Its ROM also holds the
* parts of the BASIC that do not fit in the BASIC's (basic8k.asm lists
* them).

PROMPT_MARK EQU '*'
ERROR_MARK  EQU '?'
DUMP_ROWS   EQU 8              ; rows of D without an end address
ROW_BYTES   EQU 8
MON_DIGIT   EQU MON_COUNT      ; GET_HEX: the digit being added
SWI_OPCODE  EQU $3F            ; what a breakpoint puts in memory

* ---------------------------------------------------------------------
* MON_RESET: takes away the key flag that a cold start leaves, clears
* the breakpoints and the command state, and starts the BASIC, whose
* cold start sets the stack, the tick counter and the IRQ hook (which
* returns through MON_RTI). Never returns.
* ---------------------------------------------------------------------
MON_RESET
        CLR KBD_FLAG
        LDX #MON_TRAP           ; no breakpoints, no command running
.clear  CLR 0,X
        INX
        CPX #MON_BREAKS_END
        BNE .clear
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
* G [addr]: calls addr with A, B and X as saved (or set by R), from the
* stack of the last entry from outside, with the way back to the prompt
* on it for the code's RTS; without an address, goes on at the saved PC
* with all the saved registers, the SWI's frame built again below the
* saved SP. The breakpoints go in first, but the one where it starts.
* ---------------------------------------------------------------------
CMD_G
        JSR GET_HEX
        BCC .call
        LDX MON_PC              ; no address: where the entry stopped
        BSR PLANT_BREAKS
        LDS MON_SP
        LDX #MON_REGS+7
        LDAB #7
.frame  DEX                     ; PC, X, A, B, CC, as an SWI pushes them
        LDAA 0,X
        PSHA
        DECB
        BNE .frame
        RTI
.call   STD MON_ADDR
        JSR LINE_END
        LDX MON_ADDR
        BSR PLANT_BREAKS
        LDAA #1
        STAA MON_INCODE
        LDS MON_HOME
        LDX #CODE_RETURNED      ; the way back for the code's RTS
        PSHX
        LDX MON_ADDR
        PSHX
        LDAA MON_A
        LDAB MON_B
        LDX MON_X
        RTS

* CODE_RETURNED: the code that G addr called has returned: the prompt,
* on the monitor's stack again, the breakpoints taken out.
CODE_RETURNED
        LDS #MON_STACK
        CLR MON_INCODE
        BSR LIFT_BREAKS
        JMP PROMPT

* ---------------------------------------------------------------------
* LIFT_BREAKS: every breakpoint's SWI goes, its byte back (when the SWI is
* still there); when the entry came from one of them, MON_PC = its
* address. Changes A, B, X.
* PLANT_BREAKS: an SWI at every breakpoint but the one at X, its byte
* kept. Changes A, B, X, TMP2.
* ---------------------------------------------------------------------
LIFT_BREAKS
        LDX #MON_BREAKS
.slot   TST 3,X
        BEQ .next               ; not in memory
        CLR 3,X
        LDAB 2,X                ; the byte it replaced
        PSHX
        LDX 0,X
        LDAA 0,X
        CMPA #SWI_OPCODE
        BNE .gone
        STAB 0,X
        INX                     ; stopped by it: PC back on it
        CPX MON_PC
        BNE .gone
        DEX
        STX MON_PC
.gone   PULX
.next   JSR NEXT_SLOT
        BNE .slot
        RTS

PLANT_BREAKS
        STX TMP2
        LDX #MON_BREAKS
.slot   LDD 0,X
        BEQ .next               ; none
        SUBD TMP2
        BEQ .next               ; where G starts
        PSHX
        LDX 0,X
        LDAA 0,X
        LDAB #SWI_OPCODE
        STAB 0,X
        PULX
        STAA 2,X
        INC 3,X
.next   BSR NEXT_SLOT
        BNE .slot
        RTS

* ---------------------------------------------------------------------
* SWI: the monitor's entry, from MON, a breakpoint or an SWI of machine
* code. Keeps the registers that the SWI pushed and the stack pointer
* before it, takes the breakpoints out (a breakpoint's PC is its own
* address), shows the registers and gives the prompt, on the monitor's
* own stack. MON from BASIC always comes from outside.
* ---------------------------------------------------------------------
SWI_ENTRY
        LDX #MON_REGS           ; the frame, in the order pushed: CC, B,
        LDAB #7                 ; A, X, PC
.frame  PULA
        STAA 0,X
        INX
        DECB
        BNE .frame
        STS MON_SP              ; SP before the SWI
        LDS #MON_STACK
        LDX MON_PC
        CPX #ST_MON+1           ; (the SWI of MON)
        BNE .where
        CLR MON_INCODE
.where  TST MON_INCODE          ; from outside: code that G addr starts
        BNE .lift               ; runs from here
        LDX MON_SP
        STX MON_HOME
.lift   BSR LIFT_BREAKS
        JSR FRESH_LINE
        BSR SHOW_REGS
        JMP PROMPT

* ---------------------------------------------------------------------
* SHOW_REGS: the registers saved at the last entry, in one row:
* "P=pppp A=aa B=bb X=xxxx S=ssss C=cc", left open (the prompt that
* follows starts a fresh row). Changes A, B, X.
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
.hex    LDAA 0,X                ; its bytes, high byte first
        JSR PUT_HEX2
        INX
        DECB
        BNE .hex
        JSR PUT_SPACE
        PULX
        LDAB #4
        ABX
        BRA .reg
.end    RTS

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

* NEXT_SLOT: X moves to the next breakpoint's slot; Z at their end.
* Changes B.
NEXT_SLOT
        LDAB #BREAK_SIZE
        ABX
        CPX #MON_BREAKS_END
        RTS

* ---------------------------------------------------------------------
* R [r value ...]: sets the registers named (P A B X S C, two digits at
* most for A, B and C), then shows them all.
* ---------------------------------------------------------------------
CMD_R
.reg    BSR SKIP_BLANKS
        BEQ SHOW_REGS           ; (then shows them all)
        INX
        STX MON_PTR
        LDX #REGISTERS          ; name, size, address
        LDAB #4
        JSR FIND_LETTER
        LDAB 1,X                ; then the value, of its size
        LDX 2,X
        PSHX
        DECB
        BNE .word
        BSR NEED_BYTE
        PULX
        STAB 0,X
        BRA .reg
.word   BSR NEED_HEX
        PULX
        STD 0,X
        BRA .reg

* ---------------------------------------------------------------------
* B: back to BASIC, the program kept.
* ---------------------------------------------------------------------
CMD_B
        BSR LINE_END
        CLR MON_INCODE
        JMP WARM_START

* ---------------------------------------------------------------------
* F start end bb: fills the range with bb.
* ---------------------------------------------------------------------
CMD_F
        BSR NEED_RANGE
        BSR NEED_BYTE
        BSR LINE_END            ; (keeps B)
        LDX MON_ADDR
        DEX
.fill   INX
        STAB 0,X
        CPX MON_END
        BNE .fill
        RTS

* ---------------------------------------------------------------------
* K [addr]: sets a breakpoint at addr, or clears the one there; "?" when
* all are in use or addr is 0. Without an address: their addresses.
* ---------------------------------------------------------------------
CMD_K
        BSR GET_HEX
        BCS .show
        BEQ .wrong              ; (D = 0: no breakpoint there)
        BSR LINE_END
        LDX #MON_BREAKS         ; set already: cleared
.same   LDD 0,X
        SUBD MON_VALUE
        BEQ .store              ; (D = 0)
        BSR NEXT_SLOT
        BNE .same
        LDX #MON_BREAKS         ; else a free slot takes it
.free   LDD 0,X
        BEQ .set
        BSR NEXT_SLOT
        BNE .free
.wrong  BRA ERROR_LINE
.set    LDD MON_VALUE
.store  STD 0,X
        RTS
.show   LDX #MON_BREAKS         ; (at the end of the line)
.list   LDD 0,X
        BEQ .skip
        JSR PUT_HEX4
        JSR PUT_SPACE
.skip   BSR NEXT_SLOT
        BNE .list
        RTS                     ; (the prompt starts a fresh row)

* ---------------------------------------------------------------------
* SKIP_BLANKS: MON_PTR moves past spaces. Returns X = MON_PTR, A = the
* character there, flags of TSTA (Z: the end of the line).
* ---------------------------------------------------------------------
SKIP_BLANKS
        LDX MON_PTR
        JSR SKIP_SPACES
        STX MON_PTR
        TSTA
        RTS

* ---------------------------------------------------------------------
* NEED_RANGE: start and end at MON_PTR: MON_ADDR = start, MON_END =
* end, D = the byte count; the error mark when end is below start.
* ---------------------------------------------------------------------
NEED_RANGE
        BSR NEED_HEX
        STD MON_ADDR
        BSR NEED_HEX
        STD MON_END
        SUBD MON_ADDR
        BCS ERROR_LINE
        ADDD #1
        RTS

* ---------------------------------------------------------------------
* LINE_END: the error mark unless only spaces are left of the command.
* Changes A, X.
* ---------------------------------------------------------------------
LINE_END
        BSR SKIP_BLANKS
        BNE ERROR_LINE
        RTS

* ---------------------------------------------------------------------
* GET_HEX: the hexadecimal number at MON_PTR (spaces before it skipped;
* it ends at a space or the end of the line, the last four digits
* counting). Returns carry clear and D = MON_VALUE = it, MON_PTR past
* it; carry set when no number is there, that is at the end of the line
* (anything else is the error mark, as is a number followed by anything
* but a space). Changes A, B, X, MON_DIGIT.
* NEED_HEX: the same, the error mark when no number is there.
* NEED_BYTE: NEED_HEX for a number below 256, returned in B.
* ---------------------------------------------------------------------
NEED_BYTE
        BSR NEED_HEX
        TSTA
        BNE ERROR_LINE          ; not a byte
        RTS

NEED_HEX
        BSR GET_HEX
        BCS ERROR_LINE
        RTS

GET_HEX
        BSR SKIP_BLANKS
        CLRA
        CLRB
        STD MON_VALUE
.digit  LDAA 0,X
        JSR FOLD
        SUBA #'0'
        CMPA #9
        BLS .take
        SUBA #'A'-'0'           ; 'A'..'F' to 0..5, anything else above
        CMPA #5
        BHI .end
        ADDA #10
.take   STAA MON_DIGIT
        LDD MON_VALUE           ; the value x 16 + the digit
        ASLD
        ASLD
        ASLD
        ASLD
        ORAB MON_DIGIT
        STD MON_VALUE
        INX
        BRA .digit
.end    LDAA 0,X                ; a space or the end must follow
        BEQ .ended
        CMPA #' '
        BNE ERROR_LINE
.ended  CPX MON_PTR             ; no digit: carry set (else X is past
        BNE .digits             ; MON_PTR: carry clear)
        SEC
.digits STX MON_PTR
        LDD MON_VALUE
        RTS

* ---------------------------------------------------------------------
* ERROR_LINE: "?" alone, then the prompt.
* PROMPT: the command loop (an error or BREAK of the BASIC's tape
* routines inside a command comes back here while MON_TRAP is set, its
* message shown). Never returns.
* ---------------------------------------------------------------------
ERROR_LINE
        BSR ERROR_SIGN
PROMPT
        LDS #MON_STACK
        CLR MON_TRAP
        LDAA #PROMPT_MARK
        BSR FRESH_MARK
        JSR READ_LINE
        BCS PROMPT              ; Escape: the line is abandoned
        STX MON_PTR
        BSR SKIP_BLANKS
        BEQ PROMPT              ; an empty line
        INX
        STX MON_PTR
        LDX #COMMANDS
        LDAB #3
        BSR FIND_LETTER
        LDX 1,X
        JSR 0,X
        BRA PROMPT

* FIND_LETTER: X = the entry for the letter A (in either case) in the
* table at X, whose entries of B bytes start with their letter in upper
* case (0 ends the table); the error mark when the letter has none.
* Changes A.
FIND_LETTER
        JSR FOLD
.entry  TST 0,X
        BEQ ERROR_LINE
        CMPA 0,X
        BEQ .found
        ABX
        BRA .entry
.found  RTS

* ERROR_SIGN: a fresh row and the error mark (the BASIC's errors start
* with it too). FRESH_MARK: a fresh row and the mark in A.
* Both change A; keep X.
ERROR_SIGN
        LDAA #ERROR_MARK
FRESH_MARK
        JSR FRESH_LINE          ; (keeps A)
        JMP PUT_CHAR

* ---------------------------------------------------------------------
* M addr [bb ...]: stores the bytes, then shows the row at addr. The
* bytes are all read once before any is stored, so that a wrong one
* changes nothing.
* ---------------------------------------------------------------------
CMD_M
        BSR NEED_HEX
        STD MON_ADDR
        LDX MON_PTR             ; the checking pass: MON_MARK = where the
        STX MON_MARK            ; bytes start; the storing pass: 0
.pass   LDX MON_ADDR
        STX MON_END
.byte   JSR GET_HEX
        BCS .done
        TSTA
        BNE ERROR_LINE          ; not a byte
        LDX MON_MARK
        BNE .byte
        LDX MON_END
        STAB 0,X
        INX
        STX MON_END
        BRA .byte
.done   LDX MON_MARK            ; (at the end of the line)
        BEQ DUMP_ROW
        STX MON_PTR
        LDX #0
        STX MON_MARK
        BRA .pass

* ---------------------------------------------------------------------
* PUT_HEX4: D in four hexadecimal digits. PUT_HEX2: A in two.
* They change A (PUT_HEX4 also B); keep X (PUT_HEX2 also B).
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
.digit  ADDA #$90                ; 0..9 to '0'..'9', 10..15 to 'A'..'F':
        DAA                     ; the decimal adjusts carry the letters
        ADCA #$40               ; past the digits
        DAA
        JMP PUT_CHAR

* ---------------------------------------------------------------------
* D addr [end]: rows of 8 bytes from addr up to the row that holds end.
* ---------------------------------------------------------------------
CMD_D
        JSR NEED_HEX
        STD MON_ADDR
        ADDD #DUMP_ROWS*ROW_BYTES-1
        BCC .end
        LDD #$FFFF              ; the rows end at the top of memory
.end    STD MON_END
        JSR GET_HEX
        BCS .range
        STD MON_END
.range  JSR LINE_END
.row    JSR BREAK_PRESSED
        BCS .done
        BSR DUMP_ROW
        LDD MON_ADDR
        ADDD #ROW_BYTES
        BCS .done               ; the top of memory
        STD MON_ADDR
        LDD MON_END             ; on unless that row held end
        SUBD MON_ADDR
        BCC .row
.done   RTS

* ---------------------------------------------------------------------
* DUMP_ROW: "aaaa bb bb bb bb bb bb bb bb cccccccc" for the 8 bytes at
* MON_ADDR; a byte that is no character (32..95) shows as ".".
* Changes A, B, X.
* ---------------------------------------------------------------------
DUMP_ROW
        LDD MON_ADDR
        BSR PUT_HEX4
        LDX MON_ADDR
        LDAB #ROW_BYTES
.hex    JSR PUT_SPACE
        LDAA 0,X
        BSR PUT_HEX2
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
* TAPE_NAME_OF: TAPE_NAME = the word at MON_PTR (quotes left out, upper
* case, cut to 5 characters), empty when there is none; the error mark
* when more follows. Then MON_TRAP is set (the tape routines' errors
* come back to the monitor) and A = 'M', the type of the records that
* S and L write and read. Changes B, X.
* ---------------------------------------------------------------------
TAPE_NAME_OF
        JSR SKIP_BLANKS
        CLR TAPE_NAME
        CLRB
.char   LDAA 0,X
        BEQ .end
        CMPA #' '
        BEQ .end
        INX
        CMPA #'"'
        BEQ .char
        JSR NAME_CHAR
        BRA .char
.end    STX MON_PTR
        JSR LINE_END
        INC MON_TRAP
        LDAA #'M'
        RTS


* ---------------------------------------------------------------------
* S start end [name]: saves the range on tape as a record of type M.
* ---------------------------------------------------------------------
CMD_S
        JSR NEED_RANGE
        STD TAPE_LENGTH
        LDX MON_ADDR
        STX TAPE_START
        BSR TAPE_NAME_OF
        JMP WRITE_RECORD

* ---------------------------------------------------------------------
* L [name]: loads the next record of type M (of that name) where it was
* saved from. "FOUND name" for every record passed; a wrong sum is
* ?TAPE ERROR.
* ---------------------------------------------------------------------
CMD_L
        BSR TAPE_NAME_OF
        JSR FIND_RECORD
        LDX TAPE_START
        JSR READ_BYTES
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
        FCB 'K'
        FDB CMD_K
        FCB 'S'
        FDB CMD_S
        FCB 'L'
        FDB CMD_L
        FCB 'B'
        FDB CMD_B
        FCB 0
