// The text of asm6803 --help.
#pragma once

// The literal is raw, so quotes, backslashes and line breaks print exactly as typed; the one
// sequence it cannot hold is a closing parenthesis followed by a double quote, which would end it
// early. The text starts right after the opening parenthesis and ends with a line break, so main()
// streams it to standard output with nothing added and returns 0. Several rules are written here a
// second time and must change together with the code: the alias list with kAliases, direct against
// extended and the -128..127 branch range with Assembler::instruction(), and the exit statuses 1
// and 2 with main().
inline constexpr const char* kHelpText =
    R"(usage: asm6803 [-I DIR]... [--origin ADDR --size N] -o IMAGE.bin [--map FILE.map] SOURCE.asm
       asm6803 --help

Assembles 6803 source (Motorola syntax) into a raw binary image.

Options:
  -o FILE          write the image to FILE (required)
  --map FILE       also write the symbol map: one "NAME $XXXX" a line, sorted by name
  -I DIR           look for INCLUDE files in DIR too (may be repeated; searched in order,
                   after the folder of the file that does the INCLUDE)
  --origin ADDR    with --size: the image covers ADDR..ADDR+N-1; bytes not assembled are
  --size N         $FF and a byte assembled outside is an error. Without them the image
                   runs from the lowest to the highest byte assembled.
                   Numbers: decimal, 0x1F or $1F (quote '$1F' in a shell).
  -h, --help       show this text

Output files:
  A regular file is replaced only once the assembly and every output have succeeded,
  and keeps its permissions. A character device or a FIFO (/dev/null, /dev/stdout) is
  written into, never replaced; a FIFO needs a program that reads it. A folder, a block
  device or a read-only file is refused. An output may not name the source, an included
  file or the other output.

Source lines:
  [label[:]] [operation [operand]] [comment]
  A line ends with LF, CR LF or CR.
  A label starts in column 1; an operation follows white space. A line starting with
  '*' or ';' is a comment; ';' starts a comment anywhere outside quotes, and so does
  white space after a complete operand (start such a comment with ';' when its first
  word could continue the operand, as '- note' or '* note' would).
  Mnemonics and directives may be written in any case; symbols are case-sensitive.
  A label starting with '.' is local to the last global label before it: '.loop' may
  be used in many routines. EQU names do not open a scope. A local label can be named
  from elsewhere as SCOPE.name.

Operands:
  #expr            immediate (8 or 16 bits according to the instruction)
  expr             direct when the value is already known on that line (no symbol
                   defined further on), lies in 0..255 and the instruction has a
                   direct form; else extended
  <expr   >expr    force direct / force extended
  expr,X   ,X      indexed, offset 0..255
  target           branches take the target address; the offset must be -128..127
  Aliases: LSL LSLA LSLB LSLD (= ASL...), BHS (= BCC), BLO (= BCS).

Expressions:
  65  $41  %01000001  'A  'A'    numbers and character codes
  *                              the address of the current line
  - ~ !                          unary minus, bitwise not, logical not
  * /  + -  << >>  < <= > >=  == !=  &  ^  |  &&  ||   (C priorities)
  Arithmetic is 32-bit signed: a result beyond -2147483648..2147483647 is an error.
  Numbers up to $FFFFFFFF are read as their 32 bits ($FFFFFFFF is -1). Parentheses
  and unary operators nest up to 256 deep.
  A byte field takes -128..255 and a word field -32768..65535.

Directives:
  ORG expr                 set the address (may appear many times; a label on
                           the ORG line names the new address)
  name EQU expr, name = expr
  FCB expr|"text",...      bytes            FDB expr,...   16-bit words, high byte first
  FCC "text"  FCC /text/   the characters between any pair of delimiters
  RMB n                    reserve n bytes (nothing is written)
  INCLUDE "file"           another source file (searched as -I says; up to 64 deep)
  IF expr / ELSE / ENDIF   conditional assembly, nestable
  ASSERT expr[, "message"] fail the assembly when expr is 0
  END                      ends the file it stands in (optional)
  ORG, RMB and IF need values known where they stand (no later symbols).
  Assembling a different byte where one already was is an error (overlapping code).
  Strings have no escapes; write other characters as numbers with FCB.

Map: global labels, EQU names and local labels (as SCOPE.name) whose values lie in
  -32768..65535, written as 16 bits.

Errors are reported as FILE:LINE: MESSAGE. On any error the exit status is 1 and no
image or map is written: files of those names are left as they were. 2 means a bad
command line, or an output that names an input or the other output.
)";
