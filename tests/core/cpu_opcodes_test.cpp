// Every opcode against the shared opcode table: the processor consumes exactly the
// table's length and returns exactly its cycle count; undefined opcodes fail without
// touching anything but PC.
#include <gtest/gtest.h>

#include <cstring>

#include "core/opcodes.h"
#include "tests/support/machine_fixture.h"

namespace {

// Lays out an instruction at kProgram whose every form ends at kProgram + length:
// extended operands and X point just past it, the stack holds a return to the next
// byte (for RTS, PULX, RTI), and the SWI vector points there too.
void place_instruction(int opcode) {
    const OpcodeInfo& info = kOpcodeTable[opcode];
    int next = kProgram + info.length;
    machine.memory[kProgram] = static_cast<std::uint8_t>(opcode);
    switch (info.mode) {
        case AddressMode::extended:
        case AddressMode::immediate16:
            machine.memory[kProgram + 1] = static_cast<std::uint8_t>(next >> 8);
            machine.memory[kProgram + 2] = static_cast<std::uint8_t>(next);
            break;
        case AddressMode::direct: machine.memory[kProgram + 1] = 0x80; break;
        default: machine.memory[kProgram + 1] = 0x00; break;  // offsets 0
    }
    machine.cpu.x = static_cast<std::uint16_t>(next);
    // RTI pulls CC, B, A, X (2), PC (2); RTS pulls PC at the same place as RTI's X.
    int sp = machine.cpu.sp;
    const std::uint8_t rti_frame[] = {0xC0, 0x00, 0x00, 0x10, 0x01, 0x10, 0x01};
    std::memcpy(&machine.memory[sp + 1], rti_frame, sizeof rti_frame);
    if (opcode == 0x39 || opcode == 0x38) {  // RTS, PULX
        machine.memory[sp + 1] = 0x10;
        machine.memory[sp + 2] = 0x01;
    }
    machine.rom_window[0xFFFA - kRomWindowBase] = 0x10;
    machine.rom_window[0xFFFB - kRomWindowBase] = 0x01;
}

TEST_F(MachineTest, EveryDefinedOpcodeTakesTheTableLengthAndCycles) {
    int defined = 0;
    for (int opcode = 0; opcode < 256; ++opcode) {
        const OpcodeInfo& info = kOpcodeTable[opcode];
        if (info.mode == AddressMode::undefined) continue;
        ++defined;
        SetUp();
        place_instruction(opcode);
        int cycles = cpu_step();
        EXPECT_EQ(cycles, info.cycles) << "opcode " << std::hex << opcode;
        int expected_pc = kProgram + info.length;
        if (opcode == 0x9D) expected_pc = 0x80;  // JSR direct goes to its page-0 address
        EXPECT_EQ(cpu.pc, expected_pc) << "opcode " << std::hex << opcode << " " << info.mnemonic;
    }
    EXPECT_EQ(defined, 220);
}

TEST_F(MachineTest, UndefinedOpcodesFailWithoutSideEffects) {
    const int undefined[] = {0x00, 0x02, 0x03, 0x12, 0x13, 0x14, 0x15, 0x18, 0x1A,
                             0x1C, 0x1D, 0x1E, 0x1F, 0x41, 0x42, 0x45, 0x4B, 0x4E,
                             0x51, 0x52, 0x55, 0x5B, 0x5E, 0x61, 0x62, 0x65, 0x6B,
                             0x71, 0x72, 0x75, 0x7B, 0x87, 0x8F, 0xC7, 0xCD, 0xCF};
    int table_undefined = 0;
    for (const OpcodeInfo& info : kOpcodeTable) {
        table_undefined += info.mode == AddressMode::undefined;
    }
    EXPECT_EQ(table_undefined, 36);
    for (int opcode : undefined) {
        SetUp();
        EXPECT_FALSE(opcode_defined(opcode));
        load(kProgram, {opcode, 0x00, 0x00});
        cpu = Cpu6803{0x12, 0x34, 0x5678, 0x7F00, kProgram, 0xC5};
        machine.watch_address = kProgram + 1;  // the byte after must not be read
        auto memory_before = machine.memory;
        EXPECT_LT(cpu_step(), 0) << std::hex << opcode;
        EXPECT_EQ(cpu.pc, kProgram + 1);
        EXPECT_EQ(cpu.a, 0x12);
        EXPECT_EQ(cpu.b, 0x34);
        EXPECT_EQ(cpu.x, 0x5678);
        EXPECT_EQ(cpu.sp, 0x7F00);
        EXPECT_EQ(cpu.cc, 0xC5);
        EXPECT_EQ(machine.watch_state, 0);
        EXPECT_TRUE(machine.memory == memory_before);
    }
}

// Branch cycles do not depend on the outcome; an untaken branch does not read its
// offset byte, and BRN never does.
TEST_F(MachineTest, BranchesTakenOrNot) {
    struct Case {
        int opcode, cc;
        bool taken;
    } cases[] = {
        {0x20, 0xC0, true},  {0x21, 0xC0, false}, {0x22, 0xC0, true},  {0x22, 0xC4, false},
        {0x23, 0xC1, true},  {0x24, 0xC1, false}, {0x25, 0xC1, true},  {0x26, 0xC4, false},
        {0x27, 0xC4, true},  {0x28, 0xC2, false}, {0x29, 0xC2, true},  {0x2A, 0xC8, false},
        {0x2B, 0xC8, true},  {0x2C, 0xCA, true},  {0x2C, 0xC8, false}, {0x2D, 0xC2, true},
        {0x2E, 0xC0, true},  {0x2E, 0xCA, true},  {0x2E, 0xC4, false}, {0x2F, 0xC8, true},
        {0x2F, 0xC0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        load(kProgram, {c.opcode, 0x10});
        cpu.cc = static_cast<std::uint8_t>(c.cc);
        machine.watch_address = kProgram + 1;
        EXPECT_EQ(cpu_step(), 3);
        EXPECT_EQ(cpu.pc, c.taken ? kProgram + 0x12 : kProgram + 2)
            << std::hex << c.opcode << " cc " << c.cc;
        EXPECT_EQ(machine.watch_state, c.taken ? 1 : 0);
    }
}

TEST_F(MachineTest, SubroutinesAndStack) {
    // BSR at 0x1000 with offset 0xFE pushes 0x1002 and continues at 0x1000.
    load(0x1000, {0x8D, 0xFE});
    EXPECT_EQ(cpu_step(), 6);
    EXPECT_EQ(cpu.pc, 0x1000);
    EXPECT_EQ(cpu.sp, 0x7EFE);
    EXPECT_EQ(machine.memory[0x7EFF], 0x10);
    EXPECT_EQ(machine.memory[0x7F00], 0x02);

    // JSR extended at 0x2000 pushes 0x2003; RTS comes back.
    SetUp();
    load(0x2000, {0xBD, 0x30, 0x00});
    load(0x3000, {0x39});
    cpu.pc = 0x2000;
    EXPECT_EQ(cpu_step(), 6);
    EXPECT_EQ(cpu.pc, 0x3000);
    EXPECT_EQ(machine.memory[0x7EFF], 0x20);
    EXPECT_EQ(machine.memory[0x7F00], 0x03);
    EXPECT_EQ(cpu_step(), 5);
    EXPECT_EQ(cpu.pc, 0x2003);
    EXPECT_EQ(cpu.sp, 0x7F00);

    // PSHA with SP = 0 writes at 0x0000 and wraps SP to 0xFFFF.
    SetUp();
    load(kProgram, {0x36});
    cpu.sp = 0x0000;
    cpu.a = 0x5A;
    EXPECT_EQ(cpu_step(), 3);
    EXPECT_EQ(machine.memory[0x0000], 0x5A);
    EXPECT_EQ(cpu.sp, 0xFFFF);

    // TSX / TXS keep the "next free byte" convention; PSHX / PULX move X high first.
    SetUp();
    load(kProgram, {0x30, 0x35, 0x3C, 0x38});
    cpu.sp = 0x7000;
    cpu_step();
    EXPECT_EQ(cpu.x, 0x7001);
    cpu.x = 0x6001;
    cpu_step();
    EXPECT_EQ(cpu.sp, 0x6000);
    cpu.x = 0xABCD;
    cpu_step();
    EXPECT_EQ(machine.memory[0x5FFF], 0xAB);
    EXPECT_EQ(machine.memory[0x6000], 0xCD);
    cpu.x = 0;
    cpu_step();
    EXPECT_EQ(cpu.x, 0xABCD);
    EXPECT_EQ(cpu.sp, 0x6000);
}

TEST_F(MachineTest, InterruptsAndSoftwareInterrupt) {
    rom_word(0xFFF8, 0x2222);
    rom_word(0xFFFA, 0x3333);
    cpu = Cpu6803{0x11, 0x22, 0x4455, 0x7F00, 0x1234, 0xC0};

    // Accepted: seven bytes stacked (PC low at the old SP), I set, PC from the vector.
    cpu_interrupt(8);
    EXPECT_EQ(cpu.pc, 0x2222);
    EXPECT_EQ(cpu.sp, 0x7F00 - 7);
    EXPECT_EQ(machine.memory[0x7F00], 0x34);
    EXPECT_EQ(machine.memory[0x7EFF], 0x12);
    EXPECT_EQ(machine.memory[0x7EFE], 0x55);
    EXPECT_EQ(machine.memory[0x7EFD], 0x44);
    EXPECT_EQ(machine.memory[0x7EFC], 0x11);
    EXPECT_EQ(machine.memory[0x7EFB], 0x22);
    EXPECT_EQ(machine.memory[0x7EFA], 0xC0);  // CC before I was set
    EXPECT_EQ(cpu.cc, 0xD0);

    // Masked: dropped, and not remembered for a later CLI.
    cpu_interrupt(8);
    EXPECT_EQ(cpu.pc, 0x2222);
    EXPECT_EQ(cpu.sp, 0x7F00 - 7);

    // RTI brings everything back.
    load(0x2222, {0x3B});
    EXPECT_EQ(cpu_step(), 10);
    EXPECT_EQ(cpu.pc, 0x1234);
    EXPECT_EQ(cpu.sp, 0x7F00);
    EXPECT_EQ(cpu.x, 0x4455);
    EXPECT_EQ(cpu.a, 0x11);
    EXPECT_EQ(cpu.b, 0x22);
    EXPECT_EQ(cpu.cc, 0xC0);

    // SWI is not blocked by I.
    load(0x1234, {0x3F});
    cpu.cc = 0xD0;
    EXPECT_EQ(cpu_step(), 12);
    EXPECT_EQ(cpu.pc, 0x3333);
    EXPECT_EQ(machine.memory[0x7F00], 0x35);  // return address after SWI
    EXPECT_EQ(machine.memory[0x7EFA], 0xD0);
}

TEST_F(MachineTest, QuirksOfSingleInstructions) {
    // WAI waits for nothing.
    load(kProgram, {0x3E});
    EXPECT_EQ(cpu_step(), 9);
    EXPECT_EQ(cpu.pc, kProgram + 1);

    // JMP extended 4 cycles, indexed 3; LDS/STS extended 6, indexed 5.
    const struct {
        std::vector<int> code;
        int cycles;
    } timings[] = {{{0x7E, 0x10, 0x03}, 4}, {{0x6E, 0x00}, 3},       {{0xBE, 0x20, 0x00}, 6},
                   {{0xAE, 0x00}, 5},       {{0xBF, 0x20, 0x00}, 6}, {{0xAF, 0x00}, 5}};
    for (const auto& t : timings) {
        SetUp();
        int address = kProgram;
        for (int b : t.code) machine.memory[address++] = static_cast<std::uint8_t>(b);
        cpu.x = 0x2000;
        EXPECT_EQ(cpu_step(), t.cycles);
    }

    // A 16-bit read at 0xFFFF takes its low byte from 0x0000.
    SetUp();
    machine.rom_window[0x3FFF] = 0xAB;
    machine.memory[0x0000] = 0xCD;
    load(kProgram, {0xFE, 0xFF, 0xFF});  // LDX $FFFF
    cpu_step();
    EXPECT_EQ(cpu.x, 0xABCD);

    // STX at 0xFFFF: the high byte is dropped (ROM), the low byte lands at 0x0000.
    SetUp();
    load(kProgram, {0xFF, 0xFF, 0xFF});
    cpu.x = 0x1234;
    cpu_step();
    EXPECT_EQ(machine.memory[0x0000], 0x34);
    EXPECT_EQ(machine.rom_window[0x3FFF], 0x00);
}

}  // namespace
