// Reading the screen back as character codes and UTF-8 text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devices/screen_reader.h"
#include "tests/devices/display_fixture.h"

namespace {

using ScreenReaderTest = DisplayTest;

// Number of Unicode characters in UTF-8 text.
int code_points(std::string_view text) {
    int count = 0;
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

// Codes with a glyph of their own read back as themselves; the others read as the code
// whose glyph they share.
TEST_F(ScreenReaderTest, EveryGlyphReadsBackAsItsCode) {
    struct Range {
        int first, last, read_first;
    } ranges[] = {{32, 127, 32}, {128, 159, 192}, {160, 191, 96}, {192, 223, 192}, {224, 255, 96}};
    std::set<int> codes_read;
    for (const Range& r : ranges) {
        for (int code = r.first; code <= r.last; ++code) {
            SCOPED_TRACE(code);
            int cell = (code * 37) % 1000;
            put_at(cell, code);
            put_at(1023 - cell % 5, 13);  // the cursor elsewhere: the pixels are read
            EXPECT_EQ(screen_cell_code(cell), r.read_first + code - r.first);
            codes_read.insert(screen_cell_code(cell));
        }
    }
    EXPECT_EQ(codes_read.size(), 128u);  // one code for each glyph
}

TEST_F(ScreenReaderTest, TheCursorNeverHidesTheCharacter) {
    put_at(10, 'A');
    for (int phase : {0, 1, 0, 1}) {
        SCOPED_TRACE(phase);
        terminal.blink_phase = 1 - phase;
        cursor_blink_toggle();
        ASSERT_EQ(terminal.blink_phase, phase);
        EXPECT_EQ(is_blank(10), phase == 0);  // what the pixels show
        EXPECT_EQ(screen_cell_code(10), 'A');
        EXPECT_EQ(screen_text_rows()[0], "          A");
    }
}

TEST_F(ScreenReaderTest, EmptyAndUnknownCells) {
    EXPECT_EQ(screen_cell_code(500), ' ');
    CellPattern smudge{};
    smudge[0] = smudge[63] = 1;
    draw_cell(smudge, 501);
    EXPECT_EQ(screen_cell_code(501), kNoCharacter);
    EXPECT_EQ(screen_row_text(7), std::string(53, ' ') + "\uFFFD");
    EXPECT_EQ(screen_cell_code(1024), kNoCharacter);
    EXPECT_EQ(screen_cell_code(-1), kNoCharacter);
}

TEST_F(ScreenReaderTest, RowsReadAsTextWithoutTrailingBlanks) {
    const std::string line = "  10 PRINT \"HI\";A$(3)";
    for (std::size_t i = 0; i < line.size(); ++i) put_at(3 * 64 + static_cast<int>(i), line[i]);
    put_at(15 * 64, 0xC8);  // h
    put_at(15 * 64 + 1, 0xC0);
    put_at(15 * 64 + 2, 0xC9);  // i
    put_at(15 * 64 + 62, 'Z');  // not the last cell: that would scroll
    auto rows = screen_text_rows();
    for (int r = 0; r < 16; ++r) {
        SCOPED_TRACE(r);
        if (r == 3) {
            EXPECT_EQ(rows[r], line);
        } else if (r == 15) {
            EXPECT_EQ(rows[r], "h▮i" + std::string(59, ' ') + "Z");
        } else {
            EXPECT_EQ(rows[r], "");
        }
        EXPECT_EQ(screen_row_text(r), rows[r]);
    }
    auto codes = screen_codes();
    EXPECT_EQ(codes[3][2], '1');
    EXPECT_EQ(codes[15][1], 0xC0);
    EXPECT_EQ(codes[0][0], ' ');
}

// Each glyph reads as exactly one character of its own; ASCII where the glyph is ASCII.
TEST_F(ScreenReaderTest, EachGlyphHasItsOwnCharacter) {
    std::set<std::string> texts;
    for (int code = 32; code < 256; ++code) {
        SCOPED_TRACE(code);
        std::string_view text = character_text(code);
        EXPECT_EQ(code_points(text), 1);
        texts.insert(std::string(text));
        if (code < 96) {
            EXPECT_EQ(text, std::string(1, static_cast<char>(code)));
        } else if (code >= 0xC1 && code <= 0xDA) {
            EXPECT_EQ(text, std::string(1, static_cast<char>('a' + code - 0xC1)));
        } else if ((code >= 96 && code < 128) || code == 0xC0 || code >= 0xDB) {
            EXPECT_GT(static_cast<unsigned char>(text[0]), 0x7F) << "not ASCII";
        }
    }
    EXPECT_EQ(texts.size(), 128u);
    for (int code : {0, 12, 31, kNoCharacter, 256})
        EXPECT_EQ(character_text(code), "\uFFFD") << code;
}

}  // namespace
