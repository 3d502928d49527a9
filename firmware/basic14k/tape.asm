* 14K BASIC: the cassette: CSAVE, CLOAD, CSAVEM, CLOADM.
*
* A record on tape: 'T', 'Z', the name (0 to 5 characters), 13, the
* type ('B' a BASIC program, 'M' a memory block), the start address and
* the length (high byte first), the bytes, and their sum modulo 256.
* A BASIC program is saved from PROGRAM up to and including the two 0
* bytes that end it, its caches empty, and always loaded at PROGRAM.

TAPE_NAME_MAX EQU 5

* ---------------------------------------------------------------------
* CSAVE ["name"]: saves the program, its caches emptied first (so that
* no line carries a generation or an address of this run).
* ---------------------------------------------------------------------
ST_CSAVE
        BSR TAPE_NAME_ARG
        IF !BASIC8K
        JSR END_OF_STATEMENT
        ENDIF
        IF !BASIC8K
        JSR CLEAR_CACHES
        ENDIF
        LDX #PROGRAM
        STX TAPE_START
        LDD VARTAB
        SUBD #PROGRAM
        STD TAPE_LENGTH
        LDAA #'B'
        BSR WRITE_RECORD
        JMP NEWSTT

* ---------------------------------------------------------------------
* NAME_CHAR: the character A, in upper case, becomes the name's B-th
* (from 0) and B counts it, the name ended after it; past the fifth it
* is left out. Changes A; keeps X.
* ---------------------------------------------------------------------
NAME_CHAR
        CMPB #TAPE_NAME_MAX
        BHS .full
        JSR FOLD
        PSHX
        LDX #TAPE_NAME
        ABX
        STAA 0,X
        CLR 1,X
        PULX
        INCB
.full   RTS

        IF !BASIC8K
* ---------------------------------------------------------------------
* CSAVEM "name", start, end: saves the memory from start to end.
* ---------------------------------------------------------------------
ST_CSAVEM
        BSR TAPE_NAME_ARG
        JSR EXPECT_COMMA
        JSR EVAL_NUMBER
        JSR FP_TOADDR
        STD TAPE_START
        JSR EXPECT_COMMA
        JSR EVAL_NUMBER
        JSR FP_TOADDR
        SUBD TAPE_START
        BCS .illegal
        ADDD #1
        STD TAPE_LENGTH
        JSR END_OF_STATEMENT
        LDAA #'M'
        BSR WRITE_RECORD
        JMP NEWSTT
.illegal
        JMP ERR_ILLQTY

        ELSE
ST_CSAVEM   EQU ERR_SYNTAX
        ENDIF

* ---------------------------------------------------------------------
* TAPE_NAME_ARG: after the statement's token, TAPE_NAME = the name given
* (a string, cut to 5 characters, upper case), empty when none is given
* (the 14K BASIC's CSAVEM and CLOADM may go on with a ',' at once).
* Returns TXTPTR past it; in the 8K BASIC, where nothing follows the
* name, ?SYNTAX ERROR unless the statement ends there.
* Changes A, B, X, PTR1.
* ---------------------------------------------------------------------
TAPE_NAME_ARG
        CLR TAPE_NAME
        JSR CHRGET
        JSR IS_END
        BEQ .none
        IF !BASIC8K
        CMPA #','
        BEQ .none
        ENDIF
        JSR EVAL_STRING
        JSR POP_STR
        STAB PTR1               ; the characters left
        CLRB
.copy   LDAA PTR1
        BEQ .none
        DEC PTR1
        LDAA 0,X
        INX
        BSR NAME_CHAR
        BRA .copy
        IF BASIC8K
.none   JMP END_OF_STATEMENT
        ELSE
.none   RTS
        ENDIF


* ---------------------------------------------------------------------
* WRITE_RECORD: writes a record of type A named TAPE_NAME with the
* TAPE_LENGTH bytes from TAPE_START. Changes A, B, X, TMP1.
* ---------------------------------------------------------------------
WRITE_RECORD
        STAA FOUNDTYPE          ; the header's last five bytes
        LDD #'T'*256+'Z'
        STAA TAPE_DATA
        STAB TAPE_DATA
        LDX #TAPE_NAME
.name   LDAA 0,X                ; the name, 13 in place of its 0
        BNE .char
        LDAA #CH_CR
.char   STAA TAPE_DATA
        INX
        CMPA #CH_CR
        BNE .name
        LDX #FOUNDTYPE          ; type, start, length
        LDD #FOUNDTYPE+5
        BSR .out
        LDD TAPE_START          ; the bytes, then their sum
        ADDD TAPE_LENGTH
        LDX TAPE_START
        BSR .out
        STAB TAPE_DATA
        RTS
.out    STD TMP1                ; the bytes from X to TMP1, B = their sum
        CLRB
.byte   CPX TMP1
        BEQ .done
        LDAA 0,X
        STAA TAPE_DATA
        ADDB 0,X
        INX
        BRA .byte
.done   RTS

        IF !BASIC8K
* ---------------------------------------------------------------------
* CLOADM ["name"[, offset]]: loads the next memory block (of that
* name) where it was saved from, moved by offset.
* ---------------------------------------------------------------------
ST_CLOADM
        LDX #0
        STX TAPE_OFFSET
        BSR TAPE_NAME_ARG
        JSR CHRGOT
        CMPA #','
        BNE .go
        JSR CHRGET
        JSR EVAL_NUMBER
        JSR FP_TOADDR
        STD TAPE_OFFSET
.go
        JSR END_OF_STATEMENT
        LDAA #'M'
        BSR FIND_RECORD
        LDD TAPE_START
        ADDD TAPE_OFFSET
        STD TMP1
        LDX TMP1
        BSR READ_BYTES
        BNE .bad
        JMP NEWSTT
.bad
        JMP ERR_TAPE

        ELSE
ST_CLOADM   EQU ERR_SYNTAX
        ENDIF

* ---------------------------------------------------------------------
* READ_BYTES: reads TAPE_LENGTH bytes from tape to X on, then their sum.
* Returns Z set when the sum is right, X past the bytes. Changes A, B,
* TMP1.
* READ_SPAN: reads bytes from tape to X on, up to D. Returns B = their
* sum. Changes A, X, TMP1.
* ---------------------------------------------------------------------
READ_BYTES
        STX TMP1
        LDD TMP1
        ADDD TAPE_LENGTH        ; where they end
        BSR READ_SPAN
        CMPB TAPE_DATA
        RTS

READ_SPAN
        STD TMP1
        CLRB
.byte   CPX TMP1
        BEQ .end
        LDAA TAPE_DATA
        STAA 0,X
        ADDB 0,X
        INX
        BRA .byte
.end    RTS

* ---------------------------------------------------------------------
* FIND_RECORD: reads the tape up to the next record of type A named
* TAPE_NAME (any name when it is empty), showing "FOUND name" on a row
* of its own for every record on the way (the 8K BASIC leaves the last
* row open: what follows starts a fresh one); the records passed are
* skipped whole.
* Returns TAPE_START, TAPE_LENGTH with the tape at the record's bytes.
* ?TAPE ERROR after 65536 zero bytes in a row (the end of the tape);
* BREAK stops the search (the stack as at the call). Changes A, B, X,
* TAPE_FOUND.
* ---------------------------------------------------------------------
FIND_RECORD
        STAA TAPETYPE
.search LDX #0                  ; zero bytes in a row
.scan   JSR BREAK_PRESSED
        BCS .break
        LDAA TAPE_DATA
        BNE .t
        INX
        BNE .scan
        JMP ERR_TAPE            ; nothing but zeros: no record
.break  JMP DO_BREAK            ; (the stack is as at the call)
.t      CMPA #'T'
        BNE .search
        LDAA TAPE_DATA
        CMPA #'Z'
        BNE .t
        LDX #TAPE_FOUND         ; the name, up to the 13
.name   LDAA TAPE_DATA
        CMPA #CH_CR
        BEQ .named
        STAA 0,X
        INX
        CPX #TAPE_FOUND+TAPE_NAME_MAX+1
        BNE .name
        BRA .search             ; too long: not a record
.named  CLR 0,X
        LDX #FOUNDTYPE          ; type, start, length
        LDD #FOUNDTYPE+5
        BSR READ_SPAN
        JSR FRESH_LINE
        LDX #MSG_FOUND
        JSR PUT_TEXT
        LDX #TAPE_FOUND
        JSR PUT_TEXT
        IF !BASIC8K
        JSR PUT_NEWLINE         ; (CLOADM may go on printing)
        ENDIF
        LDAA FOUNDTYPE
        CMPA TAPETYPE
        BNE .skip
        LDX #TAPE_NAME          ; the name wanted, or any
        TST 0,X
        BEQ .wanted
.compare
        LDAA 0,X                ; (TAPE_FOUND follows TAPE_NAME)
        CMPA TAPE_FOUND-TAPE_NAME,X
        BNE .skip
        INX
        TSTA
        BNE .compare
.wanted RTS
.skip   LDX TAPE_LENGTH         ; past its bytes and its sum
        INX
.skipbyte
        LDAA TAPE_DATA
        DEX
        BNE .skipbyte
        BRA .search

* ---------------------------------------------------------------------
* CLOAD ["name"]: loads the next BASIC program (of that name). The
* variables go. A bad sum or bytes that are no program give ?TAPE ERROR;
* the program and variables in memory stay as they were when the record
* fitted in free memory (it is read there first), else no program is
* left. The bytes are a program when they hold lines of increasing
* numbers up to 63999 whose items end at their last byte, then the two 0
* bytes exactly at the end.
* ---------------------------------------------------------------------
ST_CLOAD
        JSR TAPE_NAME_ARG
        IF !BASIC8K
        JSR END_OF_STATEMENT
        ENDIF
        LDAA #'B'
        IF BASIC8K
        BSR FIND_RECORD         ; (in reach: the 8K BASIC's is shorter)
        ELSE
        JSR FIND_RECORD
        ENDIF
        LDD TAPE_LENGTH         ; room for it and a few variables?
        ADDD #PROGRAM+STACK_SPARE
        BCS .full
        SUBD STRBOT
        BHS .full
        LDX #PROGRAM            ; read it into free memory if it fits,
        JSR FREE_BYTES          ; else over the program
        SUBD TAPE_LENGTH
        BCS .place
        LDX VAREND
.place  STX TAPE_START
        JSR READ_BYTES
        BNE .bad
        DEX                     ; (X past them) is it a program?
        DEX
        STX TMP4                ; where a length word is the last bytes
        LDX TAPE_START
        CLRA
        CLRB
        STD TMP3                ; the lowest number the next line may have
.line   STX TMP1
        LDD TMP4                ; the bytes left after a length word
        SUBD TMP1
        BCS .bad
        STD TMP2
        LDD 0,X
        BEQ .last
        CMPA #LEN_HIGH          ; a length of 9 bits, generation 0, that
        BHI .bad                ; leaves room for the end's 0 0
        SUBD TMP2
        BHI .bad
        ADDD TMP2
        TSTA                    ; and holds number, text and 0
        BNE .long
        CMPB #5
        BLO .bad
.long   ADDD TMP1
        STD TMP2                ; the next line
        LDD 2,X                 ; a number below 64000 = $FA00, above
        CMPA #$FA               ; the last one's
        BHS .bad
        SUBD TMP3
        BCS .bad
        ADDD TMP3
        ADDD #1
        STD TMP3
        LDAB #4
        ABX
.item   CPX TMP2
        BHS .bad
        TST 0,X
        BEQ .lineend
        JSR SKIP_ITEM
        BRA .item
.full   JMP ERR_MEMORY
.lineend
        INX
        CPX TMP2
        BEQ .line
.bad    LDX TAPE_START          ; read over the program: nothing is left
        CPX #PROGRAM
        BNE .kept
        JSR NEW_PROGRAM
.kept   JMP ERR_TAPE
.last   LDD TMP2                ; the 0 0 just at the end
        BNE .bad
        LDX #PROGRAM            ; it is a program: move it in place
        STX PTR2
        LDD TAPE_LENGTH
        LDX TAPE_START
        JSR MOVE_FROM
        LDX PTR2                ; (the end of the copy)
        STX VARTAB
        JSR CLEAR_ALL
        JMP READY

MSG_FOUND   FCC "FOUND "
            FCB 0
