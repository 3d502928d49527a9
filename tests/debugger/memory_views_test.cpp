// The memory area: the two views from the dump address, Refresh, Modify and the binary
// file load, every access through the bus.
#include "debugger/memory_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "debugger/debugger_addresses.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

// Drives the memory area through debugger_addresses.dump_address, the state its functions share.
// refresh_memory_address sets it from the box text, modify_memory writes a byte and leaves it one
// past the address written, and memory_views builds the box texts and both lists from it.
// load_binary_into_memory takes its own start address and leaves the dump address alone. Results
// are checked in the machine's arrays or with bus_read, which shows what a program would see.
class MemoryViewsTest : public MachineTest {
  protected:
    // Filling the whole window with one opcode gives the instructions one known length, so the
    // number of disassembly lines can be worked out from the start address.
    void fill_rom(int value) {
        for (auto& byte : machine.rom_window) byte = static_cast<std::uint8_t>(value);
    }
};

std::string start_of(const std::string& line) {
    return line.substr(0, 4);
}

TEST_F(MemoryViewsTest, ViewsCoverUpTo4096BytesBelowFfff) {
    struct Case {
        int start;
        int rom_byte;  // every ROM byte: 0x00 decodes one byte, 0xCE (LDX #) three
        std::size_t dump_lines;
        const char* last_dump;
        std::size_t disassembly_lines;
        const char* last_disassembly;
    };
    // Both lists stop after 4096 bytes or before a line that would start at FFFF. From C000, 4096
    // / 16 is 256 dump lines, and three-byte steps start 1366 instructions, the last at C000 +
    // 1365 * 3 = CFFF. From F00F the 256th dump line would start at FFFF, so 255 remain and the
    // last is at FFEF.
    const Case cases[] = {
        // Three-byte instructions from C000: the last one starts at CFFF, below D000.
        {0xC000, 0xCE, 256, "cff0", 1366, "CFFF"}, {0xF000, 0x00, 256, "fff0", 4095, "FFFE"},
        {0xF00E, 0x00, 256, "fffe", 4081, "FFFE"}, {0xF00F, 0x00, 255, "ffef", 4080, "FFFE"},
        {0xFFFE, 0x00, 1, "fffe", 1, "FFFE"},      {0xFFFF, 0x00, 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        fill_rom(c.rom_byte);
        debugger_addresses.dump_address = c.start;
        MemoryViews views = memory_views();
        EXPECT_EQ(views.dump.size(), c.dump_lines) << std::hex << c.start;
        EXPECT_EQ(views.disassembly.size(), c.disassembly_lines) << std::hex << c.start;
        // Calling back() on an empty vector is undefined, and the start at FFFF gives empty lists.
        if (!views.dump.empty()) {
            EXPECT_EQ(start_of(views.dump.back()), c.last_dump) << std::hex << c.start;
            EXPECT_EQ(start_of(views.disassembly.back()), c.last_disassembly)
                << std::hex << c.start;
        }
    }
}

TEST_F(MemoryViewsTest, BoxesAndLinesShowTheDumpAddress) {
    load(0x3000, {0xBB, 0x48, 0x49});
    debugger_addresses.dump_address = 0x3000;
    MemoryViews views = memory_views();
    EXPECT_EQ(views.address_text, "3000");
    EXPECT_EQ(views.value_text, "bb");
    EXPECT_EQ(views.disassembly[0], "3000 BB4849    ADDA  $4849    ");  // upper-cased
    EXPECT_EQ(views.dump[0].substr(0, 13), "3000\tbb\t48\t49");         // as produced
    // The last sixteen characters show the bytes as text: 48 and 49 are H and I, and bb and the
    // zeros appear as dots.
    EXPECT_EQ(views.dump[0].substr(views.dump[0].size() - 16), ".HI.............");

    // At ffff the value box still shows the byte there, while both lists are empty.
    debugger_addresses.dump_address = 0xFFFF;
    // The window starts at C000, so index 0x3FFF is the byte at FFFF.
    machine.rom_window[0x3FFF] = 0x7E;
    views = memory_views();
    EXPECT_EQ(views.address_text, "ffff");
    EXPECT_EQ(views.value_text, "7e");
}

TEST_F(MemoryViewsTest, RefreshTakesTheAddressBox) {
    struct Case {
        const char* text;
        int address;
    };
    for (Case c :
         {Case{"ffff", 0xFFFF}, Case{"12345", 0x1234}, Case{"zz", 0}, Case{"C000", 0xC000}}) {
        refresh_memory_address(c.text);
        EXPECT_EQ(debugger_addresses.dump_address, c.address) << c.text;
    }
}

TEST_F(MemoryViewsTest, ModifyWritesOneByteThroughTheBus) {
    struct Case {
        const char* address_text;
        const char* value_text;
        int address;
        int stored;  // what the address reads afterwards
    };
    const Case cases[] = {
        {"3000", "41", 0x3000, 0x41}, {"3000", "1ff", 0x3000, 0x1F},  // two characters read
        {"3000", "zz", 0x3000, 0x00}, {"zz", "7", 0x0000, 0x07},
        {"c000", "55", 0xC000, 0xAA},  // ROM: the write is dropped
        {"7fff", "66", 0x7FFF, 0x66},
    };
    for (const Case& c : cases) {
        SetUp();
        fill_rom(0xAA);
        // A value that no case expects, so a write that never happened cannot pass for a stored
        // one. At c000 the read gives the ROM's AA and not this byte.
        machine.memory[static_cast<std::size_t>(c.address)] = 0x99;
        machine.watch_address = c.address;
        modify_memory(c.address_text, c.value_text);
        EXPECT_EQ(bus_read(c.address), c.stored) << c.address_text;
        // The address moves on even when the write was dropped: the ROM case goes from C000 to
        // C001.
        EXPECT_EQ(debugger_addresses.dump_address, c.address + 1) << c.address_text;
    }
}

TEST_F(MemoryViewsTest, ModifyFollowsTheBusRules) {
    machine.ram_size = 0x4000;  // 16K: 0x4000 is missing RAM
    modify_memory("4000", "12");
    EXPECT_EQ(machine.memory[0x4000], 0);

    machine.watch_address = 0x3000;
    modify_memory("3000", "12");
    // A write leaves 2 here, where the reads made by a listing leave 1.
    EXPECT_EQ(machine.watch_state, 2);

    machine.io[7] = 0x80;  // a key waiting
    modify_memory("8005", "3c");
    EXPECT_EQ(machine.io[5], 0x3C);
    EXPECT_EQ(machine.io[7], 0);  // the terminal took the character
}

TEST_F(MemoryViewsTest, ModifyAtFfffGoesOnAtZeroWithEmptyLists) {
    load(0x0000, {0x5A});
    modify_memory("ffff", "12");
    // The sum is kept unwrapped, and that is why the lists come out empty: 0x10000 is not below
    // FFFF. The boxes use its low sixteen bits, so they show 0000 and the byte at address 0.
    EXPECT_EQ(debugger_addresses.dump_address, 0x10000);
    MemoryViews views = memory_views();
    EXPECT_EQ(views.address_text, "0000");
    EXPECT_EQ(views.value_text, "5a");
    EXPECT_TRUE(views.disassembly.empty());
    EXPECT_TRUE(views.dump.empty());
    // The next patch reads the box again and so starts from 0000.
    modify_memory(views.address_text, "77");
    EXPECT_EQ(machine.memory[0], 0x77);
    EXPECT_EQ(debugger_addresses.dump_address, 1);
}

class BinaryLoadTest : public MemoryViewsTest {
  protected:
    ScratchFolder folder;
    // Writes the bytes under one fixed name and returns the path, so a second call in the same
    // test replaces the first file.
    std::string file(const Bytes& bytes) {
        folder.write("load.bin", bytes);
        return folder.file("load.bin");
    }
};

TEST_F(BinaryLoadTest, BytesGoInFileOrderFromTheAddress) {
    // The range reaches one byte past the load on either side, so a load that starts early or runs
    // long overwrites an EE.
    for (int a = 0x2FFF; a <= 0x3003; ++a) machine.memory[static_cast<std::size_t>(a)] = 0xEE;
    debugger_addresses.dump_address = 0x3000;
    EXPECT_EQ(load_binary_into_memory(file({1, 2, 3}), 0x3000), 3);
    EXPECT_EQ(machine.memory[0x2FFF], 0xEE);
    EXPECT_EQ(machine.memory[0x3000], 1);
    EXPECT_EQ(machine.memory[0x3001], 2);
    EXPECT_EQ(machine.memory[0x3002], 3);
    EXPECT_EQ(machine.memory[0x3003], 0xEE);
    EXPECT_EQ(debugger_addresses.dump_address, 0x3000);
}

TEST_F(BinaryLoadTest, LoadWrapsPastFfffAndSkipsRom) {
    // The first two bytes fall on ROM and are dropped, yet they count in the result. The third
    // wraps to address 0.
    EXPECT_EQ(load_binary_into_memory(file({1, 2, 3, 4}), 0xFFFE), 4);
    EXPECT_EQ(bus_read(0xFFFE), 0);
    EXPECT_EQ(machine.memory[0x0000], 3);
    EXPECT_EQ(machine.memory[0x0001], 4);
}

TEST_F(BinaryLoadTest, LoadDrivesTheIoDevices) {
    machine.io[7] = 0x80;
    // The second byte goes to 0x8005, where a write clears io[7] just as one made by modify_memory
    // does.
    EXPECT_EQ(load_binary_into_memory(file({'A', 0x3C}), 0x8004), 2);
    EXPECT_EQ(machine.io[4], 'A');
    EXPECT_EQ(machine.io[7], 0);
}

TEST_F(BinaryLoadTest, NothingLoadedWithoutAFile) {
    machine.memory[0x3000] = 0xEE;
    // A file that cannot be read gives -1, and an empty one gives 0, so callers can tell a failure
    // from a load of no bytes.
    EXPECT_EQ(load_binary_into_memory(folder.file("missing.bin"), 0x3000), -1);
    EXPECT_EQ(load_binary_into_memory(file({}), 0x3000), 0);
    // The window-less host has no chooser: the load is cancelled.
    debugger_addresses.dump_address = 0x3000;
    EXPECT_EQ(load_binary_file(), -1);
    EXPECT_EQ(machine.memory[0x3000], 0xEE);
}

TEST_F(BinaryLoadTest, LongFileIsLoadedWhole) {
    Bytes bytes(0x30000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i / 0x10000 + 1);
    // Each byte holds the number of its turn, 1 to 3. Index 0x20000 lands on 0x1000 again and the
    // last index, 0x2FFFF, on 0x0FFF, so both end up with 3.
    EXPECT_EQ(load_binary_into_memory(file(bytes), 0x1000), 0x30000);
    // Three turns of the address space: the last one's bytes stay in RAM.
    EXPECT_EQ(machine.memory[0x1000], 3);
    EXPECT_EQ(machine.memory[0x0FFF], 3);
}

}  // namespace
