// The monitor's breakpoints and registers, typed after MON into the 8K setting through
// zelmorand-run: K sets, shows and clears breakpoints, G puts their SWIs in and every
// entry takes them out again (memory keeps its own bytes), a stop reports the
// breakpoint's own address and G goes on from there; R changes the registers that G
// uses; and breakpoints and G addr may follow each other without end, the monitor
// starting from the same stack each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "basic8k_run.h"

namespace {

// LDAA #1, ADDA #1, ADDA #1, SWI: A counts the instructions that ran.
const std::string kCounting = "M 3000 86 01 8B 01 8B 01 3F";

// The rows that typing LINES after CLS and MON leaves on the screen (BEFORE typed
// first); they start after MON when it is still shown.
std::vector<std::string> monitor(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& before = {}) {
    std::vector<std::string> all = before;
    all.push_back("CLS");
    all.push_back("MON");
    all.insert(all.end(), lines.begin(), lines.end());
    std::vector<std::string> rows = type_8k(all);
    auto mon = std::find(rows.begin(), rows.end(), "MON");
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

// The row that follows the command typed as "*command".
std::string after(const std::vector<std::string>& rows, const std::string& command, int nth = 1) {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i] == "*" + command && --nth == 0) return rows[i + 1];
    }
    ADD_FAILURE() << "no *" << command << " in\n" << rows_text(rows);
    return "";
}

TEST(MonitorBreakpointsTest, KSetsShowsAndClearsThemAndAStopReportsTheBreakpointItself) {
    std::vector<std::string> rows =
        monitor({kCounting, "K 3004", "K", "G 3000", "M 3004", "G", "K 3004", "K", "G 3000"});
    EXPECT_EQ(after(rows, "K"), "3004");
    std::map<char, int> stop = registers(after(rows, "G 3000"));
    EXPECT_EQ(stop['P'], 0x3004);  // the breakpoint's own address
    EXPECT_EQ(stop['A'], 0x02);    // the instruction there has not run
    // at the prompt memory shows its own byte, not the SWI
    EXPECT_EQ(after(rows, "M 3004"), "3004 8B 01 3F 00 00 00 00 00 ..?.....");
    // G goes on with that instruction, up to the SWI of the code (after which it stops)
    std::map<char, int> end = registers(after(rows, "G"));
    EXPECT_EQ(end['P'], 0x3007);
    EXPECT_EQ(end['A'], 0x03);
    // K at the same address again clears it: none shown, and the code runs through
    EXPECT_EQ(after(rows, "K", 2), "*G 3000");
    std::map<char, int> through = registers(after(rows, "G 3000", 2));
    EXPECT_EQ(through['P'], 0x3007);
    EXPECT_EQ(through['A'], 0x03);
}

TEST(MonitorBreakpointsTest, RSetsTheRegistersThatGGoesOnWith) {
    std::vector<std::string> rows =
        monitor({kCounting, "K 3002", "G 3000", "R A 10 X 1234 B 7", "G", "R P 3000", "G", "G"});
    std::map<char, int> set = registers(after(rows, "R A 10 X 1234 B 7"));
    EXPECT_EQ(set['P'], 0x3002);
    EXPECT_EQ(set['A'], 0x10);
    EXPECT_EQ(set['B'], 0x07);
    EXPECT_EQ(set['X'], 0x1234);
    // two ADDA #1 on the A set by R, the other registers as R left them
    std::map<char, int> end = registers(after(rows, "G"));
    EXPECT_EQ(end['P'], 0x3007);
    EXPECT_EQ(end['A'], 0x12);
    EXPECT_EQ(end['B'], 0x07);
    EXPECT_EQ(end['X'], 0x1234);
    // a new P: G starts the code again, and the breakpoint stops it again
    std::map<char, int> again = registers(after(rows, "G", 2));
    EXPECT_EQ(again['P'], 0x3002);
    EXPECT_EQ(again['A'], 0x01);
}

TEST(MonitorBreakpointsTest, BreakpointsAndGoAddressFollowEachOtherWithoutEnd) {
    // NOP, RTS with a breakpoint on the RTS, called far more often than the stack
    // would allow if each call left something on it
    std::vector<std::string> lines = {"M 3000 01 39", "K 3001"};
    const int calls = 80;
    for (int i = 0; i < calls; ++i) lines.push_back("G 3000");
    lines.insert(lines.end(), {"G", "B", "LIST"});
    std::vector<std::string> rows = monitor(lines, {"10 PRINT \"KEPT\""});
    // the stops the screen still shows (the last few) are all alike: the same stack
    std::vector<std::string> stops;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i] == "*G 3000") stops.push_back(rows[i + 1]);
    }
    ASSERT_GE(stops.size(), 4u) << rows_text(rows);
    EXPECT_EQ(registers(stops.front())['P'], 0x3001);
    for (const std::string& stop : stops) EXPECT_EQ(stop, stops.front());
    // G then lets the code return to the prompt, and BASIC still has its program
    ASSERT_GE(rows.size(), 6u);
    std::vector<std::string> end(rows.end() - 6, rows.end());
    std::vector<std::string> expected = {"*G", "*B", "OK", "LIST", "10 PRINT \"KEPT\"", "OK"};
    EXPECT_EQ(rows_text(end), rows_text(expected));
}

TEST(MonitorBreakpointsTest, WrongBreakpointsAndRegistersShowTheErrorMark) {
    std::vector<std::string> wrong = {"K 0", "K 3000 3001", "R Q 1", "R A 123", "R A", "R P 30G0"};
    std::vector<std::string> rows = monitor(wrong);
    std::vector<std::string> expected = {rows.empty() ? "" : rows[0]};
    for (const std::string& line : wrong) {
        expected.push_back("*" + line);
        expected.push_back("?");
    }
    expected.push_back("*");
    EXPECT_EQ(rows_text(rows), rows_text(expected));
    // four breakpoints at most; the wrong ones set none
    rows = monitor({"K 3000 3001", "K 3000", "K 3001", "K 3002", "K 3003", "K 3004", "K"});
    expected = {rows.empty() ? "" : rows[0],
                "*K 3000 3001",
                "?",
                "*K 3000",
                "*K 3001",
                "*K 3002",
                "*K 3003",
                "*K 3004",
                "?",
                "*K",
                "3000 3001 3002 3003",
                "*"};
    EXPECT_EQ(rows_text(rows), rows_text(expected));
}

}  // namespace
