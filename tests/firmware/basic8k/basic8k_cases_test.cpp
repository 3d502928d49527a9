// The 8K BASIC's language as a table: each case of cases/ types its lines into the 8K
// setting through zelmorand-run and compares the final screen with the one the
// language must show (the format of the cases is the 14K BASIC's, basic_runner.h). A
// case that meets an undefined opcode or never comes back to the prompt fails too.
// The cases of the 14K BASIC that use only what the 8K BASIC keeps run here as well:
// the same language must leave the same screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basic8k_run.h"

namespace {

class Basic8kCaseTest : public ::testing::TestWithParam<BasicCase> {};

TEST_P(Basic8kCaseTest, ShowsTheExpectedScreen) {
    const BasicCase& c = GetParam();
    ASSERT_FALSE(c.expected.empty()) << "no " << c.name << ".screen";
    ScratchFolder folder;
    std::vector<std::string> args = c.args;
    args.push_back("--stop-on-invalid");
    BasicRun run = run_8k(args, folder);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(rows_text(visible_rows(run.screen)), rows_text(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, Basic8kCaseTest, ::testing::ValuesIn(load_cases(BASIC8K_CASES_DIR)),
                         [](const ::testing::TestParamInfo<BasicCase>& info) {
                             return info.param.name;
                         });

// The 14K BASIC's cases marked "#! 8k": they use only what the 8K BASIC has too.
std::vector<BasicCase> shared_cases() {
    std::vector<BasicCase> cases;
    for (const BasicCase& c : load_cases(BASIC_CASES_DIR)) {
        if (c.in_8k_language) cases.push_back(c);
    }
    return cases;
}

TEST(Basic8kSharedCasesTest, TheMarkedCasesAreFound) {
    // the marker must not get lost: the cases the 8K BASIC ran before it existed
    std::vector<std::string> names;
    for (const BasicCase& c : shared_cases()) names.push_back(c.name);
    for (const char* name : {"arithmetic",
                             "break_cont",
                             "break_edit",
                             "break_printing",
                             "break_stop",
                             "caches",
                             "cls",
                             "def_fn",
                             "def_fn_error",
                             "def_fn_names",
                             "direct_frames",
                             "editing",
                             "errors_direct1",
                             "errors_direct2",
                             "errors_program",
                             "for_next",
                             "functions",
                             "function_arguments",
                             "fre_clear",
                             "frames_arrays",
                             "gosub",
                             "gosub_for",
                             "gosub_return_error",
                             "gosub_return_stop",
                             "goto_run",
                             "input",
                             "input_empty",
                             "list_ranges",
                             "logic",
                             "logic_errors",
                             "long_line",
                             "memory_16k",
                             "nesting_16k",
                             "nesting_32k",
                             "new",
                             "on_goto",
                             "print_numbers",
                             "print_tab_end",
                             "print_zones",
                             "read_data",
                             "rnd",
                             "sqr",
                             "strings",
                             "strings_gc",
                             "strings_long"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shared14k, Basic8kCaseTest, ::testing::ValuesIn(shared_cases()),
                         [](const ::testing::TestParamInfo<BasicCase>& info) {
                             return info.param.name;
                         });

}  // namespace
