// Random command lines typed into the monitor: its letters and others, numbers of any
// length, addresses in RAM, ROM, the ports and past the RAM, names and stray
// characters, with now and then a way back to BASIC and into the monitor again. After
// each line a short run and Escape stop what it started (a search on an empty tape, a
// long dump). The processor must never meet an undefined opcode, the prompt must come
// back, and BASIC's program must still be there. G is left out: it runs whatever the
// address holds, and so are fills below 0x3000, where the BASIC keeps its stack and
// variables.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "basic8k_run.h"

namespace {

const std::vector<std::string> kCommands = {"M",   "D", "F", "R", "S", "L", "B", "K",
                                            "MON", "Q", "Z", "H", "m", "",  "?", "*"};
// Addresses from 0x3000 up: the first number of M and F.
const std::vector<std::string> kHigh = {"3000", "3FFF", "4000", "7FFF",
                                        "8000", "801F", "C000", "FFFF"};
const std::vector<std::string> kWords = {"3000", "3FFF",  "7FFF",  "8000", "FFFF", "3",
                                         "30",   "12345", "0",     "FF",   "100",  "1G",
                                         "ZZ",   "NAME",  "\"A\"", "-",    ",",    "  "};

template <typename Generator>
const std::string& pick(Generator& generator, const std::vector<std::string>& words) {
    std::uniform_int_distribution<int> index(0, static_cast<int>(words.size()) - 1);
    return words[index(generator)];
}

std::string random_line(std::mt19937& generator) {
    std::uniform_int_distribution<int> count(0, 5);
    std::string line = pick(generator, kCommands);
    int n = count(generator);
    for (int i = 0; i < n; ++i) {
        bool first_of_write = i == 0 && (line == "M" || line == "F");
        line += " " + pick(generator, first_of_write ? kHigh : kWords);
    }
    return line;
}

class MonitorRobustnessTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(MonitorRobustnessTest, RandomCommandsNeverCrashAndKeepTheProgram) {
    std::mt19937 generator(GetParam());
    std::vector<std::string> args = {"--max-cycles", "2000000000", "--stop-on-invalid",
                                     "--type-text",
                                     typed_text({"10 REM KEEP THIS", "20 B$=\"SURVIVES\"", "MON"})};
    for (int i = 0; i < 250; ++i) {
        args.insert(args.end(), {"--type-text", typed_text({random_line(generator)}), "--cycles",
                                 "30000", "--press", "\\e", "--cycles", "2000"});
    }
    args.insert(args.end(),
                {"--type-text", typed_text({"B", "CLS", "LIST 10", "LIST 20"}), "--until-prompt"});
    ScratchFolder folder;
    BasicRun run = run_8k(args, folder);
    ASSERT_EQ(run.status, 0) << "exit " << run.status << ": " << run.errors;
    std::vector<std::string> rows = visible_rows(run.screen);
    std::vector<std::string> expected = {
        "OK", "LIST 10", "10 REM KEEP THIS", "OK", "LIST 20", "20 B$=\"SURVIVES\"", "OK"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonitorRobustnessTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
