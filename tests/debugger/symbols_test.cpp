// The symbol maps: reading asm6803's map format, which name an address shows, names in
// address boxes, the firmware's own maps, and labels in the listings.
#include "debugger/symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/power.h"
#include "board/rom_images.h"
#include "debugger/listings.h"
#include "debugger/memory_views.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

class Symbols : public MachineTest {
  protected:
    // PRINT at 1100 with a local label inside, COUNT a direct-page byte, and an alias.
    void SetUp() override {
        MachineTest::SetUp();
        std::string error;
        ASSERT_TRUE(add_symbol_map(table,
                                   "COUNT $0080\nPRINT $1100\nPRINT.loop $1102\n"
                                   "ALIAS.x $1100\nLoop $1000\n",
                                   error))
            << error;
    }
    SymbolTable table;
};

TEST_F(Symbols, ReadsAsm6803MapsAndRefusesAnythingElse) {
    EXPECT_EQ(find_symbol(table, "PRINT"), 0x1100);
    EXPECT_EQ(find_symbol(table, "PRINT.loop"), 0x1102);
    EXPECT_EQ(find_symbol(table, "NONE"), -1);
    struct Case {
        const char* text;
        const char* error;
    };
    const Case bad[] = {
        {"GOOD $1000\nBAD 1000\n", "line 2 is not NAME $XXXX"},
        {"NAME\n", "line 1 is not NAME $XXXX"},
        {"BIG $10000\n", "line 1 is not NAME $XXXX"},
        {"X $12G4\n", "line 1 is not NAME $XXXX"},
    };
    for (const Case& c : bad) {
        SymbolTable other;
        std::string error;
        EXPECT_FALSE(add_symbol_map(other, c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(other.names.empty()) << "a bad map adds nothing: " << c.text;
    }
    // CR LF line ends and blank lines, as any editor leaves them.
    SymbolTable other;
    std::string error;
    EXPECT_TRUE(add_symbol_map(other, "A1 $0001\r\n\r\n  B2   $00ff  \r\n", error)) << error;
    EXPECT_EQ(find_symbol(other, "B2"), 0xFF);
}

TEST_F(Symbols, AnAddressShowsTheFirstMapsGlobalName) {
    ASSERT_NE(symbol_at(table, 0x1100), nullptr);
    EXPECT_EQ(*symbol_at(table, 0x1100), "PRINT") << "a global name before a local alias";
    EXPECT_EQ(*symbol_at(table, 0x1102), "PRINT.loop");
    EXPECT_EQ(symbol_at(table, 0x1101), nullptr);

    // A later map names the same address: the first map keeps its say, and a name that
    // comes again keeps its first address.
    std::string error;
    ASSERT_TRUE(add_symbol_map(table, "OTHER $1100\nPRINT $2000\nNEW $2000\n", error));
    EXPECT_EQ(*symbol_at(table, 0x1100), "PRINT");
    EXPECT_EQ(find_symbol(table, "PRINT"), 0x1100);
    EXPECT_EQ(*symbol_at(table, 0x2000), "NEW");
}

TEST_F(Symbols, AddressTextsTakeNumbersAndNames) {
    struct Case {
        const char* text;
        bool ok;
        int address;
    };
    const Case cases[] = {
        {"c000", true, 0xC000},      {"$C000", true, 0xC000},      {"0x1f", true, 0x1F},
        {" PRINT ", true, 0x1100},   {"print", true, 0x1100},      {"PRINT+2", true, 0x1102},
        {"PRINT-$10", true, 0x10F0}, {"PRINT.LOOP", true, 0x1102}, {"Loop", true, 0x1000},
        {"LOOP", true, 0x1000},      {"10000", false, 0},          {"NOWHERE", false, 0},
        {"COUNT-81", false, 0},      {"PRINT+", false, 0},         {"", false, 0},
    };
    for (const Case& c : cases) {
        int address = -1;
        EXPECT_EQ(parse_address(c.text, table, address), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(address, c.address) << c.text;
        }
    }
    // The boxes of the first design read four hexadecimal digits whatever follows; a
    // name that is not a number now gives its address.
    EXPECT_EQ(read_address_box("PRINT", table, 4), 0x1100);
    EXPECT_EQ(read_address_box("12345", table, 4), 0x1234);
    EXPECT_EQ(read_address_box("zz", table, 4), 0);
    EXPECT_EQ(read_address_box("c0de", table, 4), 0xC0DE);
}

TEST_F(Symbols, FilesAreReadOnlyWhenTheyAreRegularFiles) {
    ScratchFolder folder;
    folder.write_text("game.map", "START $3000\n");
    SymbolTable loaded;
    std::string error;
    EXPECT_TRUE(add_symbol_file(loaded, folder.file("game.map"), error)) << error;
    EXPECT_EQ(find_symbol(loaded, "START"), 0x3000);
    EXPECT_FALSE(add_symbol_file(loaded, folder.file("missing.map"), error));
    EXPECT_FALSE(add_symbol_file(loaded, folder.folder(), error));
    EXPECT_EQ(error, "it is a folder");
}

TEST_F(Symbols, TheFirmwaresMapsDescribeOnlyTheBuiltInImages) {
    machine.rom_map = kRomMap14K;
    map_rom_window();
    SymbolTable firmware;
    add_firmware_symbols(firmware);
    int key_wait = rom_symbol(RomId::basic14k, "KEY_WAIT");
    ASSERT_GE(key_wait, 0);
    EXPECT_EQ(find_symbol(firmware, "KEY_WAIT"), key_wait);
    EXPECT_EQ(find_symbol(firmware, "MON_PC"), -1) << "the monitor is not in the 14K window";
    // Constants below 0020 are known by name but label nothing.
    int carriage_return = find_symbol(firmware, "CH_CR");
    ASSERT_EQ(carriage_return, 0x0D);
    EXPECT_EQ(symbol_at(firmware, carriage_return), nullptr);
    ASSERT_NE(symbol_at(firmware, key_wait), nullptr);

    machine.rom_map = kRomMap8K;
    map_rom_window();
    SymbolTable eight;
    add_firmware_symbols(eight);
    EXPECT_GE(find_symbol(eight, "MON_PC"), 0);

    // A byte changed in each image, as ROM files of the user's own would: the maps no
    // longer hold.
    for (RomId id : {RomId::basic8k, RomId::monitor}) {
        machine.rom_window[static_cast<std::size_t>(rom_image(id).base - kRomWindowBase)] ^= 0xFF;
    }
    SymbolTable changed;
    add_firmware_symbols(changed);
    EXPECT_EQ(find_symbol(changed, "MON_PC"), -1);
    EXPECT_TRUE(changed.names.empty());
}

// 1000 JSR PRINT / 1003 LDAA /COUNT / 1005 BRA Loop / 1007 LDX #$1100 / 1100 BSR PRINT.loop
TEST_F(Symbols, ListingsShowLabelsForOperandsAndWhereTheyStart) {
    load(kProgram, {0xBD, 0x11, 0x00, 0x96, 0x80, 0x20, 0xF9, 0xCE, 0x11, 0x00});
    load(0x1100, {0x8D, 0x00});
    PcListing listing = pc_listing(0, &table);
    ASSERT_GE(listing.lines.size(), 5u);
    EXPECT_EQ(listing.lines[0], "Loop:");
    EXPECT_EQ(listing.lines[1], "1000 BD1100    JSR   PRINT    ");
    EXPECT_EQ(listing.lines[2], "1003 9680      LDAA  /COUNT   ");
    EXPECT_EQ(listing.lines[3], "1005 20F9      BRA   Loop     ");
    EXPECT_EQ(listing.lines[4], "1007 CE1100    LDX   #$1100   ") << "an immediate is a value";
    EXPECT_EQ(listing.first_row, 1);
    EXPECT_EQ(listing.step_over_target, kProgram + 3);
    EXPECT_EQ(listing.addresses[0], -1);
    EXPECT_EQ(listing.addresses[1], kProgram);
    EXPECT_EQ(listing.addresses[4], kProgram + 7);

    // Without symbols the lines are the 30-character ones.
    PcListing plain = pc_listing(0);
    EXPECT_EQ(plain.lines[0], "1000 BD1100    JSR   $1100    ");
    EXPECT_EQ(plain.first_row, 0);

    debugger_addresses.dump_address = 0x1100;
    MemoryViews views = memory_views(&table);
    ASSERT_GE(views.disassembly.size(), 2u);
    EXPECT_EQ(views.disassembly[0], "PRINT:");
    EXPECT_EQ(views.disassembly[1], "1100 8D00      BSR   PRINT.loop");
    EXPECT_EQ(views.disassembly_addresses[1], 0x1100);
}

}  // namespace
