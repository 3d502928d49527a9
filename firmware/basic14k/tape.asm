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
        JSR CHRGET
        JSR TAPE_NAME_ARG
        JSR END_OF_STATEMENT
        JSR CLEAR_CACHES
        LDX #PROGRAM
        STX TAPE_START
        LDD VARTAB
        SUBD #PROGRAM
        STD TAPE_LENGTH
        LDAA #'B'
        JSR WRITE_RECORD
        JMP NEWSTT

        IF !BASIC8K
* ---------------------------------------------------------------------
* CSAVEM "name", start, end: saves the memory from start to end.
* ---------------------------------------------------------------------
ST_CSAVEM
        JSR CHRGET
        JSR TAPE_NAME_ARG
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
        JSR WRITE_RECORD
        JMP NEWSTT
.illegal
        JMP ERR_ILLQTY

        ELSE
ST_CSAVEM   EQU ERR_SYNTAX
        ENDIF

* ---------------------------------------------------------------------
* CLOAD ["name"]: loads the next BASIC program (of that name). The
* variables go. A bad sum or bytes that are no program give ?TAPE ERROR;
* the program and variables in memory stay as they were when the record
* fitted in free memory (it is read there first), else no program is
* left.
* ---------------------------------------------------------------------
ST_CLOAD
        STS TAPESP
        JSR CHRGET
        JSR TAPE_NAME_ARG
        JSR END_OF_STATEMENT
        LDAA #'B'
        STAA TAPETYPE
        JSR FIND_RECORD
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
.place
        STX TAPE_START
        JSR READ_BYTES
        LDAA TAPE_DATA
        CMPA CHKSUM
        BNE .bad
        LDX TAPE_START
        JSR CHECK_PROGRAM
        BCS .bad
        LDX TAPE_START          ; it is a program: move it in place
        STX PTR1
        LDX #PROGRAM
        STX PTR2
        LDD TAPE_LENGTH
        STD COUNT
        JSR MOVE_DOWN
        LDD TAPE_LENGTH
        ADDD #PROGRAM
        STD VARTAB
        JSR CLEAR_ALL
        JMP READY
.bad
        LDX TAPE_START          ; read over the program: nothing is left
        CPX #PROGRAM
        BNE .kept
        JSR NEW_PROGRAM
.kept
        JMP ERR_TAPE
.full
        JMP ERR_MEMORY

        IF !BASIC8K
* ---------------------------------------------------------------------
* CLOADM ["name"[, offset]]: loads the next memory block (of that
* name) where it was saved from, moved by offset.
* ---------------------------------------------------------------------
ST_CLOADM
        STS TAPESP
        JSR CHRGET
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
        STAA TAPETYPE
        JSR FIND_RECORD
        LDD TAPE_START
        ADDD TAPE_OFFSET
        STD TMP1
        LDX TMP1
        JSR READ_BYTES
        LDAA TAPE_DATA
        CMPA CHKSUM
        BNE .bad
        JMP NEWSTT
.bad
        JMP ERR_TAPE

        ELSE
ST_CLOADM   EQU ERR_SYNTAX
        ENDIF

* ---------------------------------------------------------------------
* TAPE_NAME_ARG: TAPE_NAME = the name given at TXTPTR (a string, cut
* to 5 characters, upper case), empty when none is given.
* Changes A, B, X, PTR1, PTR2.
* ---------------------------------------------------------------------
TAPE_NAME_ARG
        CLR TAPE_NAME
        JSR CHRGOT
        JSR IS_END
        BEQ .none
        CMPA #','
        BEQ .none
        JSR EVAL_STRING
        JSR POP_STR
        STX PTR1
        LDX #TAPE_NAME
        STX PTR2
        CMPB #TAPE_NAME_MAX
        BLS .copy
        LDAB #TAPE_NAME_MAX
.copy
        TSTB
        BEQ .end
        LDX PTR1
        LDAA 0,X
        INX
        STX PTR1
        JSR FOLD
        LDX PTR2
        STAA 0,X
        INX
        STX PTR2
        DECB
        BRA .copy
.end
        LDX PTR2
        CLR 0,X
.none
        RTS

* ---------------------------------------------------------------------
* WRITE_RECORD: writes a record of type A named TAPE_NAME with the
* TAPE_LENGTH bytes from TAPE_START. Changes A, B, X, COUNT, CHKSUM.
* ---------------------------------------------------------------------
WRITE_RECORD
        STAA FOUNDTYPE          ; the header's last five bytes
        LDAA #'T'
        STAA TAPE_DATA
        LDAA #'Z'
        STAA TAPE_DATA
        LDX #TAPE_NAME
.name
        LDAA 0,X
        BEQ .named
        STAA TAPE_DATA
        INX
        BRA .name
.named
        LDAA #CH_CR
        STAA TAPE_DATA
        LDX #FOUNDTYPE          ; type, start, length
        LDAB #5
.head
        LDAA 0,X
        STAA TAPE_DATA
        INX
        DECB
        BNE .head
        CLR CHKSUM
        LDD TAPE_LENGTH
        STD COUNT
        BEQ .sum
        LDX TAPE_START
.byte
        LDAA 0,X
        STAA TAPE_DATA
        ADDA CHKSUM
        STAA CHKSUM
        INX
        LDD COUNT
        SUBD #1
        STD COUNT
        BNE .byte
.sum
        LDAA CHKSUM
        STAA TAPE_DATA
        RTS

* ---------------------------------------------------------------------
* READ_BYTES: reads TAPE_LENGTH bytes from tape to X on.
* Returns CHKSUM = their sum. Changes A, B, X, COUNT.
* ---------------------------------------------------------------------
READ_BYTES
        CLR CHKSUM
        LDD TAPE_LENGTH
        STD COUNT
        BEQ .done
.byte
        LDAA TAPE_DATA
        STAA 0,X
        ADDA CHKSUM
        STAA CHKSUM
        INX
        LDD COUNT
        SUBD #1
        STD COUNT
        BNE .byte
.done
        RTS

* ---------------------------------------------------------------------
* FIND_RECORD: reads the tape up to the next record of type TAPETYPE
* named TAPE_NAME (any name when it is empty), showing "FOUND name" for
* every record on the way; the records passed are skipped whole.
* Returns TAPE_START, TAPE_LENGTH with the tape at the record's bytes.
* ?TAPE ERROR after 65536 zero bytes in a row (the end of the tape);
* BREAK stops the search (the stack as at TAPESP).
* Changes A, B, X, ZEROS, TAPE_FOUND.
* ---------------------------------------------------------------------
FIND_RECORD
        LDX #0
        STX ZEROS
.scan
        JSR BREAK_PRESSED
        BCC .byteread
        LDS TAPESP
        JMP DO_BREAK
.byteread
        LDAA TAPE_DATA
        BNE .byte
        LDX ZEROS
        INX
        STX ZEROS
        BNE .scan
        JMP ERR_TAPE            ; nothing but zeros: no record
.byte
        LDX #0
        STX ZEROS
.t
        CMPA #'T'
        BNE .scan
        LDAA TAPE_DATA
        CMPA #'Z'
        BNE .t
        LDX #TAPE_FOUND         ; the name, up to the 13
        CLRB
.name
        LDAA TAPE_DATA
        CMPA #CH_CR
        BEQ .named
        CMPB #TAPE_NAME_MAX
        BHS FIND_RECORD         ; too long: not a record
        STAA 0,X
        INX
        INCB
        BRA .name
.named
        CLR 0,X
        LDX #FOUNDTYPE          ; type, start, length
        LDAB #5
.head
        LDAA TAPE_DATA
        STAA 0,X
        INX
        DECB
        BNE .head
        JSR FRESH_LINE
        LDX #MSG_FOUND
        JSR PUT_TEXT
        LDX #TAPE_FOUND
        JSR PUT_TEXT
        JSR PUT_NEWLINE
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
.wanted
        RTS
.skip
        LDX TAPE_LENGTH         ; past its bytes and its sum
.skipbyte
        LDAA TAPE_DATA
        DEX
        CPX #$FFFF
        BNE .skipbyte
        JMP FIND_RECORD

MSG_FOUND   FCC "FOUND "
            FCB 0

* ---------------------------------------------------------------------
* CHECK_PROGRAM: looks at the TAPE_LENGTH bytes loaded at X: lines of
* increasing numbers up to 63999 whose items end at their last byte,
* then the two 0 bytes exactly at the end.
* Returns carry set when they are not a program. Changes A, B, X,
* TMP1..TMP4.
* ---------------------------------------------------------------------
CHECK_PROGRAM
        STX TMP1
        LDD TAPE_LENGTH
        ADDD TMP1
        STD TMP4                ; end of the bytes loaded
        LDD #0
        STD TMP3                ; the lowest number the next line may have
.line
        STX TMP1
        LDD TMP1
        ADDD #2
        SUBD TMP4
        BHI .bad
        LDD 0,X
        BEQ .last
        CMPA #LEN_HIGH          ; a length of 9 bits, generation 0
        BHI .bad
        SUBD #5
        BCS .bad
        LDD 0,X
        ADDD TMP1
        BCS .bad
        STD TMP2                ; the next line
        ADDD #2
        SUBD TMP4
        BHI .bad
        LDD 2,X
        SUBD TMP3
        BCS .bad
        LDD 2,X
        SUBD #64000
        BCC .bad
        LDD 2,X
        ADDD #1
        STD TMP3
        LDAB #4
        ABX
.item
        CPX TMP2
        BHS .bad
        TST 0,X
        BEQ .lineend
        JSR SKIP_ITEM
        BRA .item
.lineend
        INX
        CPX TMP2
        BNE .bad
        BRA .line
.last
        LDD TMP1
        ADDD #2
        SUBD TMP4
        BNE .bad
        CLC
        RTS
.bad
        SEC
        RTS
