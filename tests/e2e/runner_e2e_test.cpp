// End-to-end runs of the built zelmorand-run: typing into the 14K firmware and reading
// the echo from the screen, pressing keys, the tape written back, screenshots,
// statistics and the exit statuses. A few runs use a tiny ROM image of their own, put in
// the run's current folder where the runner honours it like the desktop program does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// 14336 bytes from 0xC800 reach exactly 0xFFFF (0xC800 + 0x3800 = 0x10000), so the last two bytes
// of an image are the 6800's reset vector at 0xFFFE.
constexpr int kRom14kSize = 14336;
constexpr int kRom14kBase = 0xC800;
// Entry points in the 14K firmware that the replacement ROMs must provide at the same addresses.
// They lie five bytes apart, so code put at the first must stay that short or it runs into the
// second.
constexpr int kKeyRead = 0xC9C8;
constexpr int kKeyWait = 0xC9CD;

struct RunOutput {
    // Stays -1 when the shell itself did not exit normally, a value no test expects.
    int status = -1;
    std::string out;
    std::string err;
    // Splits standard output at line ends. The final newline gives no extra row, but empty rows in
    // between are kept, so the row count can be compared with the height of the screen.
    std::vector<std::string> lines() const {
        std::vector<std::string> rows;
        std::istringstream in(out);
        for (std::string row; std::getline(in, row);) rows.push_back(row);
        return rows;
    }
};

// Wraps an argument in single quotes for the shell, where only the quote itself needs care: it
// closes the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
// Backslashes pass untouched, so a typed "\\n" reaches the runner as a backslash and an n.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class RunnerE2eTest : public ::testing::Test {
  protected:
    // Runs zelmorand-run in the scratch folder; a run that hangs is ended after a while
    // and fails its test.
    RunOutput run(const std::vector<std::string>& args, int timeout_seconds = 120) {
        // The runner starts inside the scratch folder, so relative names in the arguments, and ROM
        // images looked for in the current folder, refer to the test's own files.
        std::string command = "cd " + quoted(scratch.folder()) + " && ";
        // When the time is up, timeout exits with 124, which differs from the statuses 0, 2, 3 and
        // 4 the tests expect, so a hang shows as a wrong status.
        command += "timeout " + std::to_string(timeout_seconds) + " " + quoted(ZELMORAND_RUN_PATH);
        for (const std::string& arg : args) command += " " + quoted(arg);
        // Both streams go to files that the next run in the same test overwrites. The shell
        // creates them before the runner starts, so out.txt and err.txt already exist, empty,
        // while it checks its arguments.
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
        // 0x01 is the 6800's NOP, so execution that leaves a piece of code slides on to the next
        // one instead of meeting an undefined opcode.
        Bytes rom(kRom14kSize, 0x01);
        for (const auto& [address, code] : pieces) {
            // An address becomes an offset from the base: 0xC9CD lands at 0x1CD. Each piece must
            // lie wholly inside 0xC800 to 0xFFFF, and where pieces overlap the later one wins.
            std::copy(code.begin(), code.end(), rom.begin() + (address - kRom14kBase));
        }
        // The 6800 stores addresses high byte first, so the vector reads 0xC8, 0x00. It is written
        // after the pieces and replaces whatever they put there.
        rom[kRom14kSize - 2] = kRom14kBase >> 8;
        rom[kRom14kSize - 1] = kRom14kBase & 0xFF;
        // The runner picks the image up by this name from its current folder, so a test must call
        // this before the run that is to use it.
        scratch.write("basic14k.rom", rom);
    }

    // GoogleTest builds a new fixture for each test, so files carry over between the runs of one
    // test but are not handed from one test to the next through this member.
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
    // The search starts one row below ABC, which proves the order of the two lines. It relies on
    // the assertion before it, because stepping past the end iterator is not allowed.
    auto def = std::find_if(abc + 1, rows.end(),
                            [](const std::string& row) { return row.starts_with("DEF"); });
    EXPECT_NE(def, rows.end()) << "the second line comes below the first:\n" << r.out;
}

TEST_F(RunnerE2eTest, ActionsRunInOrderWithCyclesBetween) {
    // Typing, pressing and typing again each leave two letters, so the single row ABCDEF appears
    // only if the actions ran in the order given and none dropped a key.
    RunOutput r = run({"--type-text", "AB", "--cycles", "200000", "--press", "CD", "--cycles",
                       "200000", "--type-text", "EF\\n", "--until-prompt", "--screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.lines(), Contains(StartsWith("ABCDEF"))) << r.out;
}

TEST_F(RunnerE2eTest, StatsGiveTheFourFigures) {
    RunOutput r = run({"--cycles", "1000000", "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    // The pattern is anchored at both ends, so nothing else may stand on standard error. Only the
    // two counts are captured; the other two figures depend on the host's speed and are checked
    // for form alone.
    ASSERT_TRUE(std::regex_search(r.err, m,
                                  std::regex("^cycles: (\\d+)\ninstructions: (\\d+)\nhost_seconds: "
                                             "[0-9.]+\nemulated_mhz: [0-9.]+\n$")))
        << r.err;
    EXPECT_GE(std::stoull(m[1]), 1000000u);
    // A run ends between instructions, so it may pass the requested count by part of the last one,
    // but by less than 20 cycles.
    EXPECT_LT(std::stoull(m[1]), 1000000u + 20);
    // 1000000 / 12 is 83333, so the check asks for an average of fewer than twelve cycles per
    // instruction.
    EXPECT_GT(std::stoull(m[2]), 1000000u / 12);
}

TEST_F(RunnerE2eTest, ScreenshotIsAFullBmp) {
    RunOutput r = run({"--cycles", "100000", "--screenshot", "shot.bmp"});
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes bmp = scratch.read("shot.bmp");
    // The size must be asserted before the two signature bytes are read, since an empty file would
    // make the indexing invalid.
    ASSERT_EQ(bmp.size(), 967734u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
}

struct StatusCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    // An empty message is contained in any text, so such a case checks the status alone.
    const char* message;  // part of standard error
};

// GoogleTest finds this overload by argument type and prints the case's name in failure reports
// instead of the raw bytes of the struct.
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

// Status 2 covers refused options and files that cannot be used, 3 the cycle bound. The huge
// --cycles value is 2^64 - 1: it fits in 64 bits, but added to the earlier 100 it would wrap round
// to 99, so it has to be refused by range. The typed file out.txt needs no preparation, because it
// is the file that captures standard output.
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
    {"ScreenshotIsAFolder", {"--screenshot", "."}, 2, "cannot write '.': it is a folder"},
    {"TranscriptIsAFolder", {"--transcript", "."}, 2, "cannot write '.': it is a folder"},
    {"TranscriptNamesTheTypedFile",
     {"--type", "out.txt", "--transcript", "./out.txt"},
     2,
     "--transcript names './out.txt', which --type reads; nothing run"},
    {"TranscriptNamesTheTape",
     {"--tape", "t.k7", "--tape-writable", "--transcript", "t.k7"},
     2,
     "which --tape reads"},
    {"TranscriptAndScreenshotAreOneFile",
     {"--screenshot", "same.bmp", "--transcript", "./same.bmp"},
     2,
     "--screenshot and --transcript name the same file './same.bmp'"},
    {"TapeSeekWithoutATape", {"--tape-seek", "0"}, 2, "--tape-seek needs --tape FILE"},
    {"CycleBound", {"--cycles", "5000000", "--max-cycles", "1000000"}, 3, "cycle bound"},
    {"CycleBoundWhileWaitingForThePrompt",
     {"--press", "X", "--until-prompt", "--max-cycles", "0"},
     3,
     "cycle bound"},
};

// The case name becomes the last part of the test name, as in
// Table/RunnerStatusTest.EndsWithItsStatus/Done, so it must be unique in its table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, RunnerStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FifoCase {
    const char* name;
    std::vector<std::string> fifos;  // made in the run's folder, no program writing them
    std::vector<std::string> args;
    int status;
    std::string message;
    std::string screen_row;  // a row the screen must show, when not empty
};

class RunnerFifoTest : public RunnerE2eTest, public ::testing::WithParamInterface<FifoCase> {};

// Opening a FIFO that no program writes waits for ever; each run here would hang on it
// (and be ended by the timeout) if the runner opened it.
TEST_P(RunnerFifoTest, NothingTheRunnerReadsWaitsOnAFifo) {
    const FifoCase& c = GetParam();
    for (const std::string& name : c.fifos) {
        ASSERT_EQ(::mkfifo(scratch.file(name).c_str(), 0666), 0) << name;
    }
    // Twenty seconds instead of the default 120 lets a run that blocks on a FIFO fail soon.
    RunOutput r = run(c.args, 20);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message));
    if (!c.screen_row.empty()) {
        // The whole row must match, including the blank that BASIC prints before a positive
        // number.
        EXPECT_THAT(r.lines(), Contains(c.screen_row)) << r.out;
    }
    for (const std::string& name : c.fifos) {
        // A runner that deleted the FIFO or put a plain file in its place would pass the checks
        // above, so the file type is checked as well.
        EXPECT_TRUE(std::filesystem::is_fifo(scratch.file(name))) << name << " stays a FIFO";
    }
}

// In the first two cases the FIFOs carry the names of ROM images, and the run must still succeed;
// the answer 42 shows that a working BASIC ran. In the others the FIFO or device is named as input
// and must be refused with status 2. /dev/zero is no FIFO, but reading it to its end would never
// finish.
const FifoCase kFifoCases[] = {
    {"FourteenKImage",
     {"basic14k.rom"},
     {"--type-text", "PRINT 6*7\\n", "--until-prompt", "--screen"},
     0,
     "",
     " 42"},
    {"EightKImages",
     {"basic8k.rom", "monitor.rom"},
     {"--basic", "8k", "--cycles", "300000"},
     0,
     "",
     ""},
    {"TextToType", {"in.txt"}, {"--type", "in.txt"}, 2, "cannot read the text file in.txt", ""},
    {"DeviceAsTextToType",
     {},
     {"--type", "/dev/zero"},
     2,
     "cannot read the text file /dev/zero",
     ""},
    {"Tape", {"t.k7"}, {"--tape", "t.k7"}, 2, "cannot read the tape t.k7", ""},
    {"WritableTape",
     {"t.k7"},
     {"--tape", "t.k7", "--tape-writable"},
     2,
     "cannot read the tape t.k7",
     ""},
};

INSTANTIATE_TEST_SUITE_P(Table, RunnerFifoTest, ::testing::ValuesIn(kFifoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerE2eTest, UndefinedOpcodeEndsTheRunUnderStopOnInvalid) {
    write_rom({{kRom14kBase, {0x01, 0x01, 0x00}}});  // NOP, NOP, an undefined opcode at 0xC802
    RunOutput r = run({"--cycles", "1000000", "--stop-on-invalid", "--stats"});
    // The same opcode ends the run with status 4 here and leaves it at 0 in the next test, where
    // the option is absent.
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_THAT(r.err, HasSubstr("undefined opcode 0x00 at 0xc802"));
    // Two NOPs at two cycles each make 4, so the undefined opcode adds nothing to the count. The
    // newline in the pattern keeps a figure such as 40 from matching.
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

    // A file the user may not write is not written back, even by the administrator.
    scratch.write("locked.k7", {'A', 'B', 'C'});
    // This call replaces the whole permission set, leaving the file readable by its owner and
    // nothing more.
    std::filesystem::permissions(scratch.file("locked.k7"), std::filesystem::perms::owner_read);
    r = run({"--tape", "locked.k7", "--tape-writable", "--until-prompt"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr("cannot write the tape back to locked.k7"));
    EXPECT_EQ(scratch.read("locked.k7"), Bytes({'A', 'B', 'C'}));
    // The runner must not gain access by changing the mode either, so the permissions are compared
    // after the refusal.
    EXPECT_EQ(std::filesystem::status(scratch.file("locked.k7")).permissions(),
              std::filesystem::perms::owner_read);
}

TEST_F(RunnerE2eTest, TypingIntoAFirmwareThatStopsWaitingEndsWithinTheBound) {
    // The key-wait loop takes one key, then the key-read entry hangs: the second key
    // never finds the firmware waiting.
    write_rom({{kRom14kBase, {0x7F, 0x80, 0x07, 0x7E, 0xC9, 0xCD}},  // CLR $8007; JMP KEY_WAIT
               {kKeyRead, {0x20, 0xFE}},                             // BRA *
               {kKeyWait, {0x7D, 0x80, 0x07, 0x2A, 0xFB, 0x20, 0xFE}}});
    // At 0xC9CD the ROM runs TST $8007 and a BPL five bytes back from 0xC9D2, which is 0xC9CD
    // again. It leaves the loop once bit 7 is set, then spins at 0xC9D2, so A is taken and B finds
    // nobody waiting. No --max-cycles is given: typing has to give up by itself.
    RunOutput r = run({"--type-text", "AB", "--cycles", "100000"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_THAT(r.err, HasSubstr("typing abandoned"));
}

TEST_F(RunnerE2eTest, WaitingForAFirmwareThatNeverWaitsEndsAtTheCycleBound) {
    write_rom({{kRom14kBase, {0x20, 0xFE}}});  // BRA *: the key-wait loop is never reached
    RunOutput r = run({"--type-text", "LOST\\n", "--max-cycles", "3000000"});
    // The status is the same 3 as for abandoned typing; only the message tells the two apart.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_THAT(r.err, HasSubstr("cycle bound"));
}

// The tape written by CSAVE, a recording header ("TZ" and the name) per program.
std::vector<std::string> recording_names(const Bytes& tape) {
    std::vector<std::string> names;
    // Adding 2 to the index, rather than subtracting from the unsigned size, keeps an empty or
    // very short tape from wrapping round; it simply gives no names.
    for (std::size_t i = 0; i + 2 < tape.size(); ++i) {
        // Only the first character of the name is kept, so the tests use one-letter names. Any T
        // followed by Z counts as a header, so the recorded programs must not contain that pair.
        if (tape[i] == 'T' && tape[i + 1] == 'Z')
            names.emplace_back(1, static_cast<char>(tape[i + 2]));
    }
    return names;
}

TEST_F(RunnerE2eTest, TapeSeekAddsARecordingAfterTheOthersAndReadsFromTheStart) {
    RunOutput r = run(
        {"--tape", "t.k7", "--tape-writable", "--type-text", "10 PRINT \"A\"\\nCSAVE \"A\"\\n"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(recording_names(scratch.read("t.k7")), std::vector<std::string>{"A"});
    // Kept to compare with the start of the longer tape after the second recording.
    Bytes first = scratch.read("t.k7");

    // The cold start rewinds: without the seek, CSAVE "B" would write over A. The seek
    // back to 0 waits for CSAVE to end, then CLOAD finds A from the start.
    r = run({"--tape", "t.k7", "--tape-writable", "--tape-seek", "end", "--type-text",
             "NEW\\n20 PRINT \"B\"\\nCSAVE \"B\"\\n", "--tape-seek", "0", "--type-text",
             "CLOAD \"A\"\\nLIST\\n", "--screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes both = scratch.read("t.k7");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(recording_names(both), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(std::equal(first.begin(), first.end(), both.begin())) << "A kept as it was";
    EXPECT_THAT(r.out, HasSubstr("\nLIST\n10 PRINT \"A\"\nOK\n")) << "A alone loaded";

    r = run(
        {"--tape", "t.k7", "--tape-seek", "5", "--type-text", "CLOAD \"B\"\\nLIST\\n", "--screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\nLIST\n20 PRINT \"B\"\nOK\n")) << r.out;
    EXPECT_THAT(r.lines(), Not(Contains("FOUND A"))) << "started past A's header:\n" << r.out;
}

TEST_F(RunnerE2eTest, TapeSeekPositionsAreCheckedByTheOption) {
    // The tape exists, so the position is the only thing left to refuse.
    scratch.write("t.k7", {});
    RunOutput r = run({"--tape", "t.k7", "--tape-seek", "later"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("--tape-seek takes a byte position from 0 to 2147483647 or "
                                 "'end', not 'later'"));
}

TEST_F(RunnerE2eTest, TheTranscriptKeepsAListingLongerThanTheScreen) {
    std::string program;
    // Thirty program lines against sixteen screen rows, so the listing must scroll.
    for (int line = 10; line <= 300; line += 10) {
        program += std::to_string(line) + " PRINT \"LINE " + std::to_string(line) + "\"\\n";
    }
    RunOutput r = run(
        {"--type-text", program, "--type-text", "LIST\\n", "--transcript", "list.txt", "--screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.lines(), Not(Contains("10 PRINT \"LINE 10\""))) << "scrolled off the screen";

    Bytes file = scratch.read("list.txt");
    std::vector<std::string> lines;
    std::istringstream in(std::string(file.begin(), file.end()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Guards the indexing of the first line and the call to back() below.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "PROTEUS III 14K BASIC") << "from the cold start";
    // The transcript also holds the echo of the program being typed, with the same lines. Starting
    // after the line that is exactly LIST makes sure the listing itself is compared.
    auto list = std::find(lines.begin(), lines.end(), "LIST");
    ASSERT_NE(list, lines.end());
    ++list;
    // The iterator and the line number advance together, so the thirty lines must follow each
    // other without a gap, a repeat or a break where the screen scrolled.
    for (int line = 10; line <= 300; line += 10, ++list) {
        ASSERT_NE(list, lines.end());
        EXPECT_EQ(*list, std::to_string(line) + " PRINT \"LINE " + std::to_string(line) + "\"");
    }
    ASSERT_NE(list, lines.end());
    EXPECT_EQ(*list, "OK");
    EXPECT_EQ(lines.back(), "OK");
}

TEST_F(RunnerE2eTest, The8kTranscriptHasALinePerRow) {
    RunOutput r = run({"--basic", "8k", "--type-text", "PRINT 6*7\\n", "--transcript", "t.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes file = scratch.read("t.txt");
    EXPECT_THAT(std::string(file.begin(), file.end()), HasSubstr("\nPRINT 6*7\n 42\nOK\n"));
}

TEST_F(RunnerE2eTest, ScreenshotAsPngByItsName) {
    // The picture format follows from the file name, and the upper-case ending must count as well.
    RunOutput r = run({"--cycles", "100000", "--screenshot", "shot.PNG"});
#if ZELMORAND_HAVE_PNG
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes png = scratch.read("shot.PNG");
    ASSERT_GT(png.size(), 8u);
    // These are the eight signature bytes that open every PNG file; the size check above makes
    // taking them valid.
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8),
              (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
#else
    // In a build without PNG support the run must refuse and leave no file behind.
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("this build cannot write PNG pictures"));
    EXPECT_FALSE(scratch.exists("shot.PNG"));
#endif
}

// Outputs named as FIFOs, in the scratch folder, never the system's own devices.
// Reads a FIFO to its end in a thread of its own. The FIFO is open for reading before
// the constructor returns, so a writer started afterwards always finds its reader.
class FifoReader {
  public:
    // A blocking open for reading would wait for a writer, which the test starts only after this
    // constructor returns, so neither would go on. With O_NONBLOCK the open returns at once, and
    // the flag is cleared afterwards so that reads wait for data while a writer is connected.
    explicit FifoReader(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {
        // After a failed open no thread is started, and finish() returns empty bytes.
        if (fd_ < 0) return;
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        // The thread starts in the constructor's body, when every member exists; bytes_, which it
        // fills, is declared after thread_ and would not be ready in the initializer list.
        thread_ = std::thread([this] {
            char buffer[65536];
            // Until a writer has come and gone: before it comes a read sees the end too.
            for (bool written = false;;) {
                // With no writer connected read returns 0 at once. That counts as the end only
                // after some bytes have arrived; before that the loop sleeps a millisecond and
                // tries again.
                ssize_t n = ::read(fd_, buffer, sizeof buffer);
                if (n > 0) {
                    written = true;
                    bytes_.insert(bytes_.end(), buffer, buffer + n);
                } else if (n == 0 && written) {
                    break;
                } else if (n < 0) {
                    break;
                } else {
                    ::usleep(1000);
                }
            }
        });
    }
    // A std::thread destroyed while still joinable ends the program, so the destructor joins it
    // even when a test returns early.
    ~FifoReader() { finish(); }
    // Everything written, once the writer has closed the FIFO.
    const Bytes& finish() {
        // Joining first means the thread has stopped using both the descriptor and bytes_ before
        // one is closed and the other handed out. A second call skips both steps and returns the
        // same bytes, as happens when the destructor follows an explicit call.
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return bytes_;
    }

  private:
    int fd_;
    std::thread thread_;
    Bytes bytes_;
};

TEST_F(RunnerE2eTest, OutputsGoIntoAFifoThatIsReadAndNeverReplaceIt) {
    ASSERT_EQ(std::system(("mkfifo " + quoted(scratch.file("pipe"))).c_str()), 0);
    {
        // The inner block closes this reader before the next part opens its own, and leaves the
        // FIFO without a reader for the last run.
        FifoReader reader(scratch.file("pipe"));
        RunOutput r = run({"--cycles", "100000", "--screenshot", "pipe"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The same size as the BMP written to a plain file, so nothing was lost on the way through
        // the pipe.
        EXPECT_EQ(reader.finish().size(), 967734u);
    }
    {
        FifoReader reader(scratch.file("pipe"));
        RunOutput r = run({"--type-text", "PRINT 6*7\\n", "--transcript", "pipe"});
        ASSERT_EQ(r.status, 0) << r.err;
        const Bytes& text = reader.finish();
        EXPECT_THAT(std::string(text.begin(), text.end()), HasSubstr("PRINT 6*7\n 42\nOK\n"));
    }

    RunOutput r = run({"--cycles", "100000", "--screenshot", "pipe"});  // nobody reads it now
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err,
                HasSubstr("cannot write the screenshot 'pipe': no program reads from the FIFO"));
    EXPECT_EQ(std::system(("test -p " + quoted(scratch.file("pipe"))).c_str()), 0)
        << "still a FIFO";
}

TEST_F(RunnerE2eTest, HelpNamesEveryOption) {
    RunOutput r = run({"--help"});
    ASSERT_EQ(r.status, 0);
    // The list is kept by hand, so a new option has to be added here to be covered.
    for (const char* option :
         {"--basic",      "--ram",       "--speed",      "--tape",       "--tape-writable",
          "--type",       "--type-text", "--press",      "--cycles",     "--until-prompt",
          "--max-cycles", "--screen",    "--screenshot", "--stats",      "--stop-on-invalid",
          "--transcript", "--tape-seek", "--load-state", "--save-state", "--symbols",
          "--break",      "--watch",     "--trace",      "--registers",  "--dump"}) {
        EXPECT_THAT(r.out, HasSubstr(option));
    }
}

TEST_F(RunnerE2eTest, AMachinePreparedOnceRunsManyCases) {
    RunOutput prepared =
        run({"--type-text", "10 PRINT \"SUM\";A+B\\nA=40\\n", "--save-state", "ready.zst"});
    ASSERT_EQ(prepared.status, 0) << prepared.err;
    ASSERT_THAT(scratch.read("ready.zst"), ::testing::SizeIs(::testing::Gt(8u)));
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The program and the variable set before the state was saved are there.
    const Case cases[] = {{"PRINT \"SUM\";A+2\\n", "SUM 42"},
                          {"PRINT \"SUM\";A-40\\n", "SUM 0"},
                          {"LIST\\n", "10 PRINT \"SUM\";A+B"}};
    // Each case loads the same saved file in a new process, so no case sees what another typed: 40
    // + 2 gives 42 and 40 - 40 gives 0.
    for (const Case& c : cases) {
        RunOutput r = run({"--load-state", "ready.zst", "--type-text", c.typed, "--screen"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.lines(), Contains(c.shown)) << c.typed;
    }
}

TEST_F(RunnerE2eTest, ARunSplitByAStateEndsAsTheWholeRun) {
    // The state is saved while the endless loop is running, so the following runs resume in the
    // middle of a program rather than at a prompt.
    ASSERT_EQ(run({"--type-text", "10 X=X+1:GOTO 10\\nRUN\\n", "--cycles", "1000", "--save-state",
                   "start.zst"})
                  .status,
              0);
    // The whole run is also given as 3000000 and then 2000000 cycles, so both ways stop at the
    // same point and differ only in the save and load between.
    ASSERT_EQ(run({"--load-state", "start.zst", "--cycles", "3000000", "--cycles", "2000000",
                   "--save-state", "whole.zst"})
                  .status,
              0);
    ASSERT_EQ(run({"--load-state", "start.zst", "--cycles", "3000000", "--save-state", "half.zst"})
                  .status,
              0);
    ASSERT_EQ(
        run({"--load-state", "half.zst", "--cycles", "2000000", "--save-state", "rest.zst"}).status,
        0);
    // Equal bytes demand that a state holds nothing that varies between runs, such as the host's
    // time or the name of the file it came from.
    EXPECT_EQ(scratch.read("rest.zst"), scratch.read("whole.zst"));
    // Shows that the machine did move on in the last 2000000 cycles, without which the equality
    // above would prove little.
    EXPECT_NE(scratch.read("half.zst"), scratch.read("whole.zst"));
}

TEST_F(RunnerE2eTest, TheStatesTapeComesBackWhereItStood) {
    scratch.write("data.k7", pattern_bytes(100));
    // 32777 is 0x8009, the tape data address, and each PEEK takes the next byte. Two are read
    // before the state is saved, so the PEEK after loading must give the third one, whose value is
    // 2; a rewound tape would give the first.
    ASSERT_EQ(run({"--tape", "data.k7", "--type-text", "A=PEEK(32777)+PEEK(32777)\\n",
                   "--save-state", "s.zst"})
                  .status,
              0);
    RunOutput r = run({"--load-state", "s.zst", "--type-text", "PRINT PEEK(32777)\\n", "--screen"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.lines(), Contains(" 2"));
    EXPECT_EQ(scratch.read("data.k7"), pattern_bytes(100));

    std::filesystem::remove(scratch.file("data.k7"));
    // The state depends on the tape file still being there, so once it is removed loading must
    // fail instead of going on without a tape.
    RunOutput gone = run({"--load-state", "s.zst", "--cycles", "1000"});
    EXPECT_EQ(gone.status, 2);
    EXPECT_THAT(gone.err, HasSubstr("cannot read the tape"));
}

TEST_F(RunnerE2eTest, AStateThatCannotBeLoadedEndsTheRunWithStatus2) {
    ASSERT_EQ(run({"--cycles", "100000", "--save-state", "good.zst"}).status, 0);
    Bytes good = scratch.read("good.zst");
    // The first 1000 bytes keep the real beginning of a state, so this file is told apart as
    // damaged, while the plain text is not taken for a state at all.
    scratch.write("cut.zst", Bytes(good.begin(), good.begin() + 1000));
    scratch.write_text("notes.zst", "not a state");
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"missing.zst", "cannot be read"},
        {"cut.zst", "damaged"},
        {"notes.zst", "not a ZELMORAND state"},
    };
    for (const Case& c : cases) {
        RunOutput r = run({"--load-state", c.file, "--screen"});
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_THAT(r.err, HasSubstr(c.says)) << c.file;
        // --screen was asked for, so empty output shows that the run stopped before any action.
        EXPECT_EQ(r.out, "") << "nothing ran";
    }
    // Other firmware in force than the state was made with.
    write_rom({});
    // write_rom with no pieces has just put an image of NOPs in the folder. It must come after
    // good.zst was saved and after the loop, or the state would be made with, or compared against,
    // the wrong firmware.
    RunOutput r = run({"--load-state", "good.zst"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("other firmware"));
}

TEST_F(RunnerE2eTest, SaveStateNeverNamesAnInputOrReplacesAnotherFile) {
    scratch.write_text("list.bas", "PRINT 1\n");
    RunOutput input = run({"--type", "list.bas", "--save-state", "list.bas"});
    EXPECT_EQ(input.status, 2);
    EXPECT_THAT(input.err, HasSubstr("--save-state names 'list.bas', which --type reads"));
    // The input is compared byte for byte, because a refusal that came after opening the file for
    // writing would already have emptied it.
    EXPECT_EQ(scratch.read("list.bas"), Bytes({'P', 'R', 'I', 'N', 'T', ' ', '1', '\n'}));
    scratch.write_text("notes.zst", "notes");
    // The existing file is not a state, so the run must fail with status 2 and leave its contents
    // alone rather than replace them.
    RunOutput other = run({"--cycles", "1000", "--save-state", "notes.zst"});
    EXPECT_EQ(other.status, 2);
    EXPECT_THAT(other.err, HasSubstr("cannot write the state"));
    EXPECT_EQ(scratch.read("notes.zst"), Bytes({'n', 'o', 't', 'e', 's'}));
}

}  // namespace
