// Labels and their scopes: local labels belong to the last global label before them,
// symbols are case-sensitive, and the map lists them sorted with 16-bit values.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/asm_test_support.h"
#include "tools/asm6803/output_files.h"

namespace {

// "NAME $XXXX": a symbol name, one blank, '$' and four upper-case hex digits.
bool is_map_line(const std::string& line) {
    std::size_t blank = line.find(' ');
    if (blank == std::string::npos || !is_symbol_name(line.substr(0, blank))) return false;
    std::string value = line.substr(blank + 1);
    if (value.size() != 5 || value[0] != '$') return false;
    return value.find_first_not_of("0123456789ABCDEF", 1) == std::string::npos;
}

TEST(LocalLabels, EachRoutineHasItsOwn) {
    Assembly assembly = assemble_text(
        " ORG $100\n"
        "FIRST LDAB #3\n"
        ".loop DECB\n"  // $102
        " BNE .loop\n"
        " BRA .done\n"  // forward, inside the same routine
        " NOP\n"
        ".done RTS\n"       // $108
        "SECOND LDAB #2\n"  // $109
        ".loop DECB\n"      // $10B
        " BNE .loop\n"
        ".done RTS\n"  // $10E
        " FDB FIRST.loop,SECOND.loop,FIRST.done\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(symbol_value(assembly, "FIRST.loop"), 0x102);
    EXPECT_EQ(symbol_value(assembly, "FIRST.done"), 0x108);
    EXPECT_EQ(symbol_value(assembly, "SECOND.loop"), 0x10B);
    EXPECT_EQ(symbol_value(assembly, "SECOND.done"), 0x10E);
    std::vector<int> bytes = assembled_bytes(assembly);
    EXPECT_EQ(bytes[0x104 - 0x100], 0xFD);  // BNE back to FIRST.loop
    EXPECT_EQ(bytes[0x106 - 0x100], 0x01);  // BRA over the NOP to FIRST.done
    EXPECT_EQ(bytes[0x10D - 0x100], 0xFD);  // BNE back to SECOND.loop
    std::vector<int> words(bytes.end() - 6, bytes.end());
    EXPECT_EQ(words, (std::vector<int>{0x01, 0x02, 0x01, 0x0B, 0x01, 0x08}));
}

TEST(LocalLabels, EquNamesDoNotOpenAScope) {
    Assembly assembly = assemble_text(
        "ROUTINE NOP\n"
        ".back NOP\n"
        "CONSTANT EQU 5\n"
        "OTHER = 6\n"
        " BRA .back\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(symbol_value(assembly, "ROUTINE.back"), 1);
}

TEST(LocalLabels, LocalEquBelongsToTheScopeToo) {
    Assembly assembly = assemble_text("R NOP\n.size EQU 4\n FCB .size\nS FCB R.size\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{0x01, 4, 4}));
}

TEST(Symbols, NamesAreCaseSensitive) {
    Assembly assembly = assemble_text("value EQU 1\nVALUE EQU 2\n FCB value,VALUE\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{1, 2}));
    EXPECT_FALSE(assemble_text("value EQU 1\n FCB Value\n").ok());
}

TEST(Symbols, LabelOnTheFirstLineAfterAUtf8Mark) {
    Assembly assembly = assemble_text("\xEF\xBB\xBFSTART NOP\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(symbol_value(assembly, "START"), 0);
}

// EQUs that each name the next one, defined further on: the chain settles however long
// it is (each settles once the one it names has), and a loop anywhere in a chain leaves
// the EQUs that depend on it without a value.
TEST(Symbols, LongChainsOfForwardEqusSettle) {
    constexpr int kLength = 100000;
    std::string source;
    for (int i = 0; i < kLength; ++i) {
        source.append("S").append(std::to_string(i)).append(" EQU S");
        source.append(std::to_string(i + 1)).append("+1\n");
    }
    source.append("S").append(std::to_string(kLength)).append(" EQU END\n");
    source.append(" FDB S99990\nEND NOP\n");
    Assembly assembly = assemble_text(source);
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly).substr(0, 500);
    // END is at 2, after the word; each EQU adds one to the next.
    EXPECT_EQ(symbol_value(assembly, "S0"), 2 + kLength);
    EXPECT_EQ(symbol_value(assembly, "S50000"), 2 + kLength - 50000);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{0x00, 12, 0x01}));

    Assembly looped = assemble_text(
        "A EQU B+1\n"
        "B EQU C+D\n"
        "C EQU 1\n"
        "D EQU E\n"
        "E EQU B\n"  // B, D and E wait on one another
        "F EQU C+1\n");
    EXPECT_FALSE(looped.ok());
    for (const char* name : {"A", "B", "D", "E"}) EXPECT_EQ(symbol_value(looped, name), -1) << name;
    EXPECT_EQ(symbol_value(looped, "C"), 1);
    EXPECT_EQ(symbol_value(looped, "F"), 2);
}

TEST(SymbolMap, SortedByNameWithFourUpperCaseHexDigits) {
    Assembly assembly = assemble_text(
        " ORG $C800\n"
        "ZETA NOP\n"
        ".inner NOP\n"
        "ALPHA RTS\n"
        "low EQU $ab\n"
        "MINUS EQU -1\n"
        "HUGE EQU $12345\n"
        "Mid EQU 0\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    std::string map = map_text(assembly.symbols);

    std::vector<std::string> lines;
    std::istringstream in(map);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const std::string& line : lines) EXPECT_TRUE(is_map_line(line)) << line;
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));

    // HUGE does not fit in 16 bits and is left out; -1 is written as a 16-bit word.
    EXPECT_EQ(lines, (std::vector<std::string>{"ALPHA $C802", "MINUS $FFFF", "Mid $0000",
                                               "ZETA $C800", "ZETA.inner $C801", "low $00AB"}));
}

}  // namespace
