// The terminal with the 14K setting: it follows the firmware's cursor word.
#include <gtest/gtest.h>

#include "tests/devices/display_fixture.h"

namespace {

constexpr int kA = 1, kB = 2, kX = 24;  // glyphs of A, B and X

using TerminalTest = DisplayTest;

TEST_F(TerminalTest, CharacterGoesToTheCellOfTheCursorWord) {
    for (int cell : {0, 1, 63, 64, 500, 1022}) {
        SCOPED_TRACE(cell);
        put_at(cell, 'A');
        EXPECT_TRUE(shows_glyph(cell, kA));
        EXPECT_EQ(terminal.cursor_position, cell);
        EXPECT_EQ(terminal.saved_cell, glyph_pattern(kA));
    }
    EXPECT_EQ(headless_host.frames_presented, 0);  // the run loop presents, not the terminal
}

// The cursor shows at the cell it moves to; the cell it leaves gets its character back.
TEST_F(TerminalTest, MovingTheCursorRestoresTheCharacterItHid) {
    put_at(10, 'A');
    set_cursor_word(11);
    cursor_update(0);  // phase 0: an empty cell with a line under it
    EXPECT_TRUE(shows_glyph(10, kA));
    EXPECT_TRUE(cursor_line_is(10, kGrey));
    EXPECT_TRUE(cursor_line_is(11, kWhite));
    EXPECT_EQ(terminal.cursor_position, 11);

    put_at(12, 'B');
    EXPECT_TRUE(shows_glyph(10, kA));
    EXPECT_TRUE(is_blank(11));
    EXPECT_TRUE(cursor_line_is(11, kGrey));
    EXPECT_TRUE(shows_glyph(12, kB));
    EXPECT_TRUE(cursor_line_is(12, kWhite));
}

TEST_F(TerminalTest, BlinkAlternatesBetweenTheUnderlinedEmptyCellAndTheCharacter) {
    put_at(70, 'X');
    struct Phase {
        int phase;
        bool character_shown;
        std::uint32_t line;
    } phases[] = {{1, true, kGrey}, {0, false, kWhite}, {1, true, kGrey}, {0, false, kWhite}};
    for (const Phase& p : phases) {
        cursor_blink_toggle();
        SCOPED_TRACE(p.phase);
        EXPECT_EQ(terminal.blink_phase, p.phase);
        EXPECT_EQ(shows_glyph(70, kX), p.character_shown);
        EXPECT_EQ(is_blank(70), !p.character_shown);
        EXPECT_TRUE(cursor_line_is(70, p.line));
        EXPECT_EQ(terminal.saved_cell, glyph_pattern(kX));  // kept while hidden
    }
    // Moving away in phase 0 puts the character back.
    set_cursor_word(71);
    cursor_update(0);
    EXPECT_TRUE(shows_glyph(70, kX));
}

TEST_F(TerminalTest, CursorWordOutsideTheScreenIsIgnored) {
    struct Case {
        int word, code;
    } cases[] = {{0x0400, 'B'}, {0xFFFF, 'B'}, {0x0400, 13}, {0x0400, 10}, {0x8000, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        SCOPED_TRACE(c.code);
        terminal_reset();
        put_at(40, 'A');
        put_at(1000, 'A');
        put_at(40, 13);  // the cursor over the A at 40, its picture drawn
        auto before = snapshot();
        put_at(c.word, c.code);
        EXPECT_EQ(terminal.cursor_position, 40);
        if (c.code < 32) {
            EXPECT_TRUE(snapshot() == before);  // nothing drawn, no scroll
        } else {
            EXPECT_TRUE(shows_glyph(40, kB));  // drawn where the cursor stayed
            EXPECT_TRUE(shows_glyph(1000, kA));
        }
    }
}

TEST_F(TerminalTest, BackSpaceShowsTheCursorOneCellBeforeTheWord) {
    put_at(100, 'A');
    put_at(101, 8);
    EXPECT_EQ(terminal.cursor_position, 100);
    EXPECT_TRUE(is_blank(100));  // phase 0 over the A
    EXPECT_TRUE(cursor_line_is(100, kWhite));
    EXPECT_TRUE(cursor_line_is(101, kGrey));
    EXPECT_EQ(terminal.saved_cell, glyph_pattern(kA));
}

TEST_F(TerminalTest, BackSpaceAtTheFirstCellStaysThere) {
    put_at(0, 'A');
    cursor_blink_toggle();  // phase 1: the A shows
    auto before = snapshot();
    put_at(0, 8);
    EXPECT_EQ(terminal.cursor_position, 0);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_TRUE(shows_glyph(0, kA));
}

TEST_F(TerminalTest, CarriageReturnOnlyMovesTheCursorToTheWord) {
    put_at(200, 'A');
    put_at(201, 13);
    EXPECT_EQ(terminal.cursor_position, 201);
    EXPECT_TRUE(shows_glyph(200, kA));
    EXPECT_TRUE(cursor_line_is(201, kWhite));
    auto before = snapshot();
    put_at(201, 13);  // same cell again: nothing changes
    EXPECT_TRUE(snapshot() == before);
}

// Codes 10 and 27 scroll only from the bottom row.
TEST_F(TerminalTest, LineFeedAndEscapeScrollOnlyFromTheBottomRow) {
    struct Case {
        int code, cursor;
        bool scrolls;
    } cases[] = {{10, 0, false},   {10, 959, false}, {10, 960, true},  {10, 1023, true},
                 {27, 500, false}, {27, 960, true},  {27, 1000, true}, {11, 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(c.cursor);
        terminal_reset();
        put_at(100, 'A');  // row 1
        put_at(c.cursor, c.code);
        EXPECT_EQ(shows_glyph(100, kA), !c.scrolls);
        EXPECT_EQ(shows_glyph(36, kA), c.scrolls);
        EXPECT_EQ(terminal.cursor_position, c.cursor);
    }
}

TEST_F(TerminalTest, CharacterInTheLastCellScrollsAtOnce) {
    put_at(1000, 'A');
    put_at(1023, 'X');
    EXPECT_TRUE(shows_glyph(959, kX));
    EXPECT_TRUE(shows_glyph(936, kA));
    for (int cell = 960; cell < 1024; ++cell) EXPECT_TRUE(is_blank(cell)) << cell;
    EXPECT_TRUE(cursor_line_is(1023, kGrey));
    EXPECT_EQ(terminal.saved_cell, CellPattern{});
    EXPECT_EQ(terminal.cursor_position, 1023);
}

TEST_F(TerminalTest, ScrollMovesTheTextRowsAndLeavesTheMargins) {
    for (int row = 0; row < 16; ++row) put_at(row * 64 + row, 'A' + row);
    frame.pixels[5 * kFrameWidth + 3] = kWhite;      // in the top margin
    frame.pixels[215 * kFrameWidth + 300] = kWhite;  // the last pixel row, below the text
    put_at(1023, 10);
    for (int row = 0; row < 15; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(shows_glyph(row * 64 + row + 1, kA + row + 1));
    }
    for (int cell = 960; cell < 1024; ++cell) EXPECT_TRUE(is_blank(cell)) << cell;
    EXPECT_EQ(pixel(3, 5), kWhite);
    EXPECT_EQ(pixel(300, 215), kWhite);
    EXPECT_EQ(pixel(300, 203), kWhite);  // copied up by one text row
}

TEST_F(TerminalTest, ClearScreenClearsEverythingAndTheCursorComesBack) {
    put_at(0, 'A');
    put_at(500, 'B');
    put_at(501, 12);
    EXPECT_EQ(count_pixels_not(kGrey), 0);  // the cursor line too
    EXPECT_EQ(headless_host.frames_presented, 1);
    EXPECT_EQ(terminal.saved_cell, CellPattern{});
    set_cursor_word(0);
    cursor_update(0);
    EXPECT_TRUE(cursor_line_is(0, kWhite));
    EXPECT_TRUE(is_blank(501));
}

TEST_F(TerminalTest, ClearRowBlanksTheCursorRowOnly) {
    for (int cell = 128; cell < 256; ++cell) put_at(cell, 'A');
    put_at(64, 'B');
    put_at(260, 'X');
    put_at(130, 26);
    for (int cell = 128; cell < 192; ++cell) EXPECT_TRUE(is_blank(cell)) << cell;
    EXPECT_TRUE(cursor_line_is(130, kWhite));  // cursor lines are left alone
    EXPECT_TRUE(shows_glyph(64, kB));
    EXPECT_TRUE(shows_glyph(192, kA));
    EXPECT_TRUE(shows_glyph(260, kX));
}

TEST_F(TerminalTest, OtherControlCodesDrawNothing) {
    put_at(300, 'A');
    put_at(1020, 'A');
    put_at(1020, 13);  // the cursor picture drawn over the bottom row's A
    for (int code = 0; code < 32; ++code) {
        if (code == 8 || code == 10 || code == 12 || code == 26 || code == 27) continue;
        SCOPED_TRACE(code);
        auto before = snapshot();
        put_at(1020, code);
        EXPECT_TRUE(snapshot() == before);
    }
}

TEST_F(TerminalTest, GraphicCodeAndLowerCaseCode) {
    put_at(5, 0x60);
    EXPECT_TRUE(shows_glyph(5, 96));
    put_at(6, 0xC1);
    EXPECT_TRUE(shows_glyph(6, 65));
}

TEST_F(TerminalTest, ResetClearsTheFrameAndKeepsCursorAndPhase) {
    put_at(77, 'A');
    cursor_blink_toggle();
    terminal_reset();
    EXPECT_EQ(count_pixels_not(kGrey), 0);
    EXPECT_EQ(terminal.saved_cell, CellPattern{});
    EXPECT_EQ(terminal.cursor_position, 77);
    EXPECT_EQ(terminal.blink_phase, 1);
    EXPECT_EQ(headless_host.frames_presented, 0);
}

// A character printed through the port: the strobe passes the byte of 0x8004.
TEST_F(TerminalTest, BusStrobePrintsTheWaitingCharacter) {
    machine.ram_size = 0x8000;
    set_cursor_word(3);
    bus_write(0x8004, 'B');
    EXPECT_TRUE(is_blank(3));
    bus_write(0x8005, 0x3C);
    EXPECT_TRUE(shows_glyph(3, kB));
}

}  // namespace
