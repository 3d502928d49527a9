// The BASIC's behaviour as a table: each case of cases/ types its lines into the
// firmware through zelmorand-run and compares the final screen with the one the
// language must show. A case that meets an undefined opcode or never comes back to the
// prompt fails too.
#include <gtest/gtest.h>

#include <string>

#include "basic_runner.h"

namespace {

class BasicCaseTest : public ::testing::TestWithParam<BasicCase> {};

TEST_P(BasicCaseTest, ShowsTheExpectedScreen) {
    const BasicCase& c = GetParam();
    ASSERT_FALSE(c.expected.empty()) << "no " << c.name << ".screen";
    ScratchFolder folder;
    std::vector<std::string> args = c.args;
    args.push_back("--stop-on-invalid");
    BasicRun run = run_basic(args, folder);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> shown = visible_rows(run.screen);
    std::string expected_text, shown_text;
    for (const std::string& row : c.expected) expected_text += row + "\n";
    for (const std::string& row : shown) shown_text += row + "\n";
    EXPECT_EQ(shown_text, expected_text);
}

INSTANTIATE_TEST_SUITE_P(Cases, BasicCaseTest, ::testing::ValuesIn(load_cases(BASIC_CASES_DIR)),
                         [](const ::testing::TestParamInfo<BasicCase>& info) {
                             return info.param.name;
                         });

}  // namespace

namespace {

// BREAK in the middle of a listing too long to finish before the key comes: the
// listing stops between two lines with BREAK, and the prompt follows.
TEST(BasicBreakTest, EscapeStopsAListingBetweenTwoLines) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 200; ++n) {
        lines.push_back(std::to_string(n) + " PRINT \"A LINE THAT TAKES ITS TIME TO LIST\"");
    }
    ScratchFolder folder;
    BasicRun run =
        run_basic({"--stop-on-invalid", "--type-text", typed_text(lines), "--type-text",
                   typed_text({"LIST"}), "--cycles", "100000", "--press", "\\e", "--until-prompt"},
                  folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> rows = visible_rows(run.screen);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rows.size() - 2], "BREAK");
    EXPECT_EQ(rows.back(), "OK");
    // the row before BREAK is a whole program line, and not the last one
    const std::string& last_listed = rows[rows.size() - 3];
    EXPECT_NE(last_listed.find(" PRINT \"A LINE THAT TAKES ITS TIME TO LIST\""), std::string::npos);
    EXPECT_NE(last_listed.rfind("200 ", 0), 0u);
}

}  // namespace
