// Data and placement directives: FCB, FDB, FCC, RMB, ORG, EQU and '='.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/asm_test_support.h"

namespace {

// These tests assemble short sources from memory with assemble_text and compare the bytes, symbol
// values and addresses that result. A DataCase pairs a source with the bytes expected from the
// lowest to the highest assembled address. In that list assembled_bytes shows a gap as 0xFF, the
// same as a written 0xFF, so the RMB test asks the image itself which addresses were assembled.
struct DataCase {
    const char* source;
    std::vector<int> bytes;
};

TEST(DataDirectives, EmitTheirBytes) {
    // Words are stored high byte first, and negative values in two's complement, so -128 gives
    // 0x80. In FDB *,* each star is the address of its own item: $0020, then $0022. FCC takes its
    // first character as the delimiter and ignores what follows the closing one. A semicolon or
    // comma inside a string is plain text, and an empty string adds no byte.
    const DataCase cases[] = {
        {" FCB 1,-1,'A,255,-128\n", {0x01, 0xFF, 0x41, 0xFF, 0x80}},
        {" FCB \"Hi\",0\n", {'H', 'i', 0x00}},
        {" FCB 13, \"a,b\" , 10\n", {13, 'a', ',', 'b', 10}},
        {" FCB \"\",1\n", {0x01}},
        {" FCB \"x;y\" ; comment\n", {'x', ';', 'y'}},
        {" FDB $1234,-1,65535\n", {0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFF}},
        {" FDB -32768\n", {0x80, 0x00}},
        {" ORG $20\n FDB *,*\n", {0x00, 0x20, 0x00, 0x22}},
        {" FCC \"OK\"\n", {'O', 'K'}},
        {" FCC /say \"hi\"/\n", {'s', 'a', 'y', ' ', '"', 'h', 'i', '"'}},
        {" FCC 'it;s' trailing words\n", {'i', 't', ';', 's'}},
        {" FCC \"two  blanks\"\n", {'t', 'w', 'o', ' ', ' ', 'b', 'l', 'a', 'n', 'k', 's'}},
        {"N EQU 5\n FCB N,N*2\n", {5, 10}},
        {"N = 6\n FCB N\n", {6}},
        {"N=7\n FCB N\n", {7}},
        {"N equ 8\n fcb N\n", {8}},
        {" FCB 1\n RMB 2\n FCB 2\n", {0x01, 0xFF, 0xFF, 0x02}},
    };
    for (const DataCase& c : cases) {
        Assembly assembly = assemble_text(c.source);
        ASSERT_TRUE(assembly.ok()) << c.source << "\n" << joined_errors(assembly);
        EXPECT_EQ(assembled_bytes(assembly), c.bytes) << c.source;
    }
}

TEST(DataDirectives, RmbAdvancesWithoutWriting) {
    Assembly assembly = assemble_text(" ORG $10\nBUF RMB 3\nAFTER FCB 1\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(symbol_value(assembly, "BUF"), 0x10);
    EXPECT_EQ(symbol_value(assembly, "AFTER"), 0x13);
    for (int a = 0x10; a < 0x13; ++a) EXPECT_FALSE(assembly.image.assembled(a)) << a;
    EXPECT_TRUE(assembly.image.assembled(0x13));
}

// LOW must be $100, the address its ORG sets, and not $201, where the code before it ended.
TEST(DataDirectives, OrgMayComeBackAndLabelsOnOrgNameTheNewAddress) {
    Assembly assembly = assemble_text(
        " ORG $200\n"
        "HIGH FCB 2\n"
        "LOW ORG $100\n"
        " FCB 1\n"
        " ORG $200\n"
        " FCB 2\n");  // the same byte again is no overlap
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(symbol_value(assembly, "LOW"), 0x100);
    EXPECT_EQ(symbol_value(assembly, "HIGH"), 0x200);
    EXPECT_EQ(assembly.image.lowest(), 0x100);
    EXPECT_EQ(assembly.image.highest(), 0x200);
}

// The FDB fills addresses 0 to 3, so THIRD is 4, SECOND 4*2 = 8 and FIRST 8+1 = 9. FIRST depends
// on two names defined further down, so a single look at each EQU in source order could not settle
// it. HERE is 5, just after the one-byte NOP.
TEST(DataDirectives, EquMayNameLaterSymbolsAndChainsSettle) {
    Assembly assembly = assemble_text(
        "FIRST EQU SECOND+1\n"
        "SECOND EQU THIRD*2\n"
        " FDB FIRST,SECOND\n"
        "THIRD NOP\n"
        "HERE EQU *\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(symbol_value(assembly, "THIRD"), 4);
    EXPECT_EQ(symbol_value(assembly, "SECOND"), 8);
    EXPECT_EQ(symbol_value(assembly, "FIRST"), 9);
    EXPECT_EQ(symbol_value(assembly, "HERE"), 5);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{0x00, 0x09, 0x00, 0x08, 0x01}));
}

// GARBAGE would be an unknown mnemonic if it were read, so a result without errors shows that
// nothing after END is looked at.
TEST(DataDirectives, EndStopsTheSource) {
    Assembly assembly = assemble_text(" FCB 1\n END\n FCB 2\n GARBAGE\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{0x01}));
}

// The first ASSERT stands before its label, so it can be judged only once the later addresses are
// known. The last shows that any value other than 0 passes and that the message may be left out.
TEST(DataDirectives, AssertPassesOnTrueAndSeesLaterLabels) {
    Assembly assembly = assemble_text(
        " ASSERT LATER == $C9CD, \"LATER moved\"\n"
        " ORG $C9CD\n"
        "LATER NOP\n"
        " ASSERT * == LATER+1\n"
        " ASSERT 2 ; only a comment follows\n");
    EXPECT_TRUE(assembly.ok()) << joined_errors(assembly);
}

}  // namespace
