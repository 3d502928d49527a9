// Cold start from the settings and ROM image files that replace the built-in images.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "board/power.h"
#include "board/rom_images.h"
#include "core/working_folder.h"
#include "devices/tape.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own working folder in the temp directory. The process id in its name keeps
// test programs running at the same time apart. The test writes image files there with write_file
// and then calls machine_cold_start, which looks for them through the global working_folder.
class ColdStartTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder = fs::temp_directory_path() / ("zelmorand-rom-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        working_folder = folder.string() + "/";
    }
    // The global path is cleared as well as the folder deleted, so that a later test in the same
    // process does not look for images there.
    void TearDown() override {
        MachineTest::TearDown();
        working_folder.clear();
        fs::remove_all(folder);
    }
    // Opening the stream truncates, so a second call with the same name replaces the image. The
    // stream closes on return, which puts the bytes on disk before the cold start reads them.
    void write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    fs::path folder;
};

TEST_F(ColdStartTest, RebuildsTheMachineFromTheSettings) {
    struct Case {
        int ram_setting, basic_setting, ram_size;
    } cases[] = {{0, 1, 0x4000}, {1, 1, 0x8000}, {2, 0, 0x8000}, {1, 0, 0x8000}};
    for (const Case& c : cases) {
        // Both fills differ from the values expected below, so a cold start that left either array
        // alone would fail.
        machine.memory.fill(0x77);
        machine.io.fill(0x00);
        machine_config.ram_setting = c.ram_setting;
        machine_config.basic_setting = c.basic_setting;
        headless_host.status_bar_updates = 0;
        machine_cold_start();
        EXPECT_EQ(machine.ram_size, c.ram_size);
        EXPECT_EQ(machine.rom_map, c.basic_setting);
        EXPECT_TRUE(std::all_of(machine.memory.begin(), machine.memory.end(),
                                [](std::uint8_t b) { return b == 0; }));
        EXPECT_TRUE(std::all_of(machine.io.begin(), machine.io.end(),
                                [](std::uint8_t b) { return b == 0xFF; }));
        // Memory is all zero at this point, so 0xFF at 0x8007 shows that the bus does not answer
        // from memory there.
        EXPECT_EQ(bus_read(0x8007), 0xFF);
        // The vector lies high byte first, so 0xC8 followed by 0x00 means 0xC800.
        int vector = (bus_read(0xFFFE) << 8) | bus_read(0xFFFF);
        EXPECT_EQ(cpu.pc, vector);
        EXPECT_EQ(cpu.cc, 0xD0);
        EXPECT_GE(headless_host.status_bar_updates, 1);
    }
}

TEST_F(ColdStartTest, KeepsThePauseState) {
    for (int paused : {0, 1}) {
        headless_host.paused = paused;
        machine_cold_start();
        EXPECT_EQ(headless_host.paused, paused);
    }
}

TEST_F(ColdStartTest, ImageFileOfTheRightSizeReplacesTheBuiltInOne) {
    // 14336 bytes are 0x3800, so the image fills 0xC800 to 0xFFFF and its last two bytes are the
    // reset vector at 0xFFFE.
    std::vector<std::uint8_t> image(14336, 0x01);  // NOPs
    image[image.size() - 2] = 0xC8;                // reset vector: 0xC800
    image[image.size() - 1] = 0x00;
    write_file("basic14k.rom", image);
    machine_config.basic_setting = 1;
    machine_cold_start();
    EXPECT_EQ(bus_read(0xC900), 0x01);
    EXPECT_EQ(cpu.pc, 0xC800);

    // A file of any other size is ignored.
    image.push_back(0);
    write_file("basic14k.rom", image);
    machine_cold_start();
    const RomImage& builtin = rom_image(RomId::basic14k);
    EXPECT_EQ(bus_read(0xC900), builtin.builtin[0x100]);
}

TEST_F(ColdStartTest, MonitorAndEightKImagesAreReplacedSeparately) {
    write_file("monitor.rom", std::vector<std::uint8_t>(2048, 0x3E));
    machine_config.basic_setting = 0;
    machine_cold_start();
    // With the 8K BASIC the monitor is an image of its own at 0xF800. Only its file exists here,
    // so 0xC000 must still show the built-in BASIC.
    EXPECT_EQ(bus_read(0xF800), 0x3E);
    EXPECT_EQ(bus_read(0xC000), rom_image(RomId::basic8k).builtin[0]);
}

TEST(RomImages, FixedPointsOfTheFourteenKBasic) {
    EXPECT_EQ(rom_symbol(RomId::basic14k, "KEY_WAIT"), 0xC9CD);
    EXPECT_EQ(rom_symbol(RomId::basic14k, "KEY_READ"), 0xC9C8);
    EXPECT_EQ(rom_symbol(RomId::basic14k, "NO_SUCH_SYMBOL"), -1);
    EXPECT_EQ(rom_image(RomId::basic14k).builtin.size(), 14336u);
    EXPECT_EQ(rom_image(RomId::basic8k).builtin.size(), 8192u);
    EXPECT_EQ(rom_image(RomId::monitor).builtin.size(), 2048u);
}

}  // namespace
