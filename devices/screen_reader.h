// Reads the text back from the frame buffer: each cell is matched against the font,
// so the screen can be checked and printed without a character memory. The cell under
// the cursor is read from the terminal's saved cell, so a blinking cursor never hides
// the character.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "devices/frame_buffer.h"

// A cell whose dots match no glyph.
inline constexpr int kNoCharacter = -1;

using ScreenRowCodes = std::array<int, kTextColumns>;

// The character code shown in the cell (0..1023), one code per glyph: 32..95 for space,
// signs, digits and capitals, 192 the block, 193..218 a..z, 219..223 the symbols and
// 96..127 the graphics (160..191 show the same). An empty cell reads 32; a cell that
// matches no glyph, or a cell outside the screen, reads kNoCharacter.
int screen_cell_code(int cell);

// The 16 rows of codes, top row first.
std::array<ScreenRowCodes, kTextRows> screen_codes();

// UTF-8 text of one character code: 32..95 as ASCII, lower-case letters as a..z, the
// block, symbols and graphics as look-alike Unicode characters; codes without a glyph
// (control codes, kNoCharacter) as the replacement character U+FFFD.
std::string_view character_text(int code);

// One row (0..15) as UTF-8 text, one character per cell, trailing spaces removed.
std::string screen_row_text(int row);

// The 16 rows as UTF-8 text, each with its trailing spaces removed.
std::array<std::string, kTextRows> screen_text_rows();
