/*
 * Starts the 8K BASIC through run_basic and turns its screen into rows or text that tests compare.
 */
#include "basic8k_run.h"

#include <gtest/gtest.h>

BasicRun run_8k(const std::vector<std::string>& args, const ScratchFolder& folder) {
    // Stands behind the 14k choice run_basic makes, so it wins; a --basic in args would win over
    // both.
    std::vector<std::string> all = {"--basic", "8k"};
    all.insert(all.end(), args.begin(), args.end());
    return run_basic(all, folder);
}

std::vector<std::string> type_8k(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& before) {
    // A new folder for each call, so no files pass between calls.
    ScratchFolder folder;
    std::vector<std::string> args = before;
    args.insert(args.end(),
                {"--stop-on-invalid", "--type-text", typed_text(lines), "--until-prompt"});
    BasicRun run = run_8k(args, folder);
    EXPECT_EQ(run.status, 0) << run.errors;
    return visible_rows(run.screen);
}

std::string rows_text(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}
