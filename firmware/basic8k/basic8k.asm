* Proteus III 8K BASIC, 0xC000-0xDFFF, and the monitor, 0xF800-0xFFFF.
*
* The same language as the 14K BASIC made to fit 8K: this file assembles
* the 14K BASIC's sources a second time with BASIC8K set, and what that
* leaves out stands between IF !BASIC8K and ENDIF (firmware/README.md
* lists it). The two ROMs of the 8K setting are always mapped together,
* so this one program fills both: the BASIC from 0xC000 and the monitor
* (monitor/monitor.asm) from 0xF800, with the parts of the BASIC that do
* not fit below 0xE000 (the files are placed so that the code before the
* fixed key routine and each ROM fill up). The build writes the two
* images from it.
*
* Its own parts (this folder):
*
*   startup8k.asm   cold and warm start, MON
*   screen8k.asm    characters to the terminal, the column counted (the
*                   terminal keeps its own cursor with this ROM)
*   fp_div8k.asm    the division of the floating-point package, smaller
*   ram8k.inc       the RAM bytes of this ROM and the monitor

BASIC8K EQU 1

        INCLUDE "proteus.inc"
        INCLUDE "../basic14k/basic_ram.inc"
        INCLUDE "ram8k.inc"
        INCLUDE "../basic14k/fp_vars.inc"
        INCLUDE "../basic14k/basic_tokens.inc"

KEY_READ_ADDR EQU $C9C8        ; fixed: the keyboard simulation jumps here

* ---------------------------------------------------------------------
* Entry points for machine code, at fixed addresses: the cold start (as
* at reset, the monitor's state cleared too), the warm start, and
* PUT_CHAR (the character in A to the screen, A, B and X kept).
* ---------------------------------------------------------------------
        ORG $C000
        ASSERT * == $C000
        JMP MON_RESET
        ASSERT * == $C003
        JMP WARM_START
        ASSERT * == $C006
        JMP PUT_CHAR

* The files are placed so that the three areas fill up: the code before
* the fixed key routine, the rest of the BASIC's ROM, and the monitor's
* ROM after the monitor.
        INCLUDE "startup8k.asm"
* (files before the key routine)
        INCLUDE "../basic14k/editor.asm"
        INCLUDE "../basic14k/errors.asm"
        INCLUDE "../basic14k/strings.asm"
        INCLUDE "../basic14k/variables.asm"
        INCLUDE "../basic14k/fp_convert.asm"
* (end)
LOW_END EQU *
        ASSERT LOW_END <= KEY_READ_ADDR, "the code before the key routine runs into it"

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

* (files after the key routine)
        INCLUDE "../basic14k/input.asm"
        INCLUDE "../basic14k/functions.asm"
        INCLUDE "../basic14k/fp_whole.asm"
        INCLUDE "../basic14k/arrays.asm"
        INCLUDE "../basic14k/interp.asm"
        INCLUDE "../basic14k/fp_core.asm"
        INCLUDE "fp_div8k.asm"
        INCLUDE "../basic14k/tokenizer.asm"
        INCLUDE "../basic14k/lister.asm"
        INCLUDE "../basic14k/startup.asm"
        INCLUDE "screen8k.asm"
        INCLUDE "../basic14k/printing.asm"
        INCLUDE "../basic14k/fp_functions.asm"
* (end)

ROM_END EQU *
        ASSERT ROM_END <= $E000, "the 8K BASIC runs past 0xDFFF"

* The monitor's ROM: the monitor, then what does not fit in the BASIC's.
        ORG $F800
        INCLUDE "../monitor/monitor.asm"
* (files in the monitor's ROM)
        INCLUDE "../basic14k/expressions.asm"
        INCLUDE "../basic14k/screen.asm"
        INCLUDE "../basic14k/tape.asm"
* (end)

MON_END_ADDR EQU *
        ASSERT MON_END_ADDR <= VEC_SCI, "the monitor runs into the vectors"

* The processor's vectors, the monitor's.
        ORG VEC_SCI
        FDB MON_RTI             ; SCI
        FDB MON_RTI             ; timer overflow
        FDB MON_RTI             ; output compare
        FDB MON_RTI             ; input capture
        FDB MON_IRQ             ; IRQ
        FDB SWI_ENTRY           ; SWI
        FDB MON_RESET           ; NMI
        FDB MON_RESET           ; reset
