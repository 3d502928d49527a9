// Where the 8K BASIC's text lands. With this setting the terminal keeps its own
// cursor, one cell per code, and the firmware counts the column itself: a new line is
// spaces up to the next row, text past column 63 goes on in the next row, the bottom
// row scrolls, and Back space leaves a mark instead of moving back. The expected rows
// are worked out from the cells the text must take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic8k_run.h"

namespace {

constexpr std::size_t kColumns = 64;
constexpr std::size_t kRows = 16;

// PRINT of a string of n letters, A, B, C... again and again.
std::string letters(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('A' + i % 26));
    return text;
}

TEST(Basic8kScreenTest, TextPastTheLastColumnGoesOnInTheNextRow) {
    // 70 letters: 64 in the first row, 6 in the next; the ',' then moves to the next
    // zone from column 6 (16), and the ';' after the second item keeps the column.
    std::string text = letters(70);
    std::vector<std::string> rows = type_8k({"CLS", "PRINT \"" + text + "\",\"Z\";:PRINT \"Y\""});
    ASSERT_GE(rows.size(), 6u);
    // the typed line itself is 84 characters: it takes a row and a part
    std::string typed = "PRINT \"" + text + "\",\"Z\";:PRINT \"Y\"";
    EXPECT_EQ(rows[1], typed.substr(0, kColumns));
    EXPECT_EQ(rows[2], typed.substr(kColumns));
    EXPECT_EQ(rows[3], text.substr(0, kColumns));
    EXPECT_EQ(rows[4], text.substr(kColumns) + std::string(16 - 6, ' ') + "ZY");
    EXPECT_EQ(rows[5], "OK");
}

TEST(Basic8kScreenTest, EveryRowKeepsItsTextAndTheBottomRowScrolls) {
    // 20 numbered rows printed from a program: the screen shows the last ones, each in
    // its own row, then the prompt and the empty row of the cursor.
    std::vector<std::string> rows = type_8k({"10 FOR I=1 TO 20:PRINT \"ROW\";I:NEXT", "CLS:RUN"});
    ASSERT_EQ(rows.size(), kRows - 1) << rows_text(rows);
    // 20 rows of output and OK take 21 rows; 15 are left above the cursor's row
    for (std::size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(rows[i], "ROW " + std::to_string(i + 7)) << "row " << i;
    }
    EXPECT_EQ(rows[14], "OK");
}

TEST(Basic8kScreenTest, AnEmptyPrintGivesAnEmptyRowAndAFullRowNoExtraOne) {
    std::string full = letters(kColumns);
    std::vector<std::string> rows =
        type_8k({"CLS", "PRINT \"A\":PRINT:PRINT \"B\"", "PRINT \"" + full + "\";:PRINT \"C\""});
    std::vector<std::string> expected = {
        "OK",
        "PRINT \"A\":PRINT:PRINT \"B\"",
        "A",
        "",
        "B",
        "OK",
        ("PRINT \"" + full + "\";:PRINT \"C\"").substr(0, kColumns),
        ("PRINT \"" + full + "\";:PRINT \"C\"").substr(kColumns),
        full,
        "C",
        "OK"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

TEST(Basic8kScreenTest, BackSpaceShowsTheRuboutMarkAndForgetsTheCharacter) {
    ScratchFolder folder;
    BasicRun run = run_8k(
        {"--stop-on-invalid", "--type-text", "CLS\\nPRINT 12", "--press", "\\x08", "--type-text",
         "34;\\x22AX", "--press", "\\x08\\x08", "--type-text", "B\\x22\\n", "--until-prompt"},
        folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    // the line kept is PRINT 134;"B"; the screen shows each rubout as a backslash
    std::vector<std::string> expected = {"OK", "PRINT 12\\34;\"AX\\\\B\"", " 134 B", "OK"};
    EXPECT_EQ(rows_text(visible_rows(run.screen)), rows_text(expected));
}

TEST(Basic8kScreenTest, ClsStartsAgainAtTheTopLeftCell) {
    std::vector<std::string> rows = type_8k({"PRINT \"XYZ\";:CLS:PRINT \"AB\";", "PRINT \"C\""});
    std::vector<std::string> expected = {"AB", "OK", "PRINT \"C\"", "C", "OK"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

}  // namespace
