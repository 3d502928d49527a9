// zelmorand-run as a scriptable debugger, end to end: small programs assembled with
// asm6803 into a 14K ROM image of their own (with their symbol map), run with --symbols,
// --break, --watch, --trace, --registers and --dump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

using ::testing::HasSubstr;

struct Output {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The program of most tests: a loop that copies eight bytes (reads from TABLE, writes
// ten further), then a call that writes COUNT, then a wait for ever.
constexpr const char* kProgram = R"(COUNT   EQU $0080
TABLE   EQU $2000
        ORG $C800
START   LDS #$7EFF
        LDX #TABLE
        CLRB
LOOP    LDAA 0,X
        STAA $10,X
        INX
        INCB
        CPX #TABLE+8
        BNE LOOP
        JSR SETCNT
DONE    BRA DONE
SETCNT  LDAA #$41
        STAA COUNT
        RTS
        ORG $FFFE
        FDB START
)";

class RunnerDebugTest : public ::testing::Test {
  protected:
    // Assembles source into basic14k.rom (honoured by the runner in its folder) and
    // program.map, and reads the map.
    void assemble(const std::string& source) {
        scratch.write_text("program.asm", source);
        std::string command = "cd ";
        command += quoted(scratch.folder());
        command += " && ";
        command += quoted(ASM6803_PATH);
        command +=
            " --origin '$C800' --size 14336 -o basic14k.rom --map program.map"
            " program.asm >asm.txt 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << text("asm.txt");
        for (const std::string& line : lines_of(text("program.map"))) {
            std::istringstream fields(line);
            std::string name;
            std::string value;
            fields >> name >> value;
            symbols[name] = std::stoi(value.substr(1), nullptr, 16);
        }
    }

    Output run(const std::vector<std::string>& args) {
        std::string command = "cd ";
        command += quoted(scratch.folder());
        command += " && timeout 60 ";
        command += quoted(ZELMORAND_RUN_PATH);
        for (const std::string& arg : args) {
            command += ' ';
            command += quoted(arg);
        }
        command += " >out.txt 2>err.txt";
        int raw = std::system(command.c_str());
        Output output;
        output.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        output.out = text("out.txt");
        output.err = text("err.txt");
        return output;
    }

    std::string text(const std::string& name) const {
        Bytes bytes = scratch.read(name);
        return std::string(bytes.begin(), bytes.end());
    }

    // "C80E", the address of a label (and what follows it) as the runner prints it.
    std::string hex(const std::string& name, int offset = 0) const {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", symbols.at(name) + offset);
        return text;
    }

    // The same as a command-line number, "$C80E".
    std::string dollar(const std::string& name) const {
        std::string number = "$";
        number += hex(name);
        return number;
    }

    ScratchFolder scratch;
    std::map<std::string, int> symbols;
};

TEST_F(RunnerDebugTest, ABreakEndsTheRunBeforeTheInstructionWithItsLabel) {
    assemble(kProgram);
    struct Case {
        std::vector<std::string> args;
        std::string at;  // the label where it breaks
    };
    const std::vector<Case> cases = {
        {{"--symbols", "program.map", "--break", "SETCNT"}, "SETCNT"},
        {{"--symbols", "program.map", "--break", "setcnt"}, "SETCNT"},  // as the boxes take it
        {{"--symbols", "program.map", "--break", "DONE", "--break", "LOOP"}, "LOOP"},
        {{"--break", dollar("DONE")}, ""},  // no map: the address alone
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--registers", "--cycles", "100000"});
        Output r = run(args);
        EXPECT_EQ(r.status, 5) << r.err;
        std::string at = c.at.empty() ? hex("DONE") : hex(c.at) + " (" + c.at + ")";
        EXPECT_EQ(r.err, "zelmorand-run: break at " + at + "\n");
        std::string pc = c.at.empty() ? hex("DONE") : hex(c.at);
        EXPECT_THAT(r.out, ::testing::StartsWith("PC=" + pc + " ")) << r.out;
    }
    // Before the loop's first turn, B is still clear; at SETCNT the loop has made eight.
    Output r = run({"--symbols", "program.map", "--break", "SETCNT", "--registers"});
    EXPECT_THAT(
        r.out, ::testing::MatchesRegex("PC=" + hex("SETCNT") + " A=.. B=08 X=2008 S=7EFD CC=..\n"));
}

TEST_F(RunnerDebugTest, AWatchEndsTheRunAtTheInstructionThatReadOrWrote) {
    assemble(kProgram);
    const std::string store = hex("LOOP", 2);  // STAA $10,X after LDAA 0,X
    struct Case {
        std::string watch;
        std::string message;
        std::string b;  // turns of the loop done
    };
    const Case cases[] = {
        {"COUNT:w", "break at " + hex("SETCNT", 2) + ": write of 0080 (COUNT)", "08"},
        {"2013-2017:w", "break at " + store + ": write of 2013", "03"},
        {"2005:r", "break at " + hex("LOOP") + " (LOOP): read of 2005", "05"},
        {"2012:rw", "break at " + store + ": write of 2012", "02"},
        {"COUNT:r", "", ""},  // only written: the run goes on to its end
    };
    for (const Case& c : cases) {
        Output r = run(
            {"--symbols", "program.map", "--watch", c.watch, "--registers", "--cycles", "100000"});
        if (c.message.empty()) {
            EXPECT_EQ(r.status, 0) << c.watch << ": " << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 5) << c.watch << ": " << r.err;
        EXPECT_EQ(r.err, "zelmorand-run: " + c.message + "\n") << c.watch;
        EXPECT_THAT(r.out, HasSubstr(" B=" + c.b + " ")) << c.watch;
    }
}

TEST_F(RunnerDebugTest, AHitInTheFirstInstructionsStopsTheMachineThere) {
    // Without actions the run first probes for the key-wait loop a few instructions at a
    // time: a hit there ends the run as well.
    assemble(kProgram);
    Output r = run({"--symbols", "program.map", "--watch", "2000:r", "--registers"});
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_EQ(r.err, "zelmorand-run: break at " + hex("LOOP") + " (LOOP): read of 2000 (TABLE)\n");
    EXPECT_EQ(r.out, "PC=" + hex("LOOP", 2) + " A=00 B=00 X=2000 S=7EFF CC=D4\n");
    r = run({"--symbols", "program.map", "--break", "LOOP", "--registers"});
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_EQ(r.out, "PC=" + hex("LOOP") + " A=00 B=00 X=2000 S=7EFF CC=D4\n");
}

TEST_F(RunnerDebugTest, TheTraceHasALinePerInstructionAsTheDebuggerListsIt) {
    assemble(kProgram);
    Output r = run({"--symbols", "program.map", "--trace", "run.trace", "--break", "DONE"});
    ASSERT_EQ(r.status, 5) << r.err;
    std::vector<std::string> lines = lines_of(text("run.trace"));
    // LDS, LDX, CLRB, eight turns of six, JSR, LDAA, STAA, RTS.
    ASSERT_EQ(lines.size(), 3u + 8 * 6 + 4);
    EXPECT_EQ(lines[0], "C800 8E7EFF    LDS   #$7EFF   A=00 B=00 X=0000 S=7EFF CC=D0");
    EXPECT_EQ(lines[3].substr(0, 30), hex("LOOP") + " A600      LDAA  $00,X    ");
    EXPECT_THAT(lines[8], HasSubstr("BNE   LOOP"));
    std::string call = lines[3 + 8 * 6];
    EXPECT_THAT(call, HasSubstr("JSR   SETCNT"));
    EXPECT_THAT(call, ::testing::EndsWith("B=08 X=2008 S=7EFD CC=D4")) << call;
    EXPECT_THAT(lines[3 + 8 * 6 + 2], HasSubstr("STAA  /COUNT   A=41"));
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, std::regex("[0-9A-F]{4} [0-9A-F]{2,6} +[A-Z?]{3,4} .* "
                                                      "A=[0-9A-F]{2} B=[0-9A-F]{2} X=[0-9A-F]{4} "
                                                      "S=[0-9A-F]{4} CC=[0-9A-F]{2}")))
            << line;
    }
    EXPECT_EQ(scratch.entries().size(), std::size_t(7)) << "no temporary file left";
}

TEST_F(RunnerDebugTest, TheTraceIsWrittenSafely) {
    assemble(kProgram);
    // Through a link: the file it leads to gets the trace, the link stays.
    scratch.write_text("real.trace", "old");
    std::filesystem::create_symlink(scratch.file("real.trace"), scratch.file("link.trace"));
    Output r = run({"--trace", "link.trace", "--break", dollar("DONE")});
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.file("link.trace")));
    EXPECT_EQ(lines_of(text("real.trace")).size(), 3u + 8 * 6 + 4);

    // A FIFO that nobody reads: refused at once, never waited on or replaced.
    ASSERT_EQ(::mkfifo(scratch.file("pipe").c_str(), 0600), 0);
    r = run({"--trace", "pipe", "--cycles", "1000"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("cannot write the trace pipe: no program reads from the FIFO"));
    struct stat info {};
    ASSERT_EQ(::lstat(scratch.file("pipe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // An output that names an input is refused, the input kept.
    std::string map = text("program.map");
    r = run({"--symbols", "program.map", "--trace", "program.map", "--cycles", "1000"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("--trace names 'program.map', which --symbols reads"));
    EXPECT_EQ(text("program.map"), map);

    // A folder is refused.
    r = run({"--trace", ".", "--cycles", "1000"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("it is a folder"));
}

TEST_F(RunnerDebugTest, RegistersAndDumpAreThePrintedEndOfTheRun) {
    assemble(kProgram);
    Output r = run({"--symbols", "program.map", "--cycles", "100000", "--registers", "--dump",
                    "TABLE", "$20", "--dump", "COUNT", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;  // the last --dump counts
    EXPECT_EQ(lines[0], "PC=" + hex("DONE") + " A=41 B=08 X=2008 S=7EFF CC=D0");
    EXPECT_EQ(lines[1], "0080 41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00   A...............");

    r = run({"--cycles", "100000", "--dump", "2000", "32"});
    ASSERT_EQ(r.status, 0) << r.err;
    lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2000 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00   ................");
    EXPECT_EQ(lines[0].size(), 71u);
}

TEST_F(RunnerDebugTest, TheFirmwaresOwnMapsAreAlwaysKnown) {
    // The built-in 14K firmware: its key-wait loop by name, without --symbols.
    Output r = run({"--break", "KEY_WAIT", "--registers"});
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_THAT(r.err,
                ::testing::MatchesRegex("zelmorand-run: break at [0-9A-F]{4} \\(KEY_WAIT\\)\n"));
    r = run({"--watch", "KBD_FLAG:r", "--cycles", "10000000"});
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_THAT(r.err, HasSubstr("read of 8007 (KBD_FLAG)"));
}

TEST_F(RunnerDebugTest, BadDebugArgumentsAreRefusedBeforeTheRun) {
    assemble(kProgram);
    scratch.write_text("bad.map", "GOOD $1000\nnot a map line\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--break", "NOWHERE"}, "--break: 'NOWHERE' is neither an address nor a known label"},
        {{"--break", "12345"}, "--break: '12345'"},
        {{"--watch", "2000"}, "--watch takes ADDR[-ADDR]:r|w|rw, not '2000'"},
        {{"--watch", "2000:x"}, "--watch takes"},
        {{"--watch", "2100-2000:w"}, "--watch: '2100-2000'"},
        {{"--dump", "2000", "0"}, "--dump takes ADDR LEN"},
        {{"--dump", "2000", "65537"}, "--dump takes ADDR LEN"},
        {{"--dump", "NOWHERE", "16"}, "--dump: 'NOWHERE'"},
        {{"--symbols", "missing.map"}, "cannot read the symbol map missing.map"},
        {{"--symbols", "bad.map"}, "line 2 is not NAME $XXXX"},
        {{"--trace", ""}, "--trace needs a value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--cycles", "1000"});
        Output r = run(args);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.args[0];
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
