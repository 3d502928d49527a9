// The monitor's commands, typed after MON into the 8K setting through zelmorand-run:
// memory examined, changed, dumped and filled, code called and stopped by a
// breakpoint, the registers, the way back to BASIC, and the error mark for anything
// it does not take. Expected rows are worked out from the bytes written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "basic8k_run.h"

namespace {

constexpr int kPutChar = 0xC006;  // the 8K BASIC's entry that shows the character in A

// The rows after "CLS" and "MON": the register row of the entry first.
std::vector<std::string> monitor(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& before = {}) {
    std::vector<std::string> all = before;
    all.push_back("CLS");
    all.push_back("MON");
    all.insert(all.end(), lines.begin(), lines.end());
    std::vector<std::string> rows = type_8k(all);
    // OK and MON come before the registers
    auto mon = std::find(rows.begin(), rows.end(), "MON");
    EXPECT_NE(mon, rows.end()) << rows_text(rows);
    return mon == rows.end() ? rows : std::vector<std::string>(mon + 1, rows.end());
}

// The register row "P=pppp A=aa B=bb X=xxxx S=ssss C=cc" as name -> value.
std::map<char, int> registers(const std::string& row) {
    std::map<char, int> values;
    std::regex field("([PABXSC])=([0-9A-F]+)");
    for (auto it = std::sregex_iterator(row.begin(), row.end(), field);
         it != std::sregex_iterator(); ++it) {
        values[(*it)[1].str()[0]] = std::stoi((*it)[2].str(), nullptr, 16);
    }
    return values;
}

int map_symbol(const std::string& image, const std::string& name) {
    std::ifstream in(std::string(ZELMORAND_FIRMWARE_DIR) + "/" + image + ".map");
    std::string symbol, value;
    while (in >> symbol >> value) {
        if (symbol == name) return std::stoi(value.substr(1), nullptr, 16);
    }
    return -1;
}

std::string hex4(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

TEST(MonitorCommandsTest, MonEntersWithTheRegistersOfTheEntryAndTheMonitorPrompt) {
    std::vector<std::string> rows = monitor({});
    ASSERT_EQ(rows.size(), 2u) << rows_text(rows);
    std::map<char, int> regs = registers(rows[0]);
    EXPECT_EQ(regs.size(), 6u) << rows[0];
    // MON is an SWI: the PC kept is the address after it
    EXPECT_EQ(regs['P'], map_symbol("basic8k", "ST_MON") + 1);
    EXPECT_EQ(rows[1], "*");
}

TEST(MonitorCommandsTest, MonInAProgramStopsItAndGoGoesOnWithTheNextStatement) {
    std::vector<std::string> rows = type_8k(
        {"10 FOR I=1 TO 2:PRINT I;:MON:PRINT \"ON\";:NEXT:PRINT \"END\"", "CLS:RUN", "G", "G"});
    ASSERT_EQ(rows.size(), 8u) << rows_text(rows);
    // the registers start a row of their own; the FOR loop and the line go on where
    // MON stopped them, both times
    EXPECT_EQ(rows[0], " 1");
    EXPECT_EQ(registers(rows[1])['P'], map_symbol("basic8k", "ST_MON") + 1);
    EXPECT_EQ(rows[2], "*G");
    EXPECT_EQ(rows[3], "ON 2");
    EXPECT_EQ(rows[4], rows[1]);
    EXPECT_EQ(rows[5], "*G");
    EXPECT_EQ(rows[6], "ONEND");
    EXPECT_EQ(rows[7], "OK");
}

TEST(MonitorCommandsTest, MemoryIsChangedShownDumpedAndFilled) {
    std::vector<std::string> rows =
        monitor({"M 3000 41 42 5A 7F 20", "M 3001", "F 3004 300A EE", "D 3000 3008", "M 300B 1"});
    std::vector<std::string> expected = {rows.empty() ? "" : rows[0],
                                         "*M 3000 41 42 5A 7F 20",
                                         "3000 41 42 5A 7F 20 00 00 00 ABZ. ...",
                                         "*M 3001",
                                         "3001 42 5A 7F 20 00 00 00 00 BZ. ....",
                                         "*F 3004 300A EE",
                                         "*D 3000 3008",
                                         "3000 41 42 5A 7F EE EE EE EE ABZ.....",
                                         "3008 EE EE EE 00 00 00 00 00 ........",
                                         "*M 300B 1",
                                         "300B 01 00 00 00 00 00 00 00 ........",
                                         "*"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

TEST(MonitorCommandsTest, DumpWithoutEndShowsEightRowsAndLowerCaseCounts) {
    // lower case from the keyboard (right Ctrl: 0xC1.. show as a..z) counts as upper
    std::vector<std::string> rows = monitor({"\\xCD 3\\xC6\\xC68 0\\xC1", "\\xC4 3FF8"});
    ASSERT_EQ(rows.size(), 13u) << rows_text(rows);
    EXPECT_EQ(rows[2], "3FF8 0A 00 00 00 00 00 00 00 ........");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rows[4 + i].substr(0, 4), hex4(0x3FF8 + 8 * i)) << rows[4 + i];
    }
    EXPECT_EQ(rows[12], "*");
}

TEST(MonitorCommandsTest, DumpStopsAfterTheRowThatHoldsTheEndOrAtTheTopOfMemory) {
    struct Case {
        const char* command;
        std::vector<int> rows;  // the addresses the rows start at
    };
    const Case cases[] = {
        {"D 3000 3007", {0x3000}},
        {"D 3000 3008", {0x3000, 0x3008}},
        {"D 3005 3000", {0x3005}},  // an end below the start: one row
        {"D FFE8 FFF7", {0xFFE8, 0xFFF0}},
        {"D FFF0 FFFF", {0xFFF0, 0xFFF8}},  // the last row, no wrap to 0000
        {"D FFF0", {0xFFF0, 0xFFF8}},       // no end: the 8 rows cut at the top
        {"D FFC8", {0xFFC8, 0xFFD0, 0xFFD8, 0xFFE0, 0xFFE8, 0xFFF0, 0xFFF8}},
        {"D FFC0", {0xFFC0, 0xFFC8, 0xFFD0, 0xFFD8, 0xFFE0, 0xFFE8, 0xFFF0, 0xFFF8}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = monitor({c.command});
        ASSERT_EQ(rows.size(), c.rows.size() + 3) << c.command << "\n" << rows_text(rows);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(rows[2 + i].substr(0, 4), hex4(c.rows[i])) << c.command;
        }
        EXPECT_EQ(rows.back(), "*") << c.command;
    }
}

TEST(MonitorCommandsTest, GoCallsCodeThatReturnsToThePrompt) {
    // LDAA #'A', JSR the BASIC's character output, RTS
    std::string code =
        "86 41 BD " + hex4(kPutChar).substr(0, 2) + " " + hex4(kPutChar).substr(2) + " 39";
    std::vector<std::string> rows = monitor({"M 3000 " + code, "G 3000", "G 3000"});
    ASSERT_EQ(rows.size(), 8u) << rows_text(rows);
    EXPECT_EQ(rows[3], "*G 3000");
    EXPECT_EQ(rows[4], "A");
    EXPECT_EQ(rows[5], "*G 3000");
    EXPECT_EQ(rows[6], "A");
    EXPECT_EQ(rows[7], "*");
}

TEST(MonitorCommandsTest, SwiStopsCodeAndShowsItsRegisters) {
    // LDAA #$12, LDAB #$34, LDX #$5678, SWI, then LDAA #$99, SWI
    std::vector<std::string> rows =
        monitor({"M 3000 86 12 C6 34 CE 56 78 3F 86 99 3F", "G 3000", "R", "G"});
    ASSERT_EQ(rows.size(), 10u) << rows_text(rows);
    std::map<char, int> stop = registers(rows[4]);
    EXPECT_EQ(stop['P'], 0x3008);  // after the SWI
    EXPECT_EQ(stop['A'], 0x12);
    EXPECT_EQ(stop['B'], 0x34);
    EXPECT_EQ(stop['X'], 0x5678);
    EXPECT_EQ(rows[6], rows[4]);  // R shows them again
    // G without an address goes on from the PC kept, with the registers kept, up to
    // the next SWI
    std::map<char, int> next = registers(rows[8]);
    EXPECT_EQ(next['P'], 0x300B);
    EXPECT_EQ(next['A'], 0x99);
    EXPECT_EQ(next['B'], 0x34);
    EXPECT_EQ(next['X'], 0x5678);
}

TEST(MonitorCommandsTest, BackToBasicKeepsTheProgramAndItsVariables) {
    std::vector<std::string> rows =
        monitor({"B", "PRINT A;B$", "RUN"}, {"10 PRINT \"KEPT\"", "A=5:B$=\"S\""});
    std::vector<std::string> expected = {
        rows.empty() ? "" : rows[0], "*B", "OK", "PRINT A;B$", " 5 S", "OK", "RUN", "KEPT", "OK"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

TEST(MonitorCommandsTest, WrongCommandsShowTheErrorMarkAndThePromptAgain) {
    // each group fits the screen; the memory they name stays as it was
    const std::vector<std::vector<std::string>> groups = {
        {"Q", "M", "M 30G0", "M 3000 123"},
        {"M 3000 4 Z", "F 3001 3000 00", "F 3000 3001", "D 3000 X"},
        {"R 1", "G 3000 1", "S 3000", "B 1"},
        // the characters on either side of the digits and letters
        {"M 3:00", "M 30@0", "M 300/", "M 3000 0G"}};
    for (const std::vector<std::string>& wrong : groups) {
        std::vector<std::string> lines = wrong;
        lines.push_back("M 3000");
        std::vector<std::string> rows = monitor(lines);
        std::vector<std::string> expected = {rows.empty() ? "" : rows[0]};
        for (const std::string& line : wrong) {
            expected.push_back("*" + line);
            expected.push_back("?");
        }
        expected.push_back("*M 3000");
        expected.push_back("3000 00 00 00 00 00 00 00 00 ........");
        expected.push_back("*");
        EXPECT_EQ(rows_text(rows), rows_text(expected));
    }
}

TEST(MonitorCommandsTest, BreakStopsALongDumpAndEscapeAbandonsALine) {
    // (Echoing a character acknowledges the key: one that comes between the echo's read
    // of the key flag and its strobe is lost, so the press is timed off those points.)
    ScratchFolder folder;
    BasicRun run = run_8k({"--stop-on-invalid", "--type-text", "CLS\\nMON\\nD 0000 FFFF\\n",
                           "--cycles", "301000", "--press", "\\e", "--type-text", "M 30", "--press",
                           "\\e", "--type-text", "M 3000 55\\n", "--until-prompt"},
                          folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> rows = visible_rows(run.screen);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[rows.size() - 1], "*");
    EXPECT_EQ(rows[rows.size() - 2], "3000 55 00 00 00 00 00 00 00 U.......");
    EXPECT_EQ(rows[rows.size() - 3], "*M 3000 55");
    EXPECT_EQ(rows[rows.size() - 4], "*M 30");  // abandoned
    // the dump stopped between two rows, long before the end of memory
    const std::string& last_dump = rows[rows.size() - 5];
    ASSERT_EQ(last_dump.size(), 37u) << last_dump;
    EXPECT_LT(std::stoi(last_dump.substr(0, 4), nullptr, 16), 0x8000);
}

}  // namespace
