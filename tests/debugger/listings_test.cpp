// The I/O list and the disassembly at PC with its step-over target.
#include "debugger/listings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/machine_fixture.h"

namespace {

// Puts bytes into the emulated machine, asks pc_listing or io_list_lines for text, and compares it
// with the exact columns expected. The machine, cpu and tape are shared with the code under test,
// and building a list changes them: its reads go through the bus, so they can take tape bytes and
// set watch_state. State must therefore be in place before the call, and an extra call can alter a
// later result.
class Listings : public MachineTest {};

TEST_F(Listings, PcListStartsAtPcInCapitals) {
    load(kProgram, {0xBD, 0x12, 0x34, 0x86, 0x41, 0x9D, 0x80});
    PcListing listing = pc_listing(0);
    ASSERT_EQ(listing.lines.size(), std::size_t(kPcListLines));
    EXPECT_EQ(listing.lines[0], "1000 BD1234    JSR   $1234    ");
    EXPECT_EQ(listing.lines[1], "1003 8641      LDAA  #$41     ");
    EXPECT_EQ(listing.lines[2], "1005 9D80      JSR   /$80     ");
    // Undefined zero bytes take one byte each.
    EXPECT_EQ(listing.lines[3], "1007 00        ????           ");
    EXPECT_EQ(listing.lines[19].substr(0, 4), "1017");
}

TEST_F(Listings, OffsetMovesTheStart) {
    struct Case {
        int offset;
        const char* first;
    };
    for (Case c : {Case{0x10, "1010"}, Case{-0x10, "0FF0"}, Case{0, "1000"}}) {
        EXPECT_EQ(pc_listing(c.offset).lines[0].substr(0, 4), c.first) << c.offset;
    }
}

TEST_F(Listings, StepOverTargetFollowsMnemonicsWithSR) {
    struct Case {
        const char* name;
        std::vector<int> bytes;
        int target;  // offset from PC of the next instruction, or -1
    };
    // The target is the address after the instruction, not the jump's destination: BSR with offset
    // 0x10 still gives 2. LSR and ASR count because their mnemonics contain SR.
    const Case cases[] = {
        {"JSR extended", {0xBD, 0x12, 0x34}, 3},
        {"JSR direct", {0x9D, 0x80}, 2},
        {"JSR indexed", {0xAD, 0x00}, 2},
        {"BSR", {0x8D, 0x10}, 2},
        {"LSRA", {0x44}, 1},
        {"LSRD", {0x04}, 1},
        {"ASRB", {0x57}, 1},
        {"ASR extended", {0x77, 0x20, 0x00}, 3},
        {"LSR indexed", {0x64, 0x01}, 2},
        {"LDAA", {0x86, 0x53}, -1},  // "S" and "R" in the operand do not count
        {"RTS", {0x39}, -1},
        {"ROR", {0x46}, -1},
        {"undefined", {0x00}, -1},
        {"JSR on the second line", {0x01, 0xBD, 0x12, 0x34}, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        int address = kProgram;
        for (int b : c.bytes) machine.memory[address++] = static_cast<std::uint8_t>(b);
        int expected = c.target < 0 ? -1 : kProgram + c.target;
        EXPECT_EQ(pc_listing(0).step_over_target, expected) << c.name;
    }
}

TEST_F(Listings, StepOverTargetWrapsPastTheTop) {
    // JSR extended at 0xfffd: the next instruction is at 0x10000, that is 0x0000.
    rom_word(0xFFFC, 0x00BD);
    rom_word(0xFFFE, 0x1234);
    cpu.pc = 0xFFFD;
    PcListing listing = pc_listing(0);
    // 0xFFFD + 3 wraps to 0, so 0 is a real target and "none" has to be -1.
    EXPECT_EQ(listing.step_over_target, 0x0000);
    EXPECT_EQ(listing.lines[1].substr(0, 4), "0000");
}

TEST_F(Listings, IoListReadsThroughTheBus) {
    for (int i = 0; i < 32; ++i) machine.io[i] = static_cast<std::uint8_t>(0xA0 + i);
    machine.io[8] = 0x55;  // 0x8008 reads 3 whatever it holds
    std::array<std::string, kIoListLines> lines = io_list_lines();
    // Four address digits and nine cells of a tab and two digits reach as far as the cell of
    // 0x8008.
    EXPECT_EQ(lines[0].substr(0, 4 + 3 * 9), "8000\ta0\ta1\ta2\ta3\ta4\ta5\ta6\ta7\t03");
    EXPECT_EQ(lines[1].substr(0, 4 + 3 * 2), "8010\tb0\tb1");
    EXPECT_EQ(lines[1].size(), std::size_t(71));
}

TEST_F(Listings, EachIoListTakesOneTapeByte) {
    mount_tape({0x11, 0x22, 0x33});
    EXPECT_EQ(io_list_lines()[0].substr(4 + 3 * 9, 3), "\t11");
    EXPECT_EQ(io_list_lines()[0].substr(4 + 3 * 9, 3), "\t22");
    EXPECT_EQ(tape.position, 2);
}

TEST_F(Listings, ListingsSetTheWatch) {
    machine.watch_address = 0x8003;
    io_list_lines();
    EXPECT_EQ(machine.watch_state, 1);
    machine.watch_address = kProgram + 5;
    // Cleared because the I/O list has already left 1 here, which would let the next check pass by
    // itself.
    machine.watch_state = 0;
    pc_listing(0);
    EXPECT_EQ(machine.watch_state, 1);
}

}  // namespace
