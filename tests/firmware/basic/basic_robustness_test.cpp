// Random lines typed into the BASIC: keywords, names, digits, punctuation and quotes
// in any order, some numbered (stored, then run), some run at once. After each line a
// short run and Escape stop whatever it started. The processor must never meet an
// undefined opcode, the prompt must always come back (the run ends at the prompt within
// its bound), and the program typed before the random lines must still be there.
#include <gtest/gtest.h>

#include <cctype>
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

std::string random_line(std::mt19937& generator, bool numbered) {
    std::uniform_int_distribution<int> word(0, static_cast<int>(kWords.size()) - 1);
    std::uniform_int_distribution<int> count(1, 14);
    std::uniform_int_distribution<int> number(100, 999);
    std::string line = numbered ? std::to_string(number(generator)) + " " : "";
    int n = count(generator);
    for (int i = 0; i < n && line.size() < 100; ++i) {
        std::string w = kWords[word(generator)];
        // a direct line must not start with a digit (spaces before it count for
        // nothing): it would be stored as a line, perhaps over the kept ones
        bool blank = line.find_first_not_of(' ') == std::string::npos;
        std::size_t first = w.find_first_not_of(' ');
        if (!numbered && blank && first != std::string::npos &&
            std::isdigit(static_cast<unsigned char>(w[first]))) {
            w = "PRINT " + w;
        }
        line += w;
    }
    return line;
}

class BasicRobustnessTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(BasicRobustnessTest, RandomLinesNeverCrashAndKeepTheProgram) {
    std::mt19937 generator(GetParam());
    std::bernoulli_distribution numbered(0.4);
    std::bernoulli_distribution run_now(0.1);
    std::vector<std::string> args = {"--max-cycles", "2000000000", "--stop-on-invalid",
                                     "--type-text",
                                     typed_text({"10 REM KEEP THIS", "20 A=1:B$=\"SURVIVES\""})};
    auto type_and_stop = [&args](const std::string& line) {
        args.insert(args.end(), {"--type-text", typed_text({line}), "--cycles", "20000", "--press",
                                 "\\e", "--cycles", "2000"});
    };
    for (int i = 0; i < 300; ++i) {
        type_and_stop(random_line(generator, numbered(generator)));
        if (run_now(generator)) type_and_stop("RUN");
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
