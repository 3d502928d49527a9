* Proteus III 14K BASIC, 0xC800-0xFFFF.
*
* This file lays the ROM out: the start-up code first, the key-wait
* routine at its fixed address 0xC9C8/0xC9CD, then one file per area of
* the interpreter and the floating-point package, and the vectors.
*
*   startup.asm     cold start, RAM probing, banner, IRQ and TIMER ticks
*   screen.asm      characters to the terminal, cursor word, BREAK key
*   editor.asm      the line editor, program lines stored and removed
*   tokenizer.asm   typed text to stored form, keyword table
*   lister.asm      LIST: stored form back to text
*   interp.asm      statement loop, dispatch, control flow statements
*   expressions.asm the expression evaluator, operators
*   variables.asm   simple variables, the caches in the program text
*   arrays.asm      DIM and array elements
*   functions.asm   the numeric functions and the machine ones
*   strings.asm     string space, garbage collection, string functions
*   printing.asm    PRINT
*   input.asm       INPUT, READ, DATA, RESTORE
*   tape.asm        CSAVE, CLOAD, CSAVEM, CLOADM
*   errors.asm      error messages, BREAK, the prompt
*   fp_*.asm        the floating-point package and its functions
*
* The same files, assembled with BASIC8K set (basic8k/basic8k.asm), make
* most of the 8K BASIC: what that one leaves out stands between
* IF !BASIC8K and ENDIF.

BASIC8K EQU 0                  ; the shared sources build the 14K BASIC

        INCLUDE "proteus.inc"
        INCLUDE "basic_ram.inc"
        INCLUDE "fp_vars.inc"
        INCLUDE "basic_tokens.inc"

KEY_READ_ADDR EQU $C9C8        ; fixed: the keyboard simulation jumps here

        ORG $C800
        INCLUDE "startup.asm"
        INCLUDE "screen.asm"
        ASSERT * <= KEY_READ_ADDR, "start-up code runs into the key routine"

* ---------------------------------------------------------------------
* Keyboard. KEY_WAIT waits for a key and returns its code in A, the key
* acknowledged. The keyboard simulation enters KEY_READ directly with a
* key in KBD_DATA, so KEY_READ must stand on its own. Keeps B and X.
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

        INCLUDE "errors.asm"
        INCLUDE "editor.asm"
        INCLUDE "tokenizer.asm"
        INCLUDE "lister.asm"
        INCLUDE "interp.asm"
        INCLUDE "expressions.asm"
        INCLUDE "variables.asm"
        INCLUDE "arrays.asm"
        INCLUDE "functions.asm"
        INCLUDE "strings.asm"
        INCLUDE "printing.asm"
        INCLUDE "input.asm"
        INCLUDE "tape.asm"

        INCLUDE "fp_core.asm"
        INCLUDE "fp_whole.asm"
        INCLUDE "fp_convert.asm"
        INCLUDE "fp_functions.asm"

ROM_END EQU *
        ASSERT ROM_END <= VEC_SCI, "the ROM runs into the vectors"

        ORG VEC_SCI
        FDB IRQ_RETURN          ; SCI
        FDB IRQ_RETURN          ; timer overflow
        FDB IRQ_RETURN          ; output compare
        FDB IRQ_RETURN          ; input capture
        FDB IRQ_ENTRY           ; IRQ
        FDB IRQ_RETURN          ; SWI
        FDB COLD_START          ; NMI
        FDB COLD_START          ; reset
