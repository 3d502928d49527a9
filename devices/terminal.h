// The terminal device behind the 0x8004/0x8005 character port: where characters go,
// the blinking cursor, control codes and scrolling. It keeps no character memory of its
// own: the pixels of the frame buffer are the only copy of the screen.
//
// With the 14K BASIC the firmware keeps the cursor's cell in RAM at 0x00FC-0x00FD (high
// byte first) and the terminal follows that word. The 8K firmware keeps no such word:
// with it (machine.rom_map == kRomMap8K) the terminal counts the cells itself, one cell for
// every code it receives, control codes included (back space too), and the firmware
// tracks the same count. A clear (12) and a reset start again at cell 0; after the last
// cell the screen scrolls and the count goes on at the start of the bottom row.
#pragma once

#include "devices/frame_buffer.h"

struct TerminalScreen {
    int cursor_position = 0;   // cell 0..1023 = row * 64 + column
    int blink_phase = 0;       // 0 cursor picture shown, 1 character shown
    CellPattern saved_cell{};  // the cell under the cursor
    CellPattern blank_cell{};  // all background
    int next_cell = 0;         // 8K setting only: the cell the next code goes to
};

extern TerminalScreen terminal;

// Shows character code (0..255) at the cursor; called by the bus on the 0x3C strobe.
void terminal_put_char(int code);

// Told of every code (0..255) the terminal is asked to show, before it shows it: how a
// transcript sees what the machine prints. One observer at a time; installing one gives
// back the one it replaces, for whoever installs an observer for a while (a replay that
// must not print twice) to put back afterwards. Null: nobody is told.
using PrintObserver = void (*)(int code);
PrintObserver set_print_observer(PrintObserver observer);
// Flips the cursor between shown and hidden; called by the run loop.
void cursor_blink_toggle();
// Called by machine_reset: frame cleared (not presented), saved cell emptied. The
// cursor cell and phase are kept; with the 8K setting the next code goes to cell 0.
void terminal_reset();

// The steps the terminal is made of, open to the tests.

// Moves the cursor to the firmware's cell plus offset (0 or -1) and draws it in the
// current blink phase; a cell outside 0..1023 is ignored and nothing is drawn.
void cursor_update(int offset);
// Control codes 0..31: 8 shows the cursor one cell back, 10 and 27 scroll on the bottom
// row, 12 clears the screen, 26 blanks the cursor's row; the others do nothing.
void terminal_control(int code);
// Every text row moves up one; the bottom row becomes blank. The cursor stays.
void terminal_scroll();
// Blanks the 64 cells of the cursor's row (not their cursor lines).
void clear_cursor_row();
// Glyph number (0..127) shown for a character code 32..255; -1 for control codes.
int glyph_for_code(int code);
// Puts the glyph of a character code 32..255 into saved_cell as 0/1 values.
void load_glyph(int code);
