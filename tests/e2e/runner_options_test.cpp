// The runner's command line: option values, the order of the actions, bad usage and
// the escapes of TEXT arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/runner/runner_options.h"

namespace {

// Puts a program name in front, because the parser is handed a whole argv, whose first entry is
// the program itself. The tests can then list only the real arguments. The vector is taken by
// value, so the insertion leaves the caller's list as it was, as the loops that print it
// afterwards need.
bool parse(std::vector<const char*> args, RunnerOptions& options, std::string& error) {
    args.insert(args.begin(), "zelmorand-run");
    return parse_runner_options(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(RunnerOptionsTest, DefaultsAreTheDesktopDefaults) {
    RunnerOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error));
    // Both settings are numbers, not the option's text: 1 here, against the 0 that "8k" and "16k"
    // give in the next test.
    EXPECT_EQ(options.basic_setting, 1);
    EXPECT_EQ(options.ram_setting, 1);
    EXPECT_EQ(options.speed_khz, 1000);
    EXPECT_EQ(options.max_cycles, 1'000'000'000u);
    EXPECT_TRUE(options.actions.empty());
    EXPECT_FALSE(options.until_prompt);
}

// The numeric values given here differ from the defaults, so an option that was read but not
// stored would show: --basic 8k must turn 1 into 0, and --speed 2500 must replace 1000. The two
// state paths differ as well, since loading from and saving to one file is refused.
TEST(RunnerOptionsTest, ReadsEveryOption) {
    RunnerOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--basic",         "8k",           "--ram",   "16k",
                       "--speed",         "2500",         "--tape",  "a.k7",
                       "--tape-writable", "--max-cycles", "123",     "--screen",
                       "--screenshot",    "s.bmp",        "--stats", "--stop-on-invalid",
                       "--until-prompt",  "--transcript", "t.txt",   "--load-state",
                       "in.zst",          "--save-state", "out.zst"},
                      options, error))
        << error;
    EXPECT_EQ(options.load_state_path, "in.zst");
    EXPECT_EQ(options.save_state_path, "out.zst");
    EXPECT_EQ(options.basic_setting, 0);
    EXPECT_EQ(options.ram_setting, 0);
    EXPECT_EQ(options.speed_khz, 2500);
    EXPECT_EQ(options.tape_path, "a.k7");
    EXPECT_TRUE(options.tape_writable);
    EXPECT_EQ(options.max_cycles, 123u);
    EXPECT_TRUE(options.screen);
    EXPECT_EQ(options.screenshot_path, "s.bmp");
    EXPECT_TRUE(options.stats);
    EXPECT_TRUE(options.stop_on_invalid);
    EXPECT_TRUE(options.until_prompt);
    EXPECT_EQ(options.transcript_path, "t.txt");
}

// Addresses stay as the text that was typed, whether a symbol such as LOOP or digits such as c000,
// so parsing succeeds without opening a.map or b.map. A repeated --symbols, --break or --watch
// adds to its list in command line order instead of replacing the earlier value.
TEST(RunnerOptionsTest, ReadsTheDebuggerOptionsKeepingTheirAddressesForTheRun) {
    RunnerOptions options;
    std::string error;
    ASSERT_TRUE(parse(
        {"--symbols", "a.map",     "--break",     "LOOP",    "--watch",  "2000-20FF:w", "--symbols",
         "b.map",     "--break",   "c000",        "--watch", "COUNT:rw", "--watch",     "8007:r",
         "--trace",   "run.trace", "--registers", "--dump",  "TABLE",    "$40"},
        options, error))
        << error;
    const RunnerDebugOptions& debug = options.debug;
    EXPECT_EQ(debug.symbol_files, (std::vector<std::string>{"a.map", "b.map"}));
    EXPECT_EQ(debug.breaks, (std::vector<std::string>{"LOOP", "c000"}));
    ASSERT_EQ(debug.watches.size(), 3u);
    // The range is what stands before the colon, and the letters after it become the two flags:
    // "2000-20FF:w" gives the range 2000-20FF with write set and read clear.
    EXPECT_EQ(debug.watches[0].range, "2000-20FF");
    EXPECT_FALSE(debug.watches[0].read);
    EXPECT_TRUE(debug.watches[0].write);
    EXPECT_TRUE(debug.watches[1].read && debug.watches[1].write);
    EXPECT_TRUE(debug.watches[2].read && !debug.watches[2].write);
    EXPECT_EQ(debug.trace_path, "run.trace");
    EXPECT_TRUE(debug.registers);
    EXPECT_EQ(debug.dump_address, "TABLE");
    // A leading $ marks hexadecimal, so "$40" is 64 bytes and not 40.
    EXPECT_EQ(debug.dump_length, 0x40u);

    // The length runs from 1 to 65536, and 0x10000 is that same upper end in hexadecimal. The bad
    // usage table holds the neighbours 0 and 65537.
    for (const char* length : {"1", "65536", "0x10000", "$1"}) {
        RunnerOptions ends;
        EXPECT_TRUE(parse({"--dump", "0", length}, ends, error)) << length << ": " << error;
    }
}

// The ends of every numeric range are accepted; one past them is refused (above).
TEST(RunnerOptionsTest, AcceptsTheEndsOfEveryNumericRange) {
    // The limit of --cycles holds for each use and not for their sum: two waits of
    // 1000000000000000 are accepted although they add up to twice the limit. The --tape-seek cases
    // name a tape as well, because a seek without one is refused. Their upper end, 2147483647, is
    // the largest signed 32-bit number.
    const std::vector<std::vector<const char*>> cases = {
        {"--speed", "100"},
        {"--speed", "9999"},
        {"--cycles", "0"},
        {"--cycles", "1000000000000000", "--cycles", "1000000000000000"},
        {"--max-cycles", "0"},
        {"--max-cycles", "1000000000000000"},
        {"--tape", "t.k7", "--tape-seek", "0"},
        {"--tape", "t.k7", "--tape-seek", "2147483647"},
    };
    for (const std::vector<const char*>& args : cases) {
        RunnerOptions options;
        std::string error;
        EXPECT_TRUE(parse(args, options, error)) << args[0] << " " << args[1] << ": " << error;
    }
}

// The first --tape-seek stands before --tape and is still accepted, so the need for a tape can
// only be judged once the whole line has been read. Only things done in sequence become actions:
// --until-prompt and --tape stand among them here but are not counted in the six.
TEST(RunnerOptionsTest, KeepsTheActionsInTheirOrder) {
    RunnerOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--tape-seek", "end", "--type-text", "10 GOTO 10\\nRUN\\n", "--cycles",
                       "500000", "--press", "\\e", "--type", "list.bas", "--tape-seek", "1234",
                       "--until-prompt", "--tape", "t.k7"},
                      options, error))
        << error;
    using Kind = RunnerAction::Kind;
    ASSERT_EQ(options.actions.size(), 6u);
    EXPECT_EQ(options.actions[0].kind, Kind::tape_seek);
    // The word "end" is stored as a special position value in the field that otherwise holds a
    // number. It must be in lower case: 'END' is refused in the table below.
    EXPECT_EQ(options.actions[0].tape_position, kTapeSeekEnd);
    EXPECT_EQ(options.actions[5].kind, Kind::tape_seek);
    EXPECT_EQ(options.actions[5].tape_position, 1234);
    EXPECT_EQ(options.actions[1].kind, Kind::type_text);
    // The doubled backslash in the C++ source reaches the parser as a backslash and an n. Parsing
    // decodes that pair to a carriage return, code 13, not to a line feed.
    EXPECT_EQ(options.actions[1].text, "10 GOTO 10\rRUN\r");
    EXPECT_EQ(options.actions[2].kind, Kind::cycles);
    EXPECT_EQ(options.actions[2].cycles, 500000u);
    EXPECT_EQ(options.actions[3].kind, Kind::press);
    EXPECT_EQ(options.actions[3].text, "\x1b");
    EXPECT_EQ(options.actions[4].kind, Kind::type_file);
    // For --type the text field holds the file's name, and the file is not read during parsing: no
    // list.bas is created for this test.
    EXPECT_EQ(options.actions[4].text, "list.bas");
}

struct BadUsage {
    std::vector<const char*> args;
    const char* named;  // what the message must mention
};

// GoogleTest finds this overload through the type's namespace and uses it to show the parameter of
// a failing case. Without it the struct would be printed as raw bytes.
void PrintTo(const BadUsage& c, std::ostream* os) {
    for (const char* arg : c.args) *os << arg << " ";
}

class RunnerBadUsageTest : public ::testing::TestWithParam<BadUsage> {};

TEST_P(RunnerBadUsageTest, IsRefusedWithAMessage) {
    RunnerOptions options;
    std::string error;
    EXPECT_FALSE(parse(GetParam().args, options, error));
    // The message must name the offending option or value, so that the user can tell which part of
    // a long command line was wrong.
    EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

// Several numbers are picked to catch wrapping in 64 bits. 18446744073709551717 is 2^64 + 101, so
// a speed that wrapped would be 101, inside the accepted 100 to 9999. Likewise 100 +
// 18446744073709551615 would wrap to 99 cycles. The cases with an empty string check that an
// argument which is present but empty is refused like a missing one.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerBadUsageTest,
    ::testing::Values(
        BadUsage{{"--bogus"}, "--bogus"}, BadUsage{{"--basic", "12k"}, "12k"},
        BadUsage{{"--ram", "48k"}, "48k"}, BadUsage{{"--speed", "99"}, "99"},
        BadUsage{{"--speed", "10000"}, "10000"}, BadUsage{{"--speed", "fast"}, "fast"},
        BadUsage{{"--cycles", "-1"}, "-1"}, BadUsage{{"--cycles", "12x"}, "12x"},
        BadUsage{{"--cycles", "99999999999999999999999"}, "9999"},
        BadUsage{{"--cycles", "100", "--cycles", "18446744073709551615"}, "--cycles"},
        BadUsage{{"--cycles", "1000000000000001"},
                 "--cycles takes a number of cycles from 0 to "
                 "1000000000000000, not '1000000000000001'"},
        BadUsage{{"--max-cycles", "18446744073709551615"}, "--max-cycles"},
        BadUsage{{"--max-cycles", "1000000000000001"}, "--max-cycles"},
        BadUsage{{"--speed", "18446744073709551717"}, "--speed"},
        BadUsage{{"--speed", "-1000"}, "--speed"}, BadUsage{{"--max-cycles", ""}, "--max-cycles"},
        BadUsage{{"--cycles"}, "--cycles"}, BadUsage{{"--type"}, "--type"},
        BadUsage{{"--tape-writable"}, "--tape"}, BadUsage{{"--tape", ""}, "--tape"},
        BadUsage{{"--screenshot", ""}, "--screenshot"},
        BadUsage{{"--transcript", ""}, "--transcript"}, BadUsage{{"--transcript"}, "--transcript"},
        BadUsage{{"--tape-seek", "0"}, "--tape-seek needs --tape"},
        BadUsage{{"--tape", "t.k7", "--tape-seek", "2147483648"}, "2147483648"},
        BadUsage{{"--tape", "t.k7", "--tape-seek", "-1"}, "--tape-seek"},
        BadUsage{{"--tape", "t.k7", "--tape-seek", "END"}, "'END'"},
        BadUsage{{"--tape", "t.k7", "--tape-seek"}, "--tape-seek"},
        BadUsage{{"--type-text", "A\\q"}, "\\q"}, BadUsage{{"--press", "\\x4"}, "\\x"},
        BadUsage{{"--press", "\\xg0"}, "\\x"}, BadUsage{{"--type-text", "A\\"}, "backslash"},
        BadUsage{{"--load-state"}, "--load-state"}, BadUsage{{"--save-state", ""}, "--save-state"},
        BadUsage{{"--load-state", "a.zst", "--save-state", "a.zst"}, "--save-state"},
        BadUsage{{"--symbols"}, "--symbols"}, BadUsage{{"--symbols", ""}, "--symbols"},
        BadUsage{{"--break"}, "--break"}, BadUsage{{"--trace", ""}, "--trace"},
        BadUsage{{"--watch", "2000"}, "2000"}, BadUsage{{"--watch", ":w"}, ":w"},
        BadUsage{{"--watch", "2000:x"}, "2000:x"}, BadUsage{{"--dump", "2000"}, "--dump"},
        BadUsage{{"--dump", "2000", "0"}, "--dump"}, BadUsage{{"--dump", "2000", "65537"}, "65537"},
        BadUsage{{"--dump", "2000", "1k"}, "1k"}, BadUsage{{"--dump", "", "16"}, "--dump"}));

// Both members are std::string and not const char*, because a decoded text may hold a zero byte,
// which would end a C string early.
struct EscapeCase {
    std::string text;
    std::string decoded;
};

// Shows the text before decoding, so that control codes such as escape do not end up in the test's
// output.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.text;
}

class RunnerTextTest : public ::testing::TestWithParam<EscapeCase> {};

// Calls the decoder directly, without a command line around it. Texts that must be refused are in
// the bad usage table, where they pass through --type-text and --press.
TEST_P(RunnerTextTest, DecodesEscapes) {
    std::string decoded;
    std::string error;
    ASSERT_TRUE(decode_runner_text(GetParam().text, decoded, error)) << error;
    EXPECT_EQ(decoded, GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerTextTest,
                         ::testing::Values(EscapeCase{"PRINT 1", "PRINT 1"},
                                           EscapeCase{"A\\nB", "A\rB"}, EscapeCase{"\\e", "\x1b"},
                                           EscapeCase{"\\x03", "\x03"},
                                           EscapeCase{"\\xC1\\xda", "\xc1\xda"},
                                           EscapeCase{"\\x00", std::string(1, '\0')},
                                           EscapeCase{"\\\\n", "\\n"}, EscapeCase{"C:\\\\", "C:\\"},
                                           EscapeCase{"\\x41\\x42", "AB"}, EscapeCase{"", ""}));

}  // namespace
