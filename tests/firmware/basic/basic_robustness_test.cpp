// Random lines typed into the BASIC: keywords, names, digits, punctuation and quotes
// in any order, some numbered (stored, then run), some run at once. After each line a
// short run and Escape stop whatever it started. The processor must never meet an
// undefined opcode, the prompt must always come back (the run ends at the prompt within
// its bound), and the program typed before the random lines must still be there.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "basic_runner.h"

namespace {

// Everything a line may be made of, typed as the runner's TEXT (\\xHH is the code
// HH: lower case from the keyboard, a graphic, codes that would read as keywords).
// NEW, POKE, EXEC, USR and CLOADM are left out: they may legitimately wipe the program
// or run arbitrary machine code.
const std::vector<std::string> kWords = {
    "PRINT ", "?",       "IF ",   " THEN ", " ELSE ", "GOTO ",   "GOSUB ",  "RETURN",   "FOR ",
    " TO ",   " STEP ",  "NEXT",  "END",    "STOP",   "CONT",    "REM",     "'",        "DATA ",
    "READ ",  "RESTORE", "DIM ",  "DEF ",   "FN",     "LET ",    "ON ",     "INPUT ",   "LIST",
    "RUN",    "CLEAR",   "CLS",   "CSAVE",  "CLOAD",  "CSAVEM ", "TAB(",    "SPC(",     "NOT ",
    " AND ",  " OR ",    "TIMER", "INKEY$", "SGN(",   "INT(",    "ABS(",    "FRE(",     "POS(",
    "SQR(",   "RND(",    "LOG(",  "EXP(",   "COS(",   "SIN(",    "TAN(",    "ATN(",     "PEEK(",
    "LEN(",   "STR$(",   "VAL(",  "ASC(",   "CHR$(",  "LEFT$(",  "RIGHT$(", "MID$(",    "A",
    "B",      "I",       "X",     "A$",     "B$",     "N%",      "AB",      "Q(",       "S$(",
    "1",      "2",       "0",     "9",      "10",     "255",     "1E9",     ".5",       "3.25",
    "1E40",   "-",       "+",     "*",      "/",      "^",       "=",       "<",        ">",
    "<>",     "(",       ")",     ",",      ";",      ":",       "\"",      "\"TEXT\"", "$",
    "%",      ".",       " ",     "@",      "\\xC1",  "\\xA5",   "\\x85",   "\\xF5",    "e"};

class BasicRobustnessTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(BasicRobustnessTest, RandomLinesNeverCrashAndKeepTheProgram) {
    std::mt19937 generator(GetParam());
    std::bernoulli_distribution numbered(0.4);
    std::bernoulli_distribution run_now(0.1);
    std::vector<std::string> args = {"--max-cycles", "2000000000", "--stop-on-invalid",
                                     "--type-text",
                                     typed_text({"10 REM KEEP THIS", "20 A=1:B$=\"SURVIVES\""})};
    for (int i = 0; i < 300; ++i) {
        type_and_stop(args, random_line(generator, kWords, numbered(generator), 14, 100));
        if (run_now(generator)) type_and_stop(args, "RUN");
    }
    args.insert(args.end(), {"--type-text", typed_text({"CLS", "LIST 10-20"}), "--until-prompt"});
    ScratchFolder folder;
    BasicRun run = run_basic(args, folder);
    ASSERT_EQ(run.status, 0) << "exit " << run.status << ": " << run.errors;
    std::vector<std::string> expected = {"OK", "LIST 10-20", "10 REM KEEP THIS",
                                         "20 A=1:B$=\"SURVIVES\"", "OK"};
    EXPECT_EQ(visible_rows(run.screen), expected);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BasicRobustnessTest,
                         ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u));

}  // namespace
