// The memory tools beside the dump: byte patterns, search, several bytes at once, fill,
// saving a range, and the stack view.
#include "debugger/memory_tools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "debugger/symbols.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

// Runs the memory tools against the fixture's machine and checks both their results and what they
// leave in memory. Patterns become byte vectors, which are the form that search, write and fill
// take. Writes go through the bus, so the watch and ROM protection apply to them, while the tests
// plant their data directly with load or in rom_window. Ranges for fill and save include both end
// addresses.
class MemoryTools : public MachineTest {};

TEST_F(MemoryTools, PatternsAreHexadecimalPairsAndQuotedText) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"12 34 5f", true, {0x12, 0x34, 0x5F}},
        {"12345F", true, {0x12, 0x34, 0x5F}},
        {"\"OK\" 0D", true, {'O', 'K', 0x0D}},
        {"01,\"a b\"", true, {0x01, 'a', ' ', 'b'}},
        {"123", false, {}},
        {"zz", false, {}},
        {"\"open", false, {}},
        {"  ", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_EQ(parse_byte_pattern(c.text, bytes, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST_F(MemoryTools, SearchFindsTheNextPlaceAndGoesRoundMemory) {
    load(0x2000, {'R', 'E', 'A', 'D', 'Y'});
    load(0x0100, {'R', 'E', 'A', 'D', 'Y'});
    const std::vector<std::uint8_t> ready = {'R', 'E', 'A', 'D', 'Y'};
    EXPECT_EQ(search_memory(ready, 0x0000), 0x0100);
    // The search begins one past the given address, so a match at 0x0100 itself is passed over and
    // repeated searches move on.
    EXPECT_EQ(search_memory(ready, 0x0100), 0x2000) << "the next one after the dump address";
    EXPECT_EQ(search_memory(ready, 0x2000), 0x0100) << "round from FFFF to 0000";
    EXPECT_EQ(search_memory({0x5A, 0xA5, 0x5A}, 0x0000), -1);
    // A match across FFFF and 0000: the ROM window's last bytes, then RAM.
    machine.rom_window[kRomWindowSize - 1] = 0x77;
    load(0x0000, {0x88});
    // The match is reported where it starts, at 0xFFFF, though its second byte lies at 0x0000.
    EXPECT_EQ(search_memory({0x77, 0x88}, 0x8000), 0xFFFF);
}

TEST_F(MemoryTools, WritesAndFillsGoThroughTheBus) {
    machine.watch_address = 0x3002;
    write_memory_bytes(0x3000, {0x11, 0x22, 0x33});
    EXPECT_EQ(machine.memory[0x3000], 0x11);
    EXPECT_EQ(machine.memory[0x3002], 0x33);
    EXPECT_EQ(machine.watch_state, kWatchWritten) << "as a patch is seen by the bus";

    fill_memory(0x4000, 0x4006, {0xAA, 0xBB, 0xCC});
    // Seven addresses take the three-byte pattern twice and then its first byte again. The eighth
    // value, 0x00, shows that the fill stops after 0x4006.
    const std::vector<int> expected = {0xAA, 0xBB, 0xCC, 0xAA, 0xBB, 0xCC, 0xAA, 0x00};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(machine.memory[0x4000 + i], expected[i]) << i;

    // ROM keeps its bytes.
    int before = machine.rom_window[0];
    // Flipping all the bits gives a value that differs from the old one whatever the ROM holds, so
    // a write that got through would show.
    write_memory_bytes(kRomWindowBase, {static_cast<std::uint8_t>(before ^ 0xFF)});
    EXPECT_EQ(machine.rom_window[0], before);
}

TEST_F(MemoryTools, SavingARangeWritesItsBytesSafely) {
    ScratchFolder folder;
    load(0x5000, {1, 2, 3, 4});
    EXPECT_TRUE(save_memory_range(folder.file("part.bin"), 0x5001, 0x5003).ok);
    EXPECT_EQ(folder.read("part.bin"), (Bytes{2, 3, 4}));

    // A FIFO is written into only when a program reads it: never replaced.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    // Nothing has the pipe open for reading, and a plain blocking open for writing would wait here
    // for ever, so the save has to report no_reader instead.
    FileWrite refused = save_memory_range(folder.file("pipe"), 0x5000, 0x5003);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.problem, FileWriteProblem::no_reader);
    EXPECT_EQ(path_kind(folder.file("pipe")), PathKind::fifo);
    FileWrite folder_refused = save_memory_range(folder.folder(), 0x5000, 0x5003);
    EXPECT_EQ(folder_refused.problem, FileWriteProblem::wrong_kind);
}

TEST_F(MemoryTools, TheStackViewShowsTheBytesAroundSWithReturnAddresses) {
    SymbolTable table;
    std::string error;
    ASSERT_TRUE(add_symbol_map(table, "BACK $1003\n", error));
    cpu.sp = 0x7EFD;
    // The 6803 stores a byte and then lowers S, so the newest byte is at S+1. The last column
    // joins a row's byte with the next one: 10 and 03 at 7EFE give 1003, which the map names BACK,
    // while 03 and 99 give 0399, which has no name.
    load(0x7EFE, {0x10, 0x03, 0x99});
    std::vector<std::string> lines = stack_lines(table);
    ASSERT_EQ(lines.size(), std::size_t(kStackLinesAbove + 1 + kStackLinesBelow));
    EXPECT_EQ(lines[0], "S-3  7EFA  00  0000");
    EXPECT_EQ(lines[kStackTopRow - 1], "S    7EFD  00  0010");
    EXPECT_EQ(lines[kStackTopRow], "S+1  7EFE  10  1003 BACK");
    EXPECT_EQ(lines[kStackTopRow + 1], "S+2  7EFF  03  0399");
}

}  // namespace
