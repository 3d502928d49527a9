// Instruction encoding: the choice between direct and extended, its forcing with < and
// >, indexed and immediate operands, branches at the edges of their range, aliases and
// comments. The expected bytes are the processor's opcodes and operand layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/asm_test_support.h"

namespace {

struct EncodingCase {
    const char* source;
    std::vector<int> bytes;
};

void expect_encodings(const std::vector<EncodingCase>& cases) {
    for (const EncodingCase& c : cases) {
        Assembly assembly = assemble_text(c.source);
        ASSERT_TRUE(assembly.ok()) << c.source << "\n" << joined_errors(assembly);
        EXPECT_EQ(assembled_bytes(assembly), c.bytes) << c.source;
    }
}

TEST(InstructionForms, DirectWhenKnownInPageZeroElseExtended) {
    expect_encodings({
        {"V EQU $80\n LDAA V\n", {0x96, 0x80}},
        {" LDAA $FF\n", {0x96, 0xFF}},
        {" LDAA 0\n", {0x96, 0x00}},
        {" LDAA $100\n", {0xB6, 0x01, 0x00}},
        {" LDAA -1\n", {0xB6, 0xFF, 0xFF}},
        {" STX $FC\n", {0xDF, 0xFC}},
        {" JSR $40\n", {0x9D, 0x40}},
        {" LDD $1234\n", {0xFC, 0x12, 0x34}},
        // A forward reference takes the extended form, even to a page-0 address.
        {" LDAA V\nV EQU $80\n", {0xB6, 0x00, 0x80}},
        // Instructions without a direct form are extended whatever the value.
        {" JMP $10\n", {0x7E, 0x00, 0x10}},
        {" CLR $10\n", {0x7F, 0x00, 0x10}},
        {" INC $FF\n", {0x7C, 0x00, 0xFF}},
    });
}

TEST(InstructionForms, LessAndGreaterForceTheForm) {
    expect_encodings({
        {" LDAA <V\nV EQU $80\n", {0x96, 0x80}},
        {" LDAA >$80\n", {0xB6, 0x00, 0x80}},
        {"V EQU $12\n STAB >V\n", {0xF7, 0x00, 0x12}},
        {" STD <$FC\n", {0xDD, 0xFC}},
        {" JSR >0\n", {0xBD, 0x00, 0x00}},
        {" JMP >$C000\n", {0x7E, 0xC0, 0x00}},
    });
}

TEST(InstructionForms, ChoiceStaysTheSameInBothPasses) {
    // In the second pass TARGET is known and lies in page 0; taking the direct form
    // then would move TARGET by one byte. The instruction must stay extended.
    Assembly assembly = assemble_text(" ORG 0\n LDAA TARGET\nTARGET NOP\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{0xB6, 0x00, 0x03, 0x01}));
    EXPECT_EQ(symbol_value(assembly, "TARGET"), 3);

    // An EQU that names a later label is not known on the first pass either.
    assembly = assemble_text(" ORG 0\nALIAS EQU LATER\n LDAA ALIAS\nLATER NOP\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{0xB6, 0x00, 0x03, 0x01}));
}

TEST(InstructionForms, ImmediateAndIndexedOperands) {
    expect_encodings({
        {" LDAA #$41\n", {0x86, 0x41}},
        {" LDAA #-1\n", {0x86, 0xFF}},
        {" LDAA #-128\n", {0x86, 0x80}},
        {" LDAA #255\n", {0x86, 0xFF}},
        {" ANDB #%1010\n", {0xC4, 0x0A}},
        {" CMPA #' '\n", {0x81, 0x20}},
        {" LDX #$1234\n", {0xCE, 0x12, 0x34}},
        {" LDD #-1\n", {0xCC, 0xFF, 0xFF}},
        {" LDS #65535\n", {0x8E, 0xFF, 0xFF}},
        {" SUBD #-32768\n", {0x83, 0x80, 0x00}},
        {" CPX #FORWARD\nFORWARD EQU $ABCD\n", {0x8C, 0xAB, 0xCD}},
        {" LDAA ,X\n", {0xA6, 0x00}},
        {" LDAA 5,X\n", {0xA6, 0x05}},
        {" ldaa 5 , x\n", {0xA6, 0x05}},
        {" STAA 255,X\n", {0xA7, 0xFF}},
        {" JMP 0,X\n", {0x6E, 0x00}},
        {" CLR OFF,X\nOFF EQU 3\n", {0x6F, 0x03}},
    });
}

TEST(InstructionForms, BranchesReachExactlyMinus128To127) {
    expect_encodings({
        {" BRA *\n", {0x20, 0xFE}},
        {" BRA *+2\n", {0x20, 0x00}},
        {" BRA *+129\n", {0x20, 0x7F}},
        {" ORG $100\n BRA *-126\n", {0x20, 0x80}},
        {" BSR NEXT\n NOP\nNEXT RTS\n", {0x8D, 0x01, 0x01, 0x39}},
        {"BACK NOP\n BEQ BACK\n", {0x01, 0x27, 0xFD}},
    });
    EXPECT_FALSE(assemble_text(" BRA *+130\n").ok());
    EXPECT_FALSE(assemble_text(" ORG $100\n BRA *-127\n").ok());
}

TEST(InstructionForms, AliasesAndCaseOfMnemonics) {
    expect_encodings({
        {" LSLA\n", {0x48}},
        {" LSLB\n", {0x58}},
        {" LSLD\n", {0x05}},
        {" LSL 2,X\n", {0x68, 0x02}},
        {" LSL $1234\n", {0x78, 0x12, 0x34}},
        {" BHS *\n", {0x24, 0xFE}},
        {" BLO *\n", {0x25, 0xFE}},
        {" ldaa #1\n", {0x86, 0x01}},
        {" PshA\n", {0x36}},
        {" org 0\n fcb 7\n", {0x07}},
    });
}

TEST(InstructionForms, CommentsAfterOperandsAndOnTheirOwn) {
    expect_encodings({
        {"* a comment line\n NOP\n", {0x01}},
        {"; another\n NOP\n", {0x01}},
        {" LDAA #1 load one\n", {0x86, 0x01}},
        {" LDAA #1;no blank\n", {0x86, 0x01}},
        {" LDAA #1+2 ; three\n", {0x86, 0x03}},
        {" LDAA #1 + 2\n", {0x86, 0x03}},
        {" NOP do nothing\n", {0x01}},
        {" ASLA 5 is a comment here\n", {0x48}},
        {" CMPA #';' semicolon\n", {0x81, 0x3B}},
        {" LDAA 3,X offset\n", {0xA6, 0x03}},
        {"LABEL: NOP\n", {0x01}},
        {" NOP\r\n RTS\r\n", {0x01, 0x39}},
        {" NOP\n RTS", {0x01, 0x39}},  // no newline at the end
    });
}

}  // namespace
