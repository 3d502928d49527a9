// The fixed-layout disassembly and dump lines.
#include "debugger/disassembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/opcodes.h"
#include "devices/tape.h"
#include "tests/support/machine_fixture.h"

namespace {

// One instruction with its expected text, blanks at the end included, and the address the next
// line of a listing starts from.
struct LineCase {
    int address;
    std::vector<int> bytes;
    const char* line;
    int next;
};

// Branch targets count from the address after the instruction and wrap within 16 bits: 2780 at
// 0040 gives 0042-80=ffc2. A slash marks a direct address. An undefined opcode takes one byte, so
// the 22 after 61 is neither shown nor skipped.
const LineCase kLines[] = {
    {0x0010, {0x01}, "0010 01        NOP            ", 0x0011},
    {0x0200, {0x20, 0xFE}, "0200 20fe      BRA   $0200    ", 0x0202},
    {0x0100, {0x86, 0x41}, "0100 8641      LDAA  #$41     ", 0x0102},
    {0x0024, {0xCE, 0xAB, 0xCD}, "0024 ceabcd    LDX   #$abcd   ", 0x0027},
    {0x0020, {0x96, 0x80}, "0020 9680      LDAA  /$80     ", 0x0022},
    {0x0022, {0xA6, 0x05}, "0022 a605      LDAA  $05,X    ", 0x0024},
    {0x3000, {0xBD, 0x12, 0x34}, "3000 bd1234    JSR   $1234    ", 0x3003},
    {0x0000, {0x00}, "0000 00        ????           ", 0x0001},
    {0x0040, {0x27, 0x80}, "0040 2780      BEQ   $ffc2    ", 0x0042},
    {0x0030, {0x8D, 0x10}, "0030 8d10      BSR   $0042    ", 0x0032},
    {0x0050, {0x9D, 0x12}, "0050 9d12      JSR   /$12     ", 0x0052},
    {0x0060, {0x48}, "0060 48        ASLA           ", 0x0061},
    {0x0061, {0x24, 0x00}, "0061 2400      BCC   $0063    ", 0x0063},
    {0x0070, {0x05}, "0070 05        ASLD           ", 0x0071},
    {0x0080, {0x61, 0x22}, "0080 61        ????           ", 0x0081},
    {0x0090, {0xFD, 0x40, 0x00}, "0090 fd4000    STD   $4000    ", 0x0093},
};

class Disassembly : public MachineTest {};

TEST_F(Disassembly, ExampleLines) {
    for (const LineCase& c : kLines) {
        SetUp();
        load(c.address, {});
        int a = c.address;
        for (int b : c.bytes) machine.memory[a++] = static_cast<std::uint8_t>(b);
        // The line length leaves out the terminating zero, so the buffer needs one more.
        char text[kDisassemblyLineLength + 1];
        EXPECT_EQ(disassemble_line(text, c.address), c.next);
        EXPECT_STREQ(text, c.line);
    }
}

TEST_F(Disassembly, EveryOpcodeGivesThirtyCharacters) {
    for (int opcode = 0; opcode < 256; ++opcode) {
        load(0x2000, {opcode, 0xFF, 0xFF});
        char text[kDisassemblyLineLength + 1];
        int next = disassemble_line(text, 0x2000);
        EXPECT_EQ(std::strlen(text), 30u);
        EXPECT_EQ(next - 0x2000, kOpcodeTable[opcode].length);
        // The mnemonic starts at column 15, after the address, a blank and the ten columns for the
        // bytes. Shorter names are padded to four characters, so the table's name is padded
        // likewise before comparing.
        std::string mnemonic(text + 15, 4);
        std::string expected(kOpcodeTable[opcode].mnemonic);
        expected.resize(4, ' ');
        EXPECT_EQ(mnemonic, expected);
    }
}

TEST_F(Disassembly, WrapsPastTheTopOfMemory) {
    // BRA +0x20 at 0xFFF0 lands on 0x0012.
    machine.rom_window[0xFFF0 - kRomWindowBase] = 0x20;
    machine.rom_window[0xFFF1 - kRomWindowBase] = 0x20;
    char text[kDisassemblyLineLength + 1];
    disassemble_line(text, 0xFFF0);
    EXPECT_STREQ(text, "fff0 2020      BRA   $0012    ");

    // JMP extended at 0xFFFE takes its operand from 0xFFFF and 0x0000; the next address
    // is not reduced, and a listing goes on at "0001".
    machine.rom_window[0xFFFE - kRomWindowBase] = 0x7E;
    machine.rom_window[0xFFFF - kRomWindowBase] = 0x12;
    machine.memory[0x0000] = 0x34;
    machine.memory[0x0001] = 0x01;
    int next = disassemble_line(text, 0xFFFE);
    // FFFE plus three bytes is 10001. The next call takes this value as it is, prints it as 0001
    // and reads the NOP from there.
    EXPECT_EQ(next, 0x10001);
    EXPECT_STREQ(text, "fffe 7e1234    JMP   $1234    ");
    disassemble_line(text, next);
    EXPECT_STREQ(text, "0001 01        NOP            ");
}

// A line has four address digits, sixteen groups of a tab and two digits, then a tab and two
// blanks: 4+48+3=55 columns before the sixteen characters, 71 in all.
TEST_F(Disassembly, DumpLine) {
    load(0x4000, {'H', 'E', 'L', 'L', 'O'});
    char text[kDumpLineLength + 1];
    EXPECT_EQ(dump_line(text, 0x4000), 16);
    EXPECT_STREQ(text,
                 "4000\t48\t45\t4c\t4c\t4f\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00"
                 "\t  HELLO...........");
    EXPECT_EQ(std::strlen(text), 71u);

    load(0x5000, {0x7F, 0x1F, 0x20, 0x80, 0xFF});
    dump_line(text, 0x5000);
    // Codes 20 and 7F are copied as they are; 1F, 80 and FF, just outside that range, become dots.
    EXPECT_EQ(std::string(text + 55, 5), "\x7f. ..");

    // A line at 0xFFF8 runs on into 0x0000.
    machine.memory[0x0000] = 'Z';
    dump_line(text, 0xFFF8);
    EXPECT_EQ(std::string(text, 4), "fff8");
    // The ninth byte of the line belongs to FFF8+8, which wraps to 0000.
    EXPECT_EQ(text[55 + 8], 'Z');
}

// Showing memory has the side effects of reading it: fetching the operand at 2001 trips the watch.
TEST_F(Disassembly, ReadsThroughTheBus) {
    machine.watch_address = 0x2001;
    load(0x2000, {0x86, 0x41});
    char text[kDumpLineLength + 1];
    disassemble_line(text, 0x2000);
    EXPECT_EQ(machine.watch_state, 1);

    mount_tape({1, 2, 3});
    dump_line(text, 0x8000);
    // The sixteen addresses from 8000 include one whose read moves the tape on, so dumping this
    // line uses up one tape byte.
    EXPECT_EQ(tape.position, 1);
}

}  // namespace
