// Random lines typed into the 8K BASIC: its keywords, the ones it leaves out, names,
// digits, punctuation and quotes in any order (and pieces of FN definitions and calls), some
// numbered (stored, then run), some run at once. After each line a short run and Escape stop
// whatever it started. The processor must never meet an undefined opcode, the prompt must always
// come back, and the program typed before the random lines must still be there.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "basic8k_run.h"

namespace {

// NEW and POKE may legitimately wipe the program, MON leaves BASIC: left out.
const std::vector<std::string> kWords = {
    "PRINT ", "?",      "IF ",     " THEN ",  " ELSE ", "GOTO ", "GOSUB ", "RETURN",
    "FOR ",   " TO ",   " STEP ",  "NEXT",    "END",    "STOP",  "CONT",   "REM",
    "'",      "DATA ",  "READ ",   "RESTORE", "DIM ",   "LET ",  "INPUT ", "LIST",
    "RUN",    "CLEAR",  "CLS",     "CSAVE",   "CLOAD",  "ON ",   "DEF ",   "FN",
    "TAB(",   "SPC(",   "NOT ",    " AND ",   " OR ",   "TIMER", "INKEY$", "SGN(",
    "INT(",   "ABS(",   "SQR(",    "RND(",    "SIN(",   "COS(",  "TAN(",   "ATN(",
    "LOG(",   "EXP(",   "PEEK(",   "LEN(",    "LEFT$(", "CHR$(", "A",      "B",
    "I",      "X",      "A$",      "B$",      "N%",     "AB",    "Q(",     "S$(",
    "1",      "2",      "0",       "9",       "10",     "255",   "1E9",    ".5",
    "1E40",   "-",      "+",       "*",       "/",      "^",     "=",      "<",
    ">",      "(",      ")",       ",",       ";",      ":",     "\"",     "\"T\"",
    "$",      "%",      ".",       " ",       "@",      "\\xC1", "\\x85",  "DEF FNA(X)=",
    "FNA(",   "FNB(X)", "CLEAR 50"};

class Basic8kRobustnessTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(Basic8kRobustnessTest, RandomLinesNeverCrashAndKeepTheProgram) {
    std::mt19937 generator(GetParam());
    std::bernoulli_distribution numbered(0.4);
    std::bernoulli_distribution run_now(0.1);
    std::vector<std::string> args = {"--max-cycles", "2000000000", "--stop-on-invalid",
                                     "--type-text",
                                     typed_text({"10 REM KEEP THIS", "20 A=1:B$=\"SURVIVES\""})};
    for (int i = 0; i < 250; ++i) {
        type_and_stop(args,
                      random_line(generator, kWords, numbered(generator), 12, std::string::npos));
        if (run_now(generator)) type_and_stop(args, "RUN");
    }
    args.insert(args.end(),
                {"--type-text", typed_text({"CLS", "LIST 10", "LIST 20"}), "--until-prompt"});
    ScratchFolder folder;
    BasicRun run = run_8k(args, folder);
    ASSERT_EQ(run.status, 0) << "exit " << run.status << ": " << run.errors;
    std::vector<std::string> expected = {
        "OK", "LIST 10", "10 REM KEEP THIS", "OK", "LIST 20", "20 A=1:B$=\"SURVIVES\"", "OK"};
    EXPECT_EQ(rows_text(visible_rows(run.screen)), rows_text(expected));
}

INSTANTIATE_TEST_SUITE_P(Seeds, Basic8kRobustnessTest,
                         ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
