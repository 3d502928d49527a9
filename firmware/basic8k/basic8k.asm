* Proteus III 8K BASIC, 0xC000-0xDFFF.
*
* The same language as the 14K BASIC made to fit 8K: this file assembles
* the 14K BASIC's sources a second time with BASIC8K set. It keeps the
* numbers (the same 5-byte format, + - * / and the comparisons, INT, ABS,
* SGN), strings (literals, variables, +, comparisons, LEN), arrays of one
* dimension, FOR/NEXT, GOSUB/RETURN, IF/THEN, GOTO, PRINT with ; , and
* the 16-column zones, INPUT, DATA/READ/RESTORE, PEEK/POKE, CSAVE/CLOAD,
* LIST [n], RUN, NEW, END, STOP, CONT, REM, CLEAR, CLS and MON. It leaves
* out SQR and the other functions of the package, ^, AND, OR, NOT, RND,
* the string functions but LEN, DEF FN, ON, ELSE, PRINT @, TAB, SPC,
* TIMER, INKEY$, USR, POS, FRE, EXEC, CLEAR n, CSAVEM, CLOADM, integer
* variables, arrays of more than one dimension and LIST ranges; each
* says ?SYNTAX ERROR (their keywords stay in the table). Numbers are kept
* in the program by their value only, so LIST shows them as PRINT does.
*
* Its own parts (this folder):
*
*   entry table     fixed entry points for the monitor, at 0xC000
*   startup8k.asm   cold and warm start, MON
*   screen8k.asm    characters to the terminal, the column counted (the
*                   terminal keeps its own cursor with this ROM)
*   arrays8k.asm    DIM and the making of arrays of one dimension
*   fp_div8k.asm    the division of the floating-point package, smaller
*   ram8k.inc       the RAM bytes of this ROM and the monitor
*
* The monitor (0xF800-0xFFFF) holds the vectors, starts first and enters
* COLD_START through the table; it reads keys through KEY_WAIT and shows
* text through the table too, and it holds the conversions of the
* floating-point package (FP_FIN, FP_FOUT and kin, fp_convert.asm) for
* this ROM, which reaches them through the monitor's own table: the two
* ROMs are always mapped together, and the whole of both holds no room to
* spare.

BASIC8K EQU 1

        INCLUDE "proteus.inc"
        INCLUDE "../basic14k/basic_ram.inc"
        INCLUDE "ram8k.inc"
        INCLUDE "../basic14k/basic_tokens.inc"
        INCLUDE "basic8k_entries.inc"
        INCLUDE "../monitor/monitor_entries.inc"

* The conversions of the floating-point package, in the monitor ROM (the two ROMs are always mapped together).
FP_FROMU    EQU MON_FP_FROMU
FP_FROMD    EQU MON_FP_FROMD
FP_TOINT    EQU MON_FP_TOINT
FP_TOADDR   EQU MON_FP_TOADDR
FP_FIN      EQU MON_FP_FIN
FP_FOUT     EQU MON_FP_FOUT

KEY_READ_ADDR EQU $C9C8        ; fixed: the keyboard simulation jumps here

* ---------------------------------------------------------------------
* Entry table for the monitor, at the addresses basic8k_entries.inc
* names: the monitor reads keys and shows text through it, uses the tape
* routines, and its number conversions use the arithmetic here.
* ---------------------------------------------------------------------
        ORG $C000
        ASSERT * == B8_COLD
        JMP COLD_START
        ASSERT * == B8_WARM
        JMP WARM_START
        ASSERT * == B8_PUT_CHAR
        JMP PUT_CHAR
        ASSERT * == B8_PUT_TEXT
        JMP PUT_TEXT
        ASSERT * == B8_NEWLINE
        JMP PUT_NEWLINE
        ASSERT * == B8_FRESH_LINE
        JMP FRESH_LINE
        ASSERT * == B8_READ_LINE
        JMP READ_LINE
        ASSERT * == B8_BREAK
        JMP BREAK_PRESSED
        ASSERT * == B8_FOLD
        JMP FOLD
        ASSERT * == B8_WRITE_RECORD
        JMP WRITE_RECORD
        ASSERT * == B8_FIND_RECORD
        JMP FIND_RECORD
        ASSERT * == B8_READ_BYTES
        JMP READ_BYTES
        ASSERT * == B8_ERR_TAPE
        JMP ERR_TAPE
        ASSERT * == B8_FP_ZERO
        JMP FP_ZERO
        ASSERT * == B8_FP_ROUND
        JMP FP_ROUND
        ASSERT * == B8_FP_NORM40
        JMP FP_NORM40
        ASSERT * == B8_FP_NORMALIZE
        JMP FP_NORMALIZE
        ASSERT * == B8_FP_MULX
        JMP FP_MULX
        ASSERT * == B8_FP_DIVX
        JMP FP_DIVX
        ASSERT * == B8_FP_LDFAC
        JMP FP_LDFAC
        ASSERT * == B8_FP_LDARG
        JMP FP_LDARG
        ASSERT * == B8_FP_FAC2ARG
        JMP FP_FAC2ARG
        ASSERT * == B8_FP_INT
        JMP FP_INT
        ASSERT * == B8_MUL_MANTISSAS
        JMP MUL_MANTISSAS
        ASSERT * == B8_ERR_ILLQTY
        JMP ERR_ILLQTY
        ASSERT * == B8_ERR_OVERFLOW
        JMP ERR_OVERFLOW
        ASSERT * == B8_ENTRIES_END

        INCLUDE "startup8k.asm"
        INCLUDE "screen8k.asm"
        INCLUDE "../basic14k/screen.asm"
        INCLUDE "../basic14k/startup.asm"
        INCLUDE "../basic14k/errors.asm"
        INCLUDE "../basic14k/editor.asm"
        INCLUDE "../basic14k/tokenizer.asm"
        INCLUDE "arrays8k.asm"
        ASSERT * <= KEY_READ_ADDR, "the code before the key routine runs into it"

* ---------------------------------------------------------------------
* Keyboard, at the same fixed points as in the 14K BASIC. KEY_WAIT waits
* for a key and returns its code in A, the key acknowledged. The
* keyboard simulation enters KEY_READ directly with a key in KBD_DATA.
* The monitor waits for its keys here too. Keeps B and X.
* ---------------------------------------------------------------------
        ORG KEY_READ_ADDR
KEY_READ
        LDAA KBD_DATA
        BRA KEY_TAKEN
KEY_WAIT
        TST KBD_FLAG
        BPL KEY_WAIT
        BRA KEY_READ
KEY_TAKEN
        CLR KBD_FLAG
        RTS

        ASSERT KEY_READ == $C9C8
        ASSERT KEY_WAIT == $C9CD

        INCLUDE "../basic14k/lister.asm"
        INCLUDE "../basic14k/interp.asm"
        INCLUDE "../basic14k/expressions.asm"
        INCLUDE "../basic14k/variables.asm"
        INCLUDE "../basic14k/arrays.asm"
        INCLUDE "../basic14k/functions.asm"
        INCLUDE "../basic14k/strings.asm"
        INCLUDE "../basic14k/printing.asm"
        INCLUDE "../basic14k/input.asm"
        INCLUDE "../basic14k/tape.asm"

        INCLUDE "../basic14k/fp_core.asm"
        INCLUDE "fp_div8k.asm"

ROM_END EQU *
        ASSERT ROM_END <= $E000, "the 8K BASIC runs past 0xDFFF"
