// The character font: 128 glyphs of 8 x 8 dots, 8 bytes each. Byte g * 8 + i is pixel
// row i (from the top) of glyph g; bit j of it is the dot in column j, bit 0 leftmost.
// The table is generated at build time from devices/character_font.txt.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kGlyphCount = 128;
inline constexpr int kGlyphRows = 8;
inline constexpr int kFontBytes = kGlyphCount * kGlyphRows;

// Glyph numbers that the terminal and the screen reader name.
inline constexpr int kGlyphUpperCaseBank = 0;  // @, A..Z, [ \ ] ^ _ (codes 64..95)
inline constexpr int kGlyphSpace = 32;         // space, signs, digits (codes 32..63)
inline constexpr int kGlyphBlock = 64;         // the block, then a..z and five symbols
inline constexpr int kGlyphGraphics = 96;      // 32 graphic patterns

extern const std::array<std::uint8_t, kFontBytes> CharacterFont;
