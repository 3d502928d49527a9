// End-to-end runs of the built zelmorand-run: typing into the 14K firmware and reading
// the echo from the screen, pressing keys, the tape written back, screenshots,
// statistics and the exit statuses. A few runs use a tiny ROM image of their own, put in
// the run's current folder where the runner honours it like the desktop program does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kRom14kSize = 14336;
constexpr int kRom14kBase = 0xC800;
constexpr int kKeyRead = 0xC9C8;
constexpr int kKeyWait = 0xC9CD;

struct RunOutput {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const {
        std::vector<std::string> rows;
        std::istringstream in(out);
        for (std::string row; std::getline(in, row);) rows.push_back(row);
        return rows;
    }
};

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class RunnerE2eTest : public ::testing::Test {
  protected:
    // Runs zelmorand-run in the scratch folder; a run that hangs is ended after a while
    // and fails its test.
    RunOutput run(const std::vector<std::string>& args) {
        std::string command =
            "cd " + quoted(scratch.folder()) + " && timeout 120 " + quoted(ZELMORAND_RUN_PATH);
        for (const std::string& arg : args) command += " " + quoted(arg);
        command += " >" + quoted(scratch.file("out.txt")) + " 2>" + quoted(scratch.file("err.txt"));
        int raw = std::system(command.c_str());
        RunOutput output;
        output.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        Bytes out = scratch.read("out.txt");
        Bytes err = scratch.read("err.txt");
        output.out.assign(out.begin(), out.end());
        output.err.assign(err.begin(), err.end());
        return output;
    }

    // A 14K ROM image: the given pieces of code at their addresses, NOPs elsewhere, the
    // reset vector at 0xC800.
    void write_rom(const std::vector<std::pair<int, Bytes>>& pieces) {
        Bytes rom(kRom14kSize, 0x01);
        for (const auto& [address, code] : pieces) {
            std::copy(code.begin(), code.end(), rom.begin() + (address - kRom14kBase));
        }
        rom[kRom14kSize - 2] = kRom14kBase >> 8;
        rom[kRom14kSize - 1] = kRom14kBase & 0xFF;
        scratch.write("basic14k.rom", rom);
    }

    ScratchFolder scratch;
};

TEST_F(RunnerE2eTest, TypedTextIsEchoedOnTheScreen) {
    RunOutput r = run({"--type-text", "HELLO\\n", "--until-prompt", "--screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> rows = r.lines();
    EXPECT_EQ(rows.size(), 16u);
    EXPECT_THAT(rows, Contains(StartsWith("HELLO")));
    for (const std::string& row : rows) EXPECT_FALSE(row.ends_with(" ")) << "trailing blanks";
}

TEST_F(RunnerE2eTest, TypesAFileWithWindowsLineEnds) {
    scratch.write_text("listing.txt", "ABC\r\nDEF\r\n");
    RunOutput r = run({"--type", "listing.txt", "--until-prompt", "--screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> rows = r.lines();
    auto abc = std::find_if(rows.begin(), rows.end(),
                            [](const std::string& row) { return row.starts_with("ABC"); });
    ASSERT_NE(abc, rows.end()) << r.out;
    auto def = std::find_if(abc + 1, rows.end(),
                            [](const std::string& row) { return row.starts_with("DEF"); });
    EXPECT_NE(def, rows.end()) << "the second line comes below the first:\n" << r.out;
}

TEST_F(RunnerE2eTest, ActionsRunInOrderWithCyclesBetween) {
    RunOutput r = run({"--type-text", "AB", "--cycles", "200000", "--press", "CD", "--cycles",
                       "200000", "--type-text", "EF\\n", "--until-prompt", "--screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.lines(), Contains(StartsWith("ABCDEF"))) << r.out;
}

TEST_F(RunnerE2eTest, StatsGiveTheFourFigures) {
    RunOutput r = run({"--cycles", "1000000", "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m,
                                  std::regex("^cycles: (\\d+)\ninstructions: (\\d+)\nhost_seconds: "
                                             "[0-9.]+\nemulated_mhz: [0-9.]+\n$")))
        << r.err;
    EXPECT_GE(std::stoull(m[1]), 1000000u);
    EXPECT_LT(std::stoull(m[1]), 1000000u + 20);
    EXPECT_GT(std::stoull(m[2]), 1000000u / 12);
}

TEST_F(RunnerE2eTest, ScreenshotIsAFullBmp) {
    RunOutput r = run({"--cycles", "100000", "--screenshot", "shot.bmp"});
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes bmp = scratch.read("shot.bmp");
    ASSERT_EQ(bmp.size(), 967734u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
}

struct StatusCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;  // part of standard error
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class RunnerStatusTest : public RunnerE2eTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(RunnerStatusTest, EndsWithItsStatus) {
    const StatusCase& c = GetParam();
    RunOutput r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message));
}

const StatusCase kStatusCases[] = {
    {"Done", {"--cycles", "300000"}, 0, ""},
    {"UnknownOption", {"--bogus"}, 2, "--bogus"},
    {"BadValue", {"--basic", "12k"}, 2, "12k"},
    {"CyclesBeyondTheirRange",
     {"--cycles", "100", "--cycles", "18446744073709551615"},
     2,
     "zelmorand-run: --cycles takes a number of cycles from 0 to 1000000000000000, not "
     "'18446744073709551615'"},
    {"UnreadableTextFile", {"--type", "missing.txt"}, 2, "missing.txt"},
    {"TextFileIsAFolder", {"--type", "."}, 2, "cannot read"},
    {"UnreadableTape", {"--tape", "missing.k7"}, 2, "missing.k7"},
    {"UnwritableScreenshot",
     {"--cycles", "1000", "--screenshot", "no/such/folder/s.bmp"},
     2,
     "no/such/folder/s.bmp"},
    {"CycleBound", {"--cycles", "5000000", "--max-cycles", "1000000"}, 3, "cycle bound"},
    {"CycleBoundWhileWaitingForThePrompt",
     {"--press", "X", "--until-prompt", "--max-cycles", "0"},
     3,
     "cycle bound"},
};

INSTANTIATE_TEST_SUITE_P(Table, RunnerStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerE2eTest, UndefinedOpcodeEndsTheRunUnderStopOnInvalid) {
    write_rom({{kRom14kBase, {0x01, 0x01, 0x00}}});  // NOP, NOP, an undefined opcode at 0xC802
    RunOutput r = run({"--cycles", "1000000", "--stop-on-invalid", "--stats"});
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_THAT(r.err, HasSubstr("undefined opcode 0x00 at 0xc802"));
    EXPECT_THAT(r.err, HasSubstr("cycles: 4\n"));
}

TEST_F(RunnerE2eTest, UndefinedOpcodesWithoutStopOnInvalidDoNotStallTheRun) {
    // Execution runs from the NOPs into zeroed RAM: every tick ends at an undefined
    // opcode, yet each lasts its 78 ms and the run ends on time.
    write_rom({{kRom14kBase, {0x01, 0x00}}});
    RunOutput r = run({"--cycles", "780000"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(RunnerE2eTest, AWritableTapeIsWrittenBack) {
    // CLR $8007; LDAA #'H'; STAA $8009; LDAA #'I'; STAA $8009; JMP $C9CD
    write_rom({{kRom14kBase,
                {0x7F, 0x80, 0x07, 0x86, 'H', 0xB7, 0x80, 0x09, 0x86, 'I', 0xB7, 0x80, 0x09, 0x7E,
                 0xC9, 0xCD}},
               {kKeyWait, {0x20, 0xFE}}});  // BRA *
    RunOutput r = run({"--tape", "new.k7", "--tape-writable", "--until-prompt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scratch.read("new.k7"), Bytes({'H', 'I'}));

    scratch.write("old.k7", {'A', 'B', 'C'});
    r = run({"--tape", "old.k7", "--tape-writable", "--until-prompt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scratch.read("old.k7"), Bytes({'H', 'I', 'C'}));

    scratch.write("kept.k7", {'A', 'B', 'C'});
    r = run({"--tape", "kept.k7", "--until-prompt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scratch.read("kept.k7"), Bytes({'A', 'B', 'C'})) << "protected by default";
}

TEST_F(RunnerE2eTest, TypingIntoAFirmwareThatStopsWaitingEndsWithinTheBound) {
    // The key-wait loop takes one key, then the key-read entry hangs: the second key
    // never finds the firmware waiting.
    write_rom({{kRom14kBase, {0x7F, 0x80, 0x07, 0x7E, 0xC9, 0xCD}},  // CLR $8007; JMP KEY_WAIT
               {kKeyRead, {0x20, 0xFE}},                             // BRA *
               {kKeyWait, {0x7D, 0x80, 0x07, 0x2A, 0xFB, 0x20, 0xFE}}});
    RunOutput r = run({"--type-text", "AB", "--cycles", "100000"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_THAT(r.err, HasSubstr("typing abandoned"));
}

TEST_F(RunnerE2eTest, WaitingForAFirmwareThatNeverWaitsEndsAtTheCycleBound) {
    write_rom({{kRom14kBase, {0x20, 0xFE}}});  // BRA *: the key-wait loop is never reached
    RunOutput r = run({"--type-text", "LOST\\n", "--max-cycles", "3000000"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_THAT(r.err, HasSubstr("cycle bound"));
}

TEST_F(RunnerE2eTest, HelpNamesEveryOption) {
    RunOutput r = run({"--help"});
    ASSERT_EQ(r.status, 0);
    for (const char* option :
         {"--basic",      "--ram",       "--speed",      "--tape",   "--tape-writable",
          "--type",       "--type-text", "--press",      "--cycles", "--until-prompt",
          "--max-cycles", "--screen",    "--screenshot", "--stats",  "--stop-on-invalid",
          "--symbols",    "--break",     "--watch",      "--trace",  "--registers",
          "--dump"}) {
        EXPECT_THAT(r.out, HasSubstr(option));
    }
}

}  // namespace
