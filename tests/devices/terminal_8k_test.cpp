// The terminal with the 8K setting: the firmware writes no cursor word and the terminal
// counts one cell for every code it receives.
#include <gtest/gtest.h>

#include <string>

#include "tests/devices/display_fixture.h"

namespace {

constexpr int kA = 1, kB = 2, kX = 24, kY = 25;

class Terminal8kTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        machine.rom_map = 0;
    }

    static void put_spaces(int count) { put_text(std::string(count, ' ')); }

    // The cursor picture of phase 0 is on the cell, nowhere else on its row.
    static bool cursor_shown_at(int cell) {
        return terminal.cursor_position == cell && is_blank(cell) && cursor_line_is(cell, kWhite);
    }
};

TEST_F(Terminal8kTest, TextLandsCellByCellFromTheFirstCell) {
    put_text("AB");
    EXPECT_TRUE(shows_glyph(0, kA));
    EXPECT_TRUE(shows_glyph(1, kB));
    EXPECT_TRUE(cursor_line_is(0, kGrey));
    EXPECT_TRUE(cursor_line_is(1, kGrey));
    EXPECT_TRUE(cursor_shown_at(2));
}

TEST_F(Terminal8kTest, TheCursorWordInRamPlaysNoPart) {
    set_cursor_word(700);
    put_text("AB");
    EXPECT_TRUE(shows_glyph(0, kA));
    EXPECT_TRUE(shows_glyph(1, kB));
    EXPECT_TRUE(is_blank(700));
}

// Every code takes its cell, control codes included.
TEST_F(Terminal8kTest, ControlCodesTakeACellToo) {
    for (int code : {13, 10, 8, 0, 27}) {
        SCOPED_TRACE(code);
        terminal_reset();
        put_text("A");
        terminal_put_char(code);
        put_text("B");
        EXPECT_TRUE(shows_glyph(0, kA));
        EXPECT_TRUE(is_blank(1));
        EXPECT_TRUE(shows_glyph(2, kB));
        EXPECT_TRUE(cursor_shown_at(3));
    }
}

TEST_F(Terminal8kTest, RowsFollowOneAnotherAndSpacesReachTheNextRow) {
    put_text("A");
    put_spaces(63);
    put_text("B");
    EXPECT_TRUE(shows_glyph(0, kA));
    EXPECT_TRUE(shows_glyph(64, kB));
    EXPECT_TRUE(cursor_shown_at(65));
}

TEST_F(Terminal8kTest, ClearStartsAgainAtTheFirstCell) {
    put_spaces(300);
    put_text("AB");
    terminal_put_char(12);
    EXPECT_TRUE(is_blank(300));
    EXPECT_TRUE(is_blank(301));
    EXPECT_TRUE(cursor_shown_at(0));
    put_text("X");
    EXPECT_TRUE(shows_glyph(0, kX));
    EXPECT_TRUE(cursor_shown_at(1));
}

TEST_F(Terminal8kTest, ResetStartsAgainAtTheFirstCell) {
    put_spaces(500);
    terminal_reset();
    put_text("X");
    EXPECT_TRUE(shows_glyph(0, kX));
    EXPECT_TRUE(is_blank(500));
    EXPECT_TRUE(cursor_shown_at(1));
}

// After the last cell the screen scrolls once and text goes on at the bottom row.
TEST_F(Terminal8kTest, TheLastCellScrollsAndTextGoesOnAtTheBottomRow) {
    struct Case {
        int last_code;
        int last_glyph;  // shown in cell 959 after the scroll, -1 for none
    } cases[] = {{'X', kX}, {13, -1}, {10, -1}, {27, -1}, {' ', 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_code);
        terminal_reset();
        put_text("A");  // cell 0: scrolled off the top
        put_spaces(959);
        put_text("B");  // cell 960: one row up after the scroll
        put_spaces(62);
        terminal_put_char(c.last_code);  // cell 1023
        EXPECT_TRUE(shows_glyph(896, kB));
        EXPECT_TRUE(is_blank(0));
        if (c.last_glyph >= 0) {
            EXPECT_TRUE(shows_glyph(959, c.last_glyph));
        }
        for (int cell = 961; cell < 1024; ++cell) EXPECT_TRUE(is_blank(cell)) << cell;
        EXPECT_TRUE(cursor_shown_at(960));
        put_text("Y");
        EXPECT_TRUE(shows_glyph(960, kY));
        EXPECT_TRUE(shows_glyph(896, kB));  // no second scroll
        EXPECT_TRUE(cursor_shown_at(961));
    }
}

TEST_F(Terminal8kTest, LongTextKeepsScrollingARowAtATime) {
    for (int row = 0; row < 20; ++row) {
        put_text(std::string(1, static_cast<char>('A' + row)));
        put_spaces(63);
    }
    // Twenty rows A..T were written: F..T remain on rows 0..14 and the cursor waits at
    // the start of the blank bottom row.
    for (int row = 0; row < 15; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(shows_glyph(row * 64, kA + 5 + row));
    }
    EXPECT_TRUE(cursor_shown_at(960));
}

TEST_F(Terminal8kTest, BlinkShowsTheCursorWhereTheNextCodeGoes) {
    put_text("AB");
    cursor_blink_toggle();
    EXPECT_EQ(terminal.cursor_position, 2);
    EXPECT_TRUE(cursor_line_is(2, kGrey));
    cursor_blink_toggle();
    EXPECT_TRUE(cursor_shown_at(2));
    EXPECT_TRUE(shows_glyph(1, kB));
}

}  // namespace
