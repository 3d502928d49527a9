* 14K BASIC: string space, garbage collection and the string functions.
*
* A string variable (or array element) holds a descriptor: length and
* address. The characters lie in the program text (a literal, a DATA
* item) or in string space, which fills from MEMTOP down to FRETOP.
* Each block in string space is the characters, then a trailer: their
* length and the address of the one descriptor that owns them. A block
* whose owner no longer describes it is garbage; the collector walks the
* blocks from the top, slides the live ones up and tells their owners,
* in one pass over string space.
*
* The strings an expression is working on sit on the temporary string
* stack (TEMP_STRINGS, TSTKP the next free entry), 4 bytes an entry:
*   TS_OUT   length, address: characters outside string space
*   TS_TEMP  length, address: a block of string space this entry owns
*   TS_REF   -, address of a variable's descriptor (read it when used,
*            the collector may move the characters meanwhile)

TS_OUT      EQU 0
TS_TEMP     EQU 1
TS_REF      EQU $80             ; (the one kind with bit 7 set)
TRAILER     EQU 3

* ---------------------------------------------------------------------
* TEMP_COPY: a new temporary string of the B characters at X (outside
* string space), copied into a block that the entry owns.
* ?FORMULA TOO COMPLEX when the temporary stack is full.
* Changes A, B, X, STRSRC, the words of STR_ALLOC and MOVE_DOWN.
* ---------------------------------------------------------------------
TEMP_COPY
        STX STRSRC
        LDX TSTKP               ; the next entry owns it
        CPX #TEMP_END
        BHS STR_COMPLEX
        INX
        BSR STR_ALLOC
        LDAB ALLOCLEN
        LDX STRSRC
        JSR COPY_OUT
        LDX STRADR
        LDAB ALLOCLEN
        LDAA #TS_TEMP
        BRA PUSH_STR

* ---------------------------------------------------------------------
* PUSH_STR: a new entry: A = kind, B = length, X = address. Sets
* VALTYPE to string. ?FORMULA TOO COMPLEX when the stack is full.
* PUSH_STR_REF: an entry for the variable's descriptor at X.
* PUSH_STR_LIT: an entry for B characters at X outside string space.
* Change A, B, X.
* ---------------------------------------------------------------------
PUSH_STR_REF
        LDAA #TS_REF
        BRA PUSH_STR
PUSH_STR_LIT
        CLRA
PUSH_STR
        PSHX
        LDX TSTKP
        CPX #TEMP_END
        BHS STR_COMPLEX
        STAA 0,X
        STAB 1,X
        PULA
        PULB
        STD 2,X
        LDAB #4
        ABX
        STX TSTKP
        LDAA #$FF
        STAA VALTYPE
        RTS
STR_COMPLEX                     ; (TEMP_COPY's too)
        JMP ERR_COMPLEX

* ---------------------------------------------------------------------
* SCAN_QUOTED: X at the first character after an opening quote. Returns
* B = the characters up to the closing quote or the end of the line, X
* past that quote (or at the 0). Changes A.
* ---------------------------------------------------------------------
SCAN_QUOTED
        CLRB
.char
        LDAA 0,X
        BEQ .end
        INX
        CMPA #'"'
        BEQ .end
        INCB
        BRA .char
.end
        RTS

* ---------------------------------------------------------------------
* STR_ALLOC: a block of B characters in string space owned by the
* descriptor at X (its trailer written). Collects the garbage when
* there is no room. Returns X = STRADR = PTR2 = the first character, to
* copy the characters to (for B = 0 nothing is taken: X = FRETOP only).
* ?OUT OF STRING SPACE when it does not fit.
* Changes A, B, ALLOCLEN, ALLOCOWN, COUNT, PTR1, and the collector's
* words.
* ---------------------------------------------------------------------
STR_ALLOC
        STX ALLOCOWN
        STAB ALLOCLEN
        TSTB
        BEQ .empty
        BSR .take
        BCC .done
        BSR GC
        BSR .take
        BCS .full
.done
        RTS
.empty
        LDX FRETOP
        RTS
.full
        JMP ERR_STRSPACE
.take                           ; carry set when it does not fit
        LDD FRETOP              ; FRETOP - the trailer - the characters
        SUBD #TRAILER           ; (no borrow: string space lies above
        SUBB ALLOCLEN           ; the program)
        SBCA #0
        ASSERT PROGRAM > 255+TRAILER
        STD STRADR              ; the new block
        STD PTR2
        SUBD STRBOT
        BCS .done
        LDX STRADR
        STX FRETOP
        LDAB ALLOCLEN
        ABX
        STAB 0,X                ; trailer: length, owner
        LDD ALLOCOWN
        STD 1,X
        LDX STRADR              ; (carry clear since SUBD STRBOT)
        RTS

* ---------------------------------------------------------------------
* GC: garbage collection. Walks the blocks of string space from the top
* (each found from the trailer at its end); a block still described by
* its owner is slid up to the live blocks above it (onto itself when no
* garbage lies above it) and its owner told the new address. A
* temporary entry at TSTKP or above owns nothing.
* Returns FRETOP = the lowest live block. Changes A, B, X, PTR1, PTR2,
* COUNT, the GC words.
* ---------------------------------------------------------------------
GC
        LDX MEMTOP
        STX GCSRC               ; end of the next block to look at
        STX GCDST               ; where the live blocks end
.block
        LDX GCSRC
        CPX FRETOP
        BLS .done
        DEX
        DEX
        DEX
        LDAB 0,X                ; the trailer: length, owner
        STAB GCLEN
        LDX 1,X
        CLRA                    ; the block and its trailer
        ADDD #TRAILER
        STD COUNT
        LDD GCSRC
        SUBD COUNT
        STD GCSRC               ; its first character
        CPX TSTKP               ; an owner on the temporary stack
        BLO .check              ; counts below TSTKP only (the stack
        CPX #TEMP_END           ; lies below every variable)
        BLO .block
.check
        LDAA 0,X                ; still its owner's?
        CMPA GCLEN
        BNE .block
        LDD 1,X
        SUBD GCSRC
        BNE .block
        LDD GCDST               ; live: slid up to GCDST
        SUBD COUNT
        STD GCDST
        STD PTR2
        STD 1,X                 ; the owner learns the new address
        LDX GCSRC
        STX PTR1
        JSR MOVE_UP
        BRA .block
.done
        LDD GCDST
        STD FRETOP
        RTS

* ---------------------------------------------------------------------
* STR_ASSIGN: the string on top of the temporary stack becomes the value
* of the descriptor at X. A temporary block is taken over as it is;
* characters in the program text are shared; characters anywhere else
* (a variable's, a buffer's) are copied into a new block.
* Changes A, B, X, PTR1, PTR2, COUNT, STRDEST, STRSRC, STRADR.
* ---------------------------------------------------------------------
STR_ASSIGN
        STX STRDEST
        JSR POP_KEEP
        LDAA 0,X
        CMPA #TS_TEMP
        BEQ .adopt
        JSR RESOLVE
        CPX STRDEST
        BEQ .done               ; a$ = a$
        STX STRSRC
        LDAB 0,X
        BEQ COPY_DESC           ; empty: no characters to keep
        LDX 1,X
        CPX VARTAB
        BHS .copy               ; string space
        CPX #PROGRAM
        BHS COPY_DESC           ; the program text: share it
.copy                           ; (string space, a buffer)
        LDX STRDEST
        JSR STR_ALLOC           ; B characters
        LDX STRSRC
        LDAB 0,X
        LDX 1,X
        BSR COPY_OUT
        BSR COPY_DESC           ; the length, and the new block
        LDD STRADR
        STD 1,X
.done
        RTS
.adopt
        INX
        STX STRSRC
        TST 0,X
        BEQ COPY_DESC           ; (an empty one owns no block)
        BSR COPY_DESC
        LDAB 0,X                ; the block's trailer names its new owner
        LDX 1,X
        ABX
        LDD STRDEST
        STD 1,X
        RTS

* COPY_DESC: the descriptor at STRSRC is copied to STRDEST. Returns X =
* STRDEST. Changes A, B.
COPY_DESC
        LDX STRSRC
        LDAB 0,X
        PSHB
        LDD 1,X
        LDX STRDEST
        STD 1,X
        PULB
        STAB 0,X
        RTS

* ---------------------------------------------------------------------
* STR_CONCAT: the two top strings are replaced by their concatenation.
* ?STRING TOO LONG past 255 characters.
* Changes A, B, X, PTR1, PTR2, COUNT, STRLEFT, STRRIGHT, STRADR.
* ---------------------------------------------------------------------
STR_CONCAT
        LDD TSTKP               ; the top entry and the one under it
        SUBD #4
        STD STRRIGHT
        SUBD #4
        STD STRLEFT
        LDX STRRIGHT
        BSR RESOLVE
        LDAB 0,X
        BEQ .nothing            ; + "" changes nothing
        LDX STRLEFT
        BSR RESOLVE
        ADDB 0,X
        BCS .long
        LDX STRLEFT             ; the new block goes to the left entry
        INX
        JSR STR_ALLOC
        LDX STRLEFT
        BSR .part
        LDX STRRIGHT
        BSR .part
        BSR POP_KEEP            ; the right one goes
        JMP SET_LEFT_NEW
.nothing
        BRA POP_STR
.long
        JMP ERR_TOOLONG
.part
        BSR RESOLVE             ; copy the characters of entry X to PTR2
        LDAB 0,X
        LDX 1,X
*       falls into COPY_OUT

* ---------------------------------------------------------------------
* COPY_OUT: copies the B characters at X to PTR2 on.
* Changes A, B, X, PTR1, PTR2, COUNT.
* ---------------------------------------------------------------------
COPY_OUT
        CLRA
        JMP MOVE_FROM

* ---------------------------------------------------------------------
* RESOLVE: X = the descriptor (length, address) of the entry at X.
* Keeps A and B.
* ---------------------------------------------------------------------
RESOLVE
        TST 0,X                 ; TS_REF?
        BPL .own
        LDX 2,X                 ; the variable's descriptor (one byte
        DEX                     ; back for the step that follows)
.own    INX
        RTS

* ---------------------------------------------------------------------
* POP_STR: takes the top entry off. Returns B = length, X = address of
* the characters. A block of string space that only this entry owned
* and that is the lowest one is given back at once; its characters stay
* readable until the next string is made. Changes A, STRTMP.
* POP_KEEP: takes the top entry off and returns X = the entry.
* ---------------------------------------------------------------------
POP_STR
        BSR POP_KEEP
        IF !BASIC8K
        LDAA 0,X                ; its kind
        ENDIF
        BSR RESOLVE
        LDAB 0,X
        LDX 1,X
        IF !BASIC8K
        CMPA #TS_TEMP
        BNE .done
        CPX FRETOP
        BNE .done
        STX STRTMP              ; FRETOP past the block and its trailer
        PSHB
        CLRA
        ADDD #TRAILER
        ADDD STRTMP
        STD FRETOP
        PULB
        LDX STRTMP
.done
        ENDIF
        RTS

POP_KEEP
        LDX TSTKP
        DEX
        DEX
        DEX
        DEX
        STX TSTKP
        RTS

* ---------------------------------------------------------------------
* STR_COMPARE: takes the two top strings off and compares them character
* by character (a string that is the start of the other is less): their
* characters stay readable, as no string is made meanwhile.
* Returns A = 1 when the left one is greater, 0 when equal, $FF when
* less. Changes B, X, PTR1, PTR2, COUNT, STRTMP.
* ---------------------------------------------------------------------
STR_COMPARE
        BSR POP_STR             ; the right one
        STAB COUNT
        STX PTR2
        BSR POP_STR             ; the left one
        STAB COUNT+1
        STX PTR1
        CMPB COUNT
        BLS .shorter
        LDAB COUNT
.shorter
        TSTB
        BEQ .lengths
.loop
        LDX PTR1
        LDAA 0,X
        INX
        STX PTR1
        LDX PTR2
        CMPA 0,X
        BNE .differ
        INX
        STX PTR2
        DECB
        BNE .loop
.lengths
        LDAA COUNT+1            ; the same start: the longer is greater
        CMPA COUNT
.differ
        BHI .greater
        LDAA #0                 ; 0 when equal, $FF when less (from the
        SBCA #0                 ; carry)
        RTS
.greater
        LDAA #1
        RTS

* ---------------------------------------------------------------------
* FN_PAREN_STR: past the function's token, ( string expression ), the
* string taken off (POP_STR: B = its length, X = its characters).
* FN_OPEN_STR: ( string expression, the string left on the stack.
* ---------------------------------------------------------------------
FN_PAREN_STR
        BSR FN_OPEN_STR
        JSR CLOSE_PAREN
        JMP POP_STR
FN_OPEN_STR
        JSR CHRGET
        LDAA #'('
        JSR SYNCHK
        JMP EVAL_STRING

* ---------------------------------------------------------------------
* LEN(s), ASC(s): the length, the code of the first character
* (?ILLEGAL QUANTITY for an empty string).
* ---------------------------------------------------------------------
F_LEN
        BSR FN_PAREN_STR
        BRA NUMBER_B

F_ASC
        BSR FN_PAREN_STR
        TSTB
        BEQ ILLEGAL_STR
        LDAB 0,X

* NUMBER_B: the function's value is B (0..255): FAC = B, VALTYPE = 0.
* NUMBER_D: the same with the value D (signed).
NUMBER_B
        CLRA
NUMBER_D
        CLR VALTYPE
        JMP FP_FROMD

* ---------------------------------------------------------------------
* CHR$(n): the character of code n (0..255).
* ---------------------------------------------------------------------
F_CHR
        JSR FN_PAREN_NUM
        JSR FP_TOINT
        TSTA
        BNE ILLEGAL_STR
        STAB STRCMP             ; (a byte free meanwhile)
        LDX #STRCMP
        LDAB #1
        JMP TEMP_COPY

* ---------------------------------------------------------------------
* STR$(n): the number as PRINT shows it, without the trailing space.
* ---------------------------------------------------------------------
F_STR
        JSR FN_PAREN_NUM
        JSR FP_FOUT
        PSHX
        JSR SCAN_QUOTED         ; its length (it holds no quote)
        PULX
        JMP TEMP_COPY

* ---------------------------------------------------------------------
* VAL(s): the number at the start of s (after spaces), 0 when there is
* none. A 0 is put after the characters while they are read (ERROR puts
* the byte back if the number is too large).
* ---------------------------------------------------------------------
F_VAL
        BSR FN_PAREN_STR
        CLR VALTYPE
        TSTB
        BEQ .zero
        PSHX
        ABX
        STX PATCHADR
        LDAA 0,X
        STAA PATCHBYTE
        CLR 0,X
        PULX
        JSR FP_FIN
        BRA UNPATCH
.zero   JMP FP_ZERO

* UNPATCH: puts back the byte that VAL replaced, if any. Changes A, B,
* X.
UNPATCH
        LDX PATCHADR
        BEQ .none
        LDAA PATCHBYTE
        STAA 0,X
        CLRA
        CLRB
        STD PATCHADR
.none
        RTS

* ILLEGAL_STR: ?ILLEGAL QUANTITY, for the string functions.
ILLEGAL_STR
        JMP ERR_ILLQTY

* ---------------------------------------------------------------------
* LEFT$(s,n), RIGHT$(s,n), MID$(s,m[,n]): the part of s, copied into a
* block of its own. Each is MID$ from a first character: LEFT$ from the
* first, RIGHT$ from n before the end (or the first), MID$ from m
* (?ILLEGAL QUANTITY for 0); the part takes at most n characters (all
* the rest when MID$ has no n), none when it starts past the end.
* Uses TMP3 (first character, then length) and TMP4 (the length of s).
* ---------------------------------------------------------------------
F_LEFT
        CLRA
        FCB SKIP2
F_RIGHT
        LDAA #1
        FCB SKIP2
F_MID
        LDAA #$80               ; (MID$ the one with bit 7)
SUBSTRING
        PSHA                    ; which function
        BSR FN_OPEN_STR
        JSR EXPECT_COMMA
        JSR EVAL_BYTE
        PSHB                    ; n (m for MID$)
        LDAB #255
        TSX
        TST 1,X
        BPL .close
        TST 0,X                 ; MID$ starts at 1
        BEQ ILLEGAL_STR
        JSR CHRGOT
        CMPA #','
        BNE .close
        JSR CHRGET
        JSR EVAL_BYTE
.close  STAB TMP3+1             ; n of MID$
        JSR CLOSE_PAREN
        LDAA #$FF               ; the value is a string again
        STAA VALTYPE
        LDX TSTKP               ; the string's entry
        DEX
        DEX
        DEX
        DEX
        STX STRLEFT
        JSR RESOLVE
        LDAA 0,X
        STAA TMP4               ; its length
        PULB                    ; n, m for MID$
        PULA                    ; which
        TSTA
        BPL .leftright
        DECB                    ; MID$: from m - 1
        BRA .first
.leftright
        STAB TMP3+1             ; n at most
        TSTA
        BEQ .left
        LDAB TMP4               ; RIGHT$: n before the end
        SUBB TMP3+1
        BCC .first
.left   CLRB                    ; LEFT$, RIGHT$ when n is larger: from
.first  STAB TMP3               ; the first
        LDAA TMP4               ; the characters from there to the end,
        SBA                     ; n at most
        BHI .some
        CLRA
.some   CMPA TMP3+1
        BLS .count
        LDAA TMP3+1
.count  STAA TMP3+1
        TAB
        BEQ SET_LEFT            ; nothing: an empty string
        LDX STRLEFT             ; a new block the entry owns
        INX
        JSR STR_ALLOC
        LDX STRLEFT
        JSR RESOLVE             ; (the collector may have moved s)
        LDX 1,X
        LDAB TMP3               ; from the first character taken
        ABX
        LDAB TMP3+1
        JSR COPY_OUT
*       falls into SET_LEFT_NEW

* SET_LEFT_NEW: the entry at STRLEFT owns the block STR_ALLOC has just
* made (STRADR, ALLOCLEN).
* SET_LEFT: the entry at STRLEFT = kind A, length B, address X.
* Change A, B, X.
SET_LEFT_NEW
        LDX STRADR
        LDAA #TS_TEMP
        LDAB ALLOCLEN
SET_LEFT
        PSHX
        LDX STRLEFT
        STD 0,X
        PULA
        PULB
        STD 2,X
        RTS

        IF !BASIC8K
* ---------------------------------------------------------------------
* INKEY$: the key waiting in the port (taken), or "" when none waits.
* Escape and Ctrl-C stay in the port for the BREAK check.
* ---------------------------------------------------------------------
F_INKEY
        JSR CHRGET
        TST KBD_FLAG
        BPL .none
        LDAA KBD_DATA
        CMPA #CH_ESC
        BEQ .none
        CMPA #CH_BREAK
        BEQ .none
        CLR KBD_FLAG
        STAA STRCMP             ; (a byte free meanwhile)
        LDX #STRCMP
        LDAB #1
        JMP TEMP_COPY
.none
        CLRB
        LDX #0
        JMP PUSH_STR_LIT
        ELSE
F_INKEY     EQU ERR_SYNTAX
        ENDIF
