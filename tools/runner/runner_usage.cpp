// The help text of zelmorand-run.
#include "tools/runner/runner_options.h"

// Holds the whole help text as one raw string literal, so the backslashes in \n, \e and \xHH and
// the quotation marks reach the reader as typed, and each line break here is a line break in the
// output. The text starts right after the opening parenthesis, which avoids a blank first line,
// and it ends with a newline. A closing parenthesis directly followed by a double quote would end
// the literal early, so new wording must avoid that pair. The exit statuses listed at the end
// repeat the values of RunnerExitStatus (0, 2, 3, 4 and 5) and must change together with them.
const char* const kRunnerUsage = R"(Usage: zelmorand-run [OPTION]... [ACTION]... [--until-prompt]

Cold-starts the emulated Proteus III without a window, runs it in 78 ms ticks as the
desktop program does, performs the actions in the order given and prints what was asked.

Machine:
  --basic 14k|8k        firmware (default 14k)
  --ram 16k|32k         installed RAM (default 32k)
  --speed KHZ           processor speed, 100..9999 kHz (default 1000)
  --tape FILE.k7        mount a K7 tape image (write protected)
  --tape-writable       let the machine write to the tape; a missing FILE becomes a
                        blank tape, and a modified tape is written back at the end
  --stop-on-invalid     end the run at the first undefined opcode

Machine states:
  --load-state FILE     start from a state saved by the desktop program or by
                        --save-state instead of a cold start; the state brings its
                        RAM, firmware and speed (--basic, --ram and --speed are not
                        used) and its tape, write protected unless --tape-writable;
                        --tape mounts another tape in its place. A state made with
                        other firmware than the one in force is refused
  --save-state FILE     save the machine's state once the run has ended (a file
                        there that is not a state is never replaced)

Actions, in order:
  --type FILE           type a text file through the keyboard simulation
  --type-text TEXT      type TEXT through the keyboard simulation
  --press TEXT          put the keys of TEXT into the keyboard port, one per tick,
                        without waiting for the firmware (BREAK is "\e"); keys
                        pressed while the firmware starts up are lost: let it
                        start with --cycles N first
  --cycles N            run N emulated cycles (N up to 1000000000000000)
  --tape-seek POS|end   wind the tape (needs --tape) to byte POS from its start, or
                        past its last recording, as the tape unit's buttons do, once
                        the firmware waits for a key: "--tape-seek end" before a
                        CSAVE adds a recording, "--tape-seek 0" reads from the start
  In TEXT, \n is Return (13), \e Escape (27), \xHH the code HH, \\ a backslash.
  Typed text ends at a \x00. Before each typing the machine runs until its firmware
  waits for a key.

End of the run:
  --until-prompt        once all text is typed and the firmware waits for a key (also
                        the default when the last action is not --cycles)
  --max-cycles N        bound on every run (default 1000000000, at most
                        1000000000000000)

Debugging (addresses are hexadecimal, with or without $, or labels of the maps):
  --symbols FILE.map    labels from an asm6803 map ("NAME $XXXX" lines); may be
                        repeated; the firmware's own maps are always known
  --break ADDR|LABEL    end the run when the processor is about to execute ADDR
                        (may be repeated)
  --watch ADDR[-ADDR]:r|w|rw
                        end the run when an instruction reads (r), writes (w) or
                        either (rw) a byte of the range (may be repeated)
  --trace FILE          write a line for every instruction executed: address, bytes
                        and disassembly with labels, then the registers after it,
                        "A=12 B=34 X=5678 S=00FF CC=D0"
  --registers           print "PC=XXXX A=XX B=XX X=XXXX S=XXXX CC=XX" at the end
  --dump ADDR LEN       print LEN bytes (1 to 65536, decimal or $hex) from ADDR at the
                        end, as the debugger's dump lines
  A break prints "break at XXXX" (with its label) on standard error; for a watch,
  XXXX is the instruction that read or wrote, followed by the byte it touched.

Output:
  --screen              print the 16 screen rows as UTF-8 text
  --screenshot FILE     write the screen as a PNG file when FILE ends in .png, else
                        as a BMP file
  --transcript FILE     write everything the machine prints, from the cold start to
                        the end of the run, to FILE as UTF-8 text, one line per line
  --stats               print cycles, instructions, host_seconds and emulated_mhz on
                        standard error
  --help                show this text

An output that names a file the run reads (a --type file, the tape, a ROM image file
of the current folder) or another output is refused before the run. A character device
or a FIFO named as an output is written into, never replaced; a folder or a read-only
file is refused.

Exit status: 0 done, 2 bad usage or a file that cannot be read or written (a state
that is damaged, foreign or of another version or firmware among them), 3 the cycle
bound was reached first (or the typing was abandoned because the firmware did not wait
for a key), 4 an undefined opcode was met under --stop-on-invalid, 5 a --break or
--watch ended the run.
)";
