// The memory map and the I/O side effects seen through bus_read and bus_write.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/power.h"
#include "board/rom_images.h"
#include "devices/frame_buffer.h"
#include "devices/tape.h"
#include "tests/support/machine_fixture.h"

namespace {

// Takes a bus address and rebases it to the image's own start. There is no range check, so the
// address must lie inside that image.
int image_byte(RomId id, int address) {
    const RomImage& image = rom_image(id);
    return image.builtin[address - image.base];
}

struct MapCase {
    int ram_size;
    int rom_map;
    int address;
    int expected;  // kImage: the byte of the image mapped there
};

// Negative, so it can't be confused with an expected byte, which is 0 to 0xFF.
constexpr int kImage = -1;

TEST_F(MachineTest, MemoryMapEdges) {
    // Rows sit on both sides of each boundary. With 0x4000 bytes of RAM, 0x3FFF keeps the written
    // 0x5A while 0x4000 reads 0.
    const MapCase cases[] = {
        {0x4000, 1, 0x3FFF, 0x5A},   {0x4000, 1, 0x4000, 0},      {0x4000, 1, 0x7FFF, 0},
        {0x8000, 1, 0x4000, 0x5A},   {0x8000, 1, 0x7FFF, 0x5A},   {0x8000, 1, 0x8020, 0},
        {0x8000, 1, 0xBFFF, 0},      {0x8000, 0, 0xC000, kImage}, {0x8000, 0, 0xDFFF, kImage},
        {0x8000, 0, 0xE000, 0},      {0x8000, 0, 0xF7FF, 0},      {0x8000, 0, 0xF800, kImage},
        {0x8000, 0, 0xFFFF, kImage}, {0x8000, 1, 0xC7FF, 0},      {0x8000, 1, 0xC800, kImage},
        {0x8000, 1, 0xFFFF, kImage}, {0x8000, 2, 0xC800, 0},      {0x8000, 2, 0xFFFF, 0},
    };
    for (const MapCase& c : cases) {
        // GoogleTest runs SetUp once per test, so the loop repeats it to give each row a fresh
        // machine.
        SetUp();
        machine.ram_size = c.ram_size;
        machine.rom_map = c.rom_map;
        map_rom_window();
        bus_write(c.address, 0x5A);  // lands only in RAM
        int expected = c.expected;
        if (expected == kImage) {
            // Map 0 holds two images with a gap between them: 0xDFFF is checked against basic8k,
            // 0xFFFF against monitor.
            RomId id = c.rom_map == 1        ? RomId::basic14k
                       : c.address >= 0xF800 ? RomId::monitor
                                             : RomId::basic8k;
            expected = image_byte(id, c.address);
        }
        EXPECT_EQ(bus_read(c.address), expected)
            << std::hex << "address " << c.address << " map " << c.rom_map;
    }
}

TEST_F(MachineTest, AddressesWrapAt64K) {
    // 0x10005 keeps only its low 16 bits, 0x0005. Looking in memory directly shows where the write
    // landed, which a read through the same wrapped address could not.
    bus_write(0x10005, 0x77);
    EXPECT_EQ(machine.memory[0x0005], 0x77);
    EXPECT_EQ(bus_read(0x10005), 0x77);
}

TEST_F(MachineTest, WatchRecordsTheLastAccess) {
    machine.watch_address = 0;  // its value at start-up: address 0 is watched
    bus_read(0x0000);
    EXPECT_EQ(machine.watch_state, 1);
    bus_write(0x0000, 1);
    EXPECT_EQ(machine.watch_state, 2);
    bus_read(0x0001);
    EXPECT_EQ(machine.watch_state, 2);  // only set, never cleared by the bus

    machine.watch_state = 0;
    machine.watch_address = 0x10000;  // never matches a 16-bit address
    bus_read(0x0000);
    // The address wraps to 0 before it is compared, so even this write does not equal the watched
    // 0x10000.
    bus_write(0x10000, 1);
    EXPECT_EQ(machine.watch_state, 0);
}

TEST_F(MachineTest, TapeStatusAlwaysReadsReady) {
    bus_write(0x8008, 0x55);
    EXPECT_EQ(machine.io[8], 0x55);
    // The read gives a fixed 3, although the register still stores 0x55.
    EXPECT_EQ(bus_read(0x8008), 3);
}

TEST_F(MachineTest, OrdinaryRegistersAreStorage) {
    // Leaves out 0x05, 0x08 and 0x09, whose accesses have side effects or fixed results.
    for (int reg : {0x00, 0x04, 0x06, 0x07, 0x1F}) {
        bus_write(0x8000 + reg, 0x40 + reg);
        EXPECT_EQ(bus_read(0x8000 + reg), 0x40 + reg);
    }
}

TEST_F(MachineTest, StrobePrintsAndAcknowledgesTheKey) {
    CellPattern cell{};
    auto lit = [&cell] { return std::count(cell.begin(), cell.end(), 1); };

    machine.io[7] = 0x80;  // a key waits
    bus_write(0x8004, 'A');
    read_cell(cell, 0);
    EXPECT_EQ(lit(), 0) << "0x8004 alone displays nothing";

    bus_write(0x8005, 0x3D);  // not the strobe: only stored
    EXPECT_EQ(machine.io[7], 0x80);
    read_cell(cell, 0);
    EXPECT_EQ(lit(), 0);

    // This one write both prints the character already held at 0x8004 and clears the waiting key,
    // so the character must be stored first.
    bus_write(0x8005, 0x3C);
    EXPECT_EQ(machine.io[7], 0);
    read_cell(cell, 0);
    EXPECT_GT(lit(), 0);
}

TEST_F(MachineTest, ClearOfTheStrobeRegisterPrintsNothing) {
    machine.io[7] = 0x80;
    load(kProgram, {0x7F, 0x80, 0x05});  // CLR $8005
    cpu_step();
    EXPECT_EQ(machine.io[5], 0);
    EXPECT_EQ(machine.io[7], 0x80);

    // CLR took three bytes, so PC is already here. Storing 0x3C in the same register does
    // acknowledge the key, unlike the 0 that CLR left.
    load(kProgram + 3, {0x86, 0x3C, 0xB7, 0x80, 0x05});  // LDAA #$3C; STAA $8005
    cpu_step();
    cpu_step();
    EXPECT_EQ(machine.io[7], 0);
}

TEST_F(MachineTest, EveryTapeDataReadConsumesAByte) {
    mount_tape({0x11, 0x22, 0x33});
    ASSERT_EQ(tape.loaded, 1);
    EXPECT_EQ(bus_read(0x8009), 0x11);
    // TST reads its operand only to set flags, yet that read uses up 0x22, so the next one returns
    // 0x33.
    load(kProgram, {0x7D, 0x80, 0x09});  // TST $8009
    cpu_step();
    EXPECT_EQ(tape.position, 2);
    EXPECT_EQ(bus_read(0x8009), 0x33);
}

}  // namespace
