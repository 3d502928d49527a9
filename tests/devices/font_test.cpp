// The character font and the glyph each character code shows.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/devices/display_fixture.h"

namespace {

// Copies the eight row bytes of a glyph, so glyph 1 is entries 8..15 of the font. As ints they
// print as numbers when a comparison fails. The glyph must be below kGlyphCount, since nothing
// here checks it.
std::vector<int> font_rows(int glyph) {
    return {CharacterFont.begin() + glyph * 8, CharacterFont.begin() + glyph * 8 + 8};
}

TEST(CharacterFontTest, TellingGlyphsAreExact) {
    // Bit 0 is the leftmost dot: 0x0E lights columns 1 to 3, 0x11 columns 0 and 4, 0x1F columns 0
    // to 4, which together draw the 'A'.
    EXPECT_EQ(font_rows(1), (std::vector<int>{0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x00}));
    EXPECT_EQ(font_rows(64), (std::vector<int>{0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x00}));
    EXPECT_EQ(font_rows(97), (std::vector<int>{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x0E}));
}

TEST(CharacterFontTest, EveryGlyphIsDistinctAndOnlySpaceIsEmpty) {
    std::set<std::vector<int>> seen;
    for (int g = 0; g < kGlyphCount; ++g) {
        SCOPED_TRACE(g);
        // A set refuses a second equal entry, so insert reports false for a repeated glyph.
        EXPECT_TRUE(seen.insert(font_rows(g)).second);
        EXPECT_EQ(font_rows(g) == std::vector<int>(8, 0), g == 32);
    }
}

// Letters, digits and signs keep to 5 x 7 dots; only the lower-case descenders reach
// row 7.
TEST(CharacterFontTest, CharactersKeepToTheirBox) {
    const std::set<int> descenders = {65 + 'g' - 'a', 65 + 'j' - 'a', 65 + 'p' - 'a',
                                      65 + 'q' - 'a', 65 + 'y' - 'a'};
    for (int g = 0; g < 96; ++g) {
        SCOPED_TRACE(g);
        // The mask 0xE0 covers columns 5 to 7, which must stay dark in these glyphs.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(CharacterFont[g * 8 + i] & 0xE0, 0) << "row " << i;
        EXPECT_EQ(CharacterFont[g * 8 + 7] != 0, descenders.count(g) == 1);
    }
}

TEST(CharacterFontTest, GraphicsUseTheWholeCell) {
    int columns = 0, last_row = 0;
    for (int g = 96; g < 128; ++g) {
        // The rows are merged with OR: each column must be used by some graphic, not by all of
        // them.
        for (int i = 0; i < 8; ++i) columns |= CharacterFont[g * 8 + i];
        last_row |= CharacterFont[g * 8 + 7];
    }
    EXPECT_EQ(columns, 0xFF);
    EXPECT_EQ(last_row, 0xFF);
}

// Which glyph each code shows, range by range; codes 128..159 and 224..255, which have
// no glyph of their own, repeat 192..223 and 160..191.
TEST(GlyphMappingTest, EveryCodeShowsTheGlyphOfItsRange) {
    struct Range {
        int first, last, first_glyph;
    } ranges[] = {{32, 63, 32},   {64, 95, 0},    {96, 127, 96}, {128, 159, 64},
                  {160, 191, 96}, {192, 223, 64}, {224, 255, 96}};
    for (int code = 0; code < 32; ++code) EXPECT_EQ(glyph_for_code(code), -1) << code;
    // Starts at 32 for the codes without a glyph just tested; the ranges must bring it to 256.
    int checked = 32;
    for (const Range& r : ranges) {
        for (int code = r.first; code <= r.last; ++code, ++checked) {
            SCOPED_TRACE(code);
            // Code 200 gives 64 + 200 - 192 = 72, and code 136 gives 64 + 136 - 128 = 72 as well.
            int glyph = r.first_glyph + code - r.first;
            EXPECT_EQ(glyph_for_code(code), glyph);
            // Nine is no dot value, so a dot that load_glyph fails to write shows up in the
            // comparison.
            terminal.saved_cell.fill(9);
            load_glyph(code);
            EXPECT_EQ(terminal.saved_cell, glyph_pattern(glyph));
        }
    }
    EXPECT_EQ(checked, 256);
}

TEST(GlyphMappingTest, LettersAndBlockSitWhereTheFirmwareExpectsThem) {
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(glyph_for_code('A' + i), 1 + i);
        EXPECT_EQ(glyph_for_code(0xC1 + i), 65 + i);
    }
    EXPECT_EQ(glyph_for_code(0xC0), 64);
    EXPECT_EQ(glyph_for_code(0x60), 96);
    EXPECT_EQ(glyph_for_code(0xA1), 97);
}

}  // namespace
