#include "devices/screen_reader.h"

#include <cstdint>

#include "devices/character_font.h"
#include "devices/terminal.h"

// The table below holds UTF-8 text; a compiler reading the source in another encoding
// would garble it silently.
static_assert(sizeof("▮") == 4, "compile the sources as UTF-8");

namespace {

// What each glyph reads as, by glyph number.
constexpr std::array<std::string_view, kGlyphCount> kGlyphText = {
    // 0..31: the upper-case bank
    "@",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "[",
    "\\",
    "]",
    "^",
    "_",
    // 32..63: space, signs, digits
    " ",
    "!",
    "\"",
    "#",
    "$",
    "%",
    "&",
    "'",
    "(",
    ")",
    "*",
    "+",
    ",",
    "-",
    ".",
    "/",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    ":",
    ";",
    "<",
    "=",
    ">",
    "?",
    // 64: the 5 x 7 block (a full-cell block is glyph 112); 65..90: a..z
    "▮",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    // 91..95: pi and the card suits
    "π",
    "♠",
    "♥",
    "♦",
    "♣",
    // 96..97: checkerboard, thick bar
    "▒",
    "━",
    // 98..112: quarter mosaics, in the order of their quarters (upper left 1, upper
    // right 2, lower left 4, lower right 8)
    "▘",
    "▝",
    "▀",
    "▖",
    "▌",
    "▞",
    "▛",
    "▗",
    "▚",
    "▐",
    "▜",
    "▄",
    "▙",
    "▟",
    "█",
    // 113..123: line pieces
    "─",
    "│",
    "┌",
    "┐",
    "└",
    "┘",
    "├",
    "┤",
    "┬",
    "┴",
    "┼",
    // 124..127: diagonals, light shade
    "╱",
    "╲",
    "╳",
    "░",
};

constexpr std::string_view kReplacementText = "\uFFFD";

// The code the reader gives for each glyph: the capitals' bank 64..95, the block and
// lower case 192..223, everything else its own number.
int code_of_glyph(int glyph) {
    if (glyph < kGlyphSpace) return glyph + 64;
    if (glyph >= kGlyphBlock && glyph < kGlyphGraphics) return glyph + 128;
    return glyph;
}

// A glyph's eight rows packed into one word, byte i = row i.
using Dots = std::uint64_t;

Dots dots_of(const CellPattern& pattern) {
    Dots dots = 0;
    for (int i = 0; i < 8; ++i) {
        std::uint64_t row = 0;
        for (int j = 0; j < 8; ++j) row |= static_cast<std::uint64_t>(pattern[i * 8 + j] != 0) << j;
        dots |= row << (8 * i);
    }
    return dots;
}

const std::array<Dots, kGlyphCount>& font_dots() {
    static const std::array<Dots, kGlyphCount> table = [] {
        std::array<Dots, kGlyphCount> dots{};
        for (int g = 0; g < kGlyphCount; ++g) {
            for (int i = 0; i < kGlyphRows; ++i) {
                dots[g] |= static_cast<Dots>(CharacterFont[g * kGlyphRows + i]) << (8 * i);
            }
        }
        return dots;
    }();
    return table;
}

}  // namespace

int screen_cell_code(int cell) {
    if (cell < 0 || cell >= kCellCount) return kNoCharacter;
    CellPattern pattern{};
    if (cell == terminal.cursor_position) {
        pattern = terminal.saved_cell;
    } else {
        read_cell(pattern, cell);
    }
    const Dots dots = dots_of(pattern);
    const auto& font = font_dots();
    for (int g = 0; g < kGlyphCount; ++g) {
        if (font[g] == dots) return code_of_glyph(g);
    }
    return kNoCharacter;
}

std::array<ScreenRowCodes, kTextRows> screen_codes() {
    std::array<ScreenRowCodes, kTextRows> rows{};
    for (int r = 0; r < kTextRows; ++r) {
        for (int c = 0; c < kTextColumns; ++c) rows[r][c] = screen_cell_code(r * kTextColumns + c);
    }
    return rows;
}

std::string_view character_text(int code) {
    if (code < 0 || code > 255) return kReplacementText;
    int glyph = glyph_for_code(code);
    return glyph < 0 ? kReplacementText : kGlyphText[glyph];
}

std::string screen_row_text(int row) {
    std::string text;
    if (row < 0 || row >= kTextRows) return text;
    std::size_t kept = 0;  // length up to the last non-space character
    for (int c = 0; c < kTextColumns; ++c) {
        int code = screen_cell_code(row * kTextColumns + c);
        text += character_text(code);
        if (code != ' ') kept = text.size();
    }
    text.resize(kept);
    return text;
}

std::array<std::string, kTextRows> screen_text_rows() {
    std::array<std::string, kTextRows> rows;
    for (int r = 0; r < kTextRows; ++r) rows[r] = screen_row_text(r);
    return rows;
}
