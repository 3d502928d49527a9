// The frame image, its palette and the cell primitives.
#include <gtest/gtest.h>

#include "tests/devices/display_fixture.h"

namespace {

using FrameBufferTest = DisplayTest;

TEST_F(FrameBufferTest, ResetSetsThePaletteAndFillsTheBackground) {
    // Foreign colours go in first, so the values checked below can only come from reset_frame.
    frame.pixels.fill(0x123456);
    palette.entries.fill(0x654321);
    reset_frame();
    EXPECT_EQ(palette.entries[0], kGrey);
    EXPECT_EQ(palette.entries[1], kWhite);
    EXPECT_EQ(count_pixels_not(kGrey), 0);
    // Resetting changes the image without presenting it; clear_frame below does both.
    EXPECT_EQ(headless_host.frames_presented, 0);
}

TEST_F(FrameBufferTest, ClearFillsTheBackgroundAndPresents) {
    frame.pixels.fill(kWhite);
    clear_frame();
    EXPECT_EQ(count_pixels_not(kGrey), 0);
    EXPECT_EQ(headless_host.frames_presented, 1);
}

// Corners of cells and of their cursor lines, in frame pixels.
TEST_F(FrameBufferTest, CellsAndCursorLinesSitOnTheTextGrid) {
    // Cell 517 is column 5 of row 8, so its left edge is 24 + 5 * 8 = 64 and its top 14 + 8 * 12 =
    // 110.
    struct Case {
        int cell, left, top;
    } cases[] = {{0, 24, 14},  {1, 32, 14},    {63, 528, 14},
                 {64, 24, 26}, {517, 64, 110}, {1023, 528, 194}};
    CellPattern full;
    full.fill(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        reset_frame();
        draw_cell(full, c.cell);
        // Exactly 64 changed pixels with both corners lit mean that nothing spilled outside the 8
        // x 8 cell.
        EXPECT_EQ(count_pixels_not(kGrey), 64);
        EXPECT_EQ(pixel(c.left, c.top), kWhite);
        EXPECT_EQ(pixel(c.left + 7, c.top + 7), kWhite);

        reset_frame();
        draw_cursor_line(c.cell, 1);
        EXPECT_EQ(count_pixels_not(kGrey), 7);
        // The cursor line starts one pixel left of the cell and lies just under its eighth row;
        // for cell 0 it covers x 23..29 at y 22.
        EXPECT_EQ(pixel(c.left - 1, c.top + 8), kWhite);
        EXPECT_EQ(pixel(c.left + 5, c.top + 8), kWhite);
    }
}

TEST_F(FrameBufferTest, ReadCellGivesBackWhatWasDrawn) {
    CellPattern pattern{};
    // This works out to dots in columns 0, 3 and 6 of each row, a pattern that would differ if
    // read back mirrored.
    for (int i = 0; i < 64; ++i) pattern[i] = (i * 7 + i / 8) % 3 == 0 ? 1 : 0;
    draw_cell(pattern, 300);
    EXPECT_EQ(shown(300), pattern);
    EXPECT_TRUE(is_blank(299));
    EXPECT_TRUE(is_blank(301));
}

// A pattern byte keeps its low four bits; every colour but the background reads as 1.
TEST_F(FrameBufferTest, PaletteIndexesAreMaskedAndReadAsForegroundUnlessBackground) {
    // 0xF2 keeps only its low four bits, 2. That entry is 0 after the reset, which is not the
    // background colour and so reads as 1.
    struct Case {
        std::uint8_t index;
        std::uint32_t colour;
        std::uint8_t reads;
    } cases[] = {{0, kGrey, 0}, {1, kWhite, 1},   {2, 0, 1},         {9, 0, 1},
                 {15, 0, 1},    {0x10, kGrey, 0}, {0x11, kWhite, 1}, {0xF2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.index});
        CellPattern pattern{};
        pattern[9] = c.index;  // row 1, column 1
        draw_cell(pattern, 5);
        EXPECT_EQ(pixel(24 + 40 + 1, 14 + 1), c.colour);
        EXPECT_EQ(shown(5)[9], c.reads);
    }
}

TEST_F(FrameBufferTest, CellsOffTheScreenAreNeitherDrawnNorRead) {
    CellPattern full;
    full.fill(1);
    // Cell 1024 would start at y 14 + 16 * 12 = 206 and still fit into the 216 frame rows, so it
    // has to be refused by its number and not by the edge of the image.
    for (int cell : {1024, 1087, 5000, -1, -64}) {
        SCOPED_TRACE(cell);
        draw_cell(full, cell);
        draw_cursor_line(cell, 1);
        EXPECT_EQ(count_pixels_not(kGrey), 0);
        CellPattern pattern;
        // Sevens are neither dot value, so even writing a blank pattern would be noticed.
        pattern.fill(7);
        read_cell(pattern, cell);
        CellPattern untouched;
        untouched.fill(7);
        EXPECT_EQ(pattern, untouched);
    }
}

}  // namespace
