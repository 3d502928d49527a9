#include "devices/terminal.h"

#include <cstring>

#include "core/machine.h"
#include "devices/character_font.h"

TerminalScreen terminal;

namespace {

PrintObserver print_observer = nullptr;

constexpr int kCursorWordHigh = 0xFC;  // RAM 0x00FC-0x00FD: the 14K firmware's cursor cell
constexpr int kCursorWordLow = 0xFD;
constexpr int kLastCell = kCellCount - 1;
constexpr int kBottomRowStart = kCellCount - kTextColumns;

constexpr int kBackSpace = 8;
constexpr int kLineFeed = 10;
constexpr int kClearScreen = 12;
constexpr int kClearRow = 26;
constexpr int kEscape = 27;

// The 8K firmware writes no cursor word; the terminal counts cells itself.
bool terminal_counts_cells() {
    return machine.rom_map == kRomMap8K;
}

int firmware_cursor_cell() {
    if (terminal_counts_cells()) return terminal.next_cell;
    return machine.memory[kCursorWordHigh] * 256 + machine.memory[kCursorWordLow];
}

// Puts back the character the cursor hid and takes the cell under the new place. The
// cursor picture is not drawn.
void move_cursor(int target) {
    draw_cell(terminal.saved_cell, terminal.cursor_position);
    draw_cursor_line(terminal.cursor_position, 0);
    read_cell(terminal.saved_cell, target);
    terminal.cursor_position = target;
}

void draw_cursor_picture() {
    if (terminal.blink_phase == 1) {
        draw_cell(terminal.saved_cell, terminal.cursor_position);
        draw_cursor_line(terminal.cursor_position, 0);
    } else {
        draw_cell(terminal.blank_cell, terminal.cursor_position);
        draw_cursor_line(terminal.cursor_position, 1);
    }
}

bool scrolls_on_bottom_row(int code) {
    return code == kLineFeed || code == kEscape;
}

// Draws a character at the firmware's cell and scrolls when that is the last cell;
// true when it scrolled. The glyph replaces whatever the cursor picture showed, so only
// the phase's cursor line is drawn before it.
bool put_glyph(int code) {
    int target = firmware_cursor_cell();
    if (target >= 0 && target <= kLastCell) {
        if (target != terminal.cursor_position) {
            draw_cell(terminal.saved_cell, terminal.cursor_position);
            draw_cursor_line(terminal.cursor_position, 0);
            terminal.cursor_position = target;
        }
        draw_cursor_line(terminal.cursor_position, terminal.blink_phase == 0 ? 1 : 0);
    }
    load_glyph(code);
    draw_cell(terminal.saved_cell, terminal.cursor_position);
    if (terminal.cursor_position != kLastCell) return false;
    terminal_scroll();
    return true;
}

// 8K setting: every code takes one cell, except that a clear starts again at cell 0.
// Once the last cell has been used the screen has scrolled (if the code did not
// scroll it, that happens here) and the next code goes to the start of the bottom
// row. The cursor then shows where the next code goes.
void count_cell(int code, bool scrolled) {
    int used = terminal.next_cell;
    if (code == kClearScreen) {
        terminal.next_cell = 0;
    } else if (used < kLastCell) {
        terminal.next_cell = used + 1;
    } else {
        if (!scrolled) terminal_scroll();
        terminal.next_cell = kBottomRowStart;
    }
    if (code < 32) {
        cursor_update(0);
        return;
    }
    // The cell just used already shows its character: only its cursor line goes.
    draw_cursor_line(terminal.cursor_position, 0);
    read_cell(terminal.saved_cell, terminal.next_cell);
    terminal.cursor_position = terminal.next_cell;
    draw_cursor_picture();
}

}  // namespace

void cursor_update(int offset) {
    int target = firmware_cursor_cell() + offset;
    if (target < 0 || target > kLastCell) return;
    if (target != terminal.cursor_position) move_cursor(target);
    draw_cursor_picture();
}

void cursor_blink_toggle() {
    terminal.blink_phase = 1 - terminal.blink_phase;
    cursor_update(0);
}

PrintObserver set_print_observer(PrintObserver observer) {
    PrintObserver previous = print_observer;
    print_observer = observer;
    return previous;
}

void terminal_put_char(int code) {
    code &= 0xFF;
    if (print_observer != nullptr) print_observer(code);
    if (terminal.cursor_position > kLastCell) terminal.cursor_position = 0;
    bool scrolled = false;
    if (code < 32) {
        cursor_update(0);
        scrolled = scrolls_on_bottom_row(code) && terminal.cursor_position >= kBottomRowStart;
        terminal_control(code);
    } else {
        scrolled = put_glyph(code);
    }
    if (terminal_counts_cells()) count_cell(code, scrolled);
}

void terminal_control(int code) {
    switch (code) {
        case kBackSpace: cursor_update(-1); break;
        case kLineFeed:
        case kEscape:
            if (terminal.cursor_position >= kBottomRowStart) terminal_scroll();
            break;
        case kClearScreen:
            terminal.saved_cell.fill(0);
            clear_frame();
            break;
        case kClearRow: clear_cursor_row(); break;
        default: break;
    }
}

void terminal_scroll() {
    draw_cell(terminal.saved_cell, terminal.cursor_position);
    draw_cursor_line(terminal.cursor_position, 0);
    // Pixel rows 24..215 move up to 12..203: every text row takes the place of the one
    // above; the bottom row receives the blank margin below the text.
    std::uint32_t* pixels = frame.pixels.data();
    std::memmove(pixels + kRowPitch * kFrameWidth, pixels + 2 * kRowPitch * kFrameWidth,
                 sizeof(std::uint32_t) * kFrameWidth * (kFrameHeight - 2 * kRowPitch));
    terminal.saved_cell.fill(0);
}

void clear_cursor_row() {
    int first = terminal.cursor_position / kTextColumns * kTextColumns;
    terminal.saved_cell.fill(0);
    for (int cell = first; cell < first + kTextColumns; ++cell) {
        draw_cell(terminal.saved_cell, cell);
    }
}

// Codes by range of 32:
//   0..31     control codes, no glyph
//   32..63    glyphs 32..63 (space, signs, digits)
//   64..95    glyphs 0..31 (@, A..Z, [ \ ] ^ _)
//   96..127   glyphs 96..127 (graphics)
//   128..159  glyphs 64..95 (block, a..z, symbols), as 192..223
//   160..191  glyphs 96..127 (graphics)
//   192..223  glyphs 64..95 (block, a..z, symbols)
//   224..255  glyphs 96..127 (graphics), as 160..191
// The font has no glyphs of its own for 128..159 and 224..255; above 127 the terminal
// ignores bit 6, so they repeat their neighbours 192..223 and 160..191.
int glyph_for_code(int code) {
    code &= 0xFF;
    switch (code >> 5) {
        case 0: return -1;
        case 1: return code;
        case 2: return code - 64;
        case 3: return code;
        case 4: return code - 64;
        case 5: return code - 64;
        case 6: return code - 128;
        default: return code - 128;
    }
}

void load_glyph(int code) {
    int glyph = glyph_for_code(code);
    if (glyph < 0) glyph = kGlyphSpace;  // control codes are never drawn; blank if asked
    const std::uint8_t* rows = CharacterFont.data() + glyph * kGlyphRows;
    for (int i = 0; i < kGlyphRows; ++i) {
        for (int j = 0; j < 8; ++j) terminal.saved_cell[i * 8 + j] = (rows[i] >> j) & 1;
    }
}

void terminal_reset() {
    reset_frame();
    terminal.blank_cell.fill(0);
    terminal.saved_cell.fill(0);
    terminal.next_cell = 0;
}
