// Every defined opcode in its addressing mode, written as source text, assembled, then
// disassembled from memory: the listing must give back the mnemonic, the opcode and the
// operand that the source asked for.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/opcodes.h"
#include "debugger/disassembler.h"
#include "tests/tools/asm_test_support.h"
#include "tests/tools/machine_support.h"

namespace {

// Writes a source program and, beside it, a list of what the disassembler should show for each
// instruction, then assembles the program, loads it into the machine and compares the listing line
// by line. source_line makes both the operand text and its expected form, and check_listing reads
// the result back from memory. The tests work out the addresses themselves by adding up
// instruction lengths, so the start address must agree with the ORG line of the source.
constexpr int kStart = 0x1000;

struct Expected {
    int address;
    int opcode;
    std::string mnemonic;
    std::string operand;  // as the disassembler writes it
    int length;
};

std::string hex(const char* format, int value) {
    char text[16];
    // The format must take exactly one int. The longest text made here, such as #$FFFF, fits well
    // within the 16 characters.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Mnemonics written in lower case for odd opcodes, to take in case-insensitivity.
std::string spelled(std::string_view mnemonic, int opcode) {
    std::string text(mnemonic);
    if (opcode & 1) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The source line for opcode at address and what its listing must show. Operand values
// vary with the opcode; even opcodes force direct and extended with < and >, odd ones
// leave the choice to the assembler.
std::string source_line(int opcode, const OpcodeInfo& info, int address, Expected& expected) {
    std::string operand;
    switch (info.mode) {
        case AddressMode::inherent: break;
        case AddressMode::relative: {
            // A branch counts from the instruction after it, two bytes on, and the offset stays
            // within -128 to 127. Opcode 0x20 gives 32 * 37 = 1184, which leaves 160 after
            // division by 256, so its target is 32 bytes past the next instruction.
            int target = address + 2 + ((opcode * 37) % 256 - 128);
            operand = hex("$%04X", target);
            expected.operand = hex("$%04x", target);
            break;
        }
        case AddressMode::immediate8: {
            // Opcode 0x86 gives 134 * 7 + 3 = 941, cut to 0xAD: the source says #$AD and the
            // listing must say #$ad.
            int value = (opcode * 7 + 3) & 0xFF;
            operand = hex("#$%02X", value);
            expected.operand = hex("#$%02x", value);
            break;
        }
        case AddressMode::immediate16: {
            int value = (opcode * 0x123 + 0x4567) & 0xFFFF;
            operand = hex("#$%04X", value);
            expected.operand = hex("#$%04x", value);
            break;
        }
        case AddressMode::direct: {
            int value = (opcode * 11 + 1) & 0xFF;
            operand = hex(opcode & 1 ? "$%02X" : "<$%02X", value);
            expected.operand = hex("/$%02x", value);
            break;
        }
        case AddressMode::indexed: {
            int value = (opcode * 13) & 0xFF;
            operand = hex("$%02X,X", value);
            expected.operand = hex("$%02x,X", value);
            break;
        }
        case AddressMode::extended: {
            // Forced ones go to page 0, which only '>' makes extended.
            int value = opcode & 1 ? 0x100 + (opcode * 0x151) % 0xFF00 : (opcode * 5) & 0xFF;
            // Odd opcodes get an address from 0x100 up, which direct mode cannot reach. Even ones
            // get a page-0 address: 0xB6 gives >$8E, listed with four digits as $008e.
            operand = hex(opcode & 1 ? "$%04X" : ">$%02X", value);
            expected.operand = hex("$%04x", value);
            break;
        }
        case AddressMode::undefined: break;
    }
    return "        " + spelled(info.mnemonic, opcode) + " " + operand + "\n";
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void check_listing(const std::vector<Expected>& expected) {
    for (const Expected& e : expected) {
        char line[kDisassemblyLineLength + 1];
        // The address comes from the expected list and not from the previous call's result, so one
        // wrong length does not upset the lines after it.
        int next = disassemble_line(line, e.address);
        std::string text = line;
        // Checked before the columns are cut out, since substr throws when its start lies past the
        // end of the text.
        ASSERT_EQ(text.size(), static_cast<std::size_t>(kDisassemblyLineLength));
        std::string where = text + " (opcode " + hex("%02x", e.opcode) + ")";
        EXPECT_EQ(text.substr(5, 2), hex("%02x", e.opcode)) << where;
        EXPECT_EQ(trimmed(text.substr(15, 4)), e.mnemonic) << where;
        EXPECT_EQ(trimmed(text.substr(21)), e.operand) << where;
        EXPECT_EQ(next, e.address + e.length) << where;
    }
}

TEST(RoundTrip, EveryOpcodeInEveryModeComesBackFromTheDisassembler) {
    std::string source = "        ORG $1000\n";
    std::vector<Expected> expected;
    int address = kStart;
    for (int opcode = 0; opcode < 256; ++opcode) {
        const OpcodeInfo& info = kOpcodeTable[opcode];
        if (info.mode == AddressMode::undefined) continue;
        Expected e{address, opcode, std::string(info.mnemonic), "", info.length};
        // source_line fills in the operand of e, so it must run before e is copied into the list.
        source += source_line(opcode, info, address, e);
        expected.push_back(e);
        address += info.length;
    }
    // Guards against a table that lost entries, which the loop would otherwise skip without a
    // word.
    ASSERT_EQ(expected.size(), 220u);

    Assembly assembly = assemble_text(source);
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembly.image.lowest(), kStart);
    // address now stands one past the last instruction, so the highest assembled byte is just
    // below it.
    EXPECT_EQ(assembly.image.highest(), address - 1);
    load_into_fresh_machine(assembly);
    check_listing(expected);
}

TEST(RoundTrip, AliasesListUnderTheirUsualNames) {
    struct AliasCase {
        const char* line;
        int opcode;
        const char* mnemonic;
        const char* operand;
        int length;
    };
    const AliasCase cases[] = {
        {" LSLA", 0x48, "ASLA", "", 1},          {" LSLB", 0x58, "ASLB", "", 1},
        {" LSLD", 0x05, "ASLD", "", 1},          {" LSL 4,X", 0x68, "ASL", "$04,X", 2},
        {" LSL $1234", 0x78, "ASL", "$1234", 3}, {" BHS *", 0x24, "BCC", "", 2},
        {" BLO *", 0x25, "BCS", "", 2},
    };
    std::string source = " ORG $2000\n";
    std::vector<Expected> expected;
    int address = 0x2000;
    for (const AliasCase& c : cases) {
        source += std::string(c.line) + "\n";
        std::string operand = c.operand;
        // The star stands for the branch's own address, known only while the addresses are added
        // up: the first five lines take 8 bytes, so BHS lists $2008 and BLO $200a.
        if (c.opcode == 0x24 || c.opcode == 0x25) operand = hex("$%04x", address);
        expected.push_back({address, c.opcode, c.mnemonic, operand, c.length});
        address += c.length;
    }
    Assembly assembly = assemble_text(source);
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    load_into_fresh_machine(assembly);
    check_listing(expected);
}

}  // namespace
