// A freshly powered machine for processor and bus tests: 32K of RAM, an empty ROM
// window, every register zero, the headless host cleared. Programs go into RAM at
// kProgram.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include "board/machine_config.h"
#include "core/cpu.h"
#include "core/headless_host.h"
#include "core/machine.h"
#include "devices/tape.h"
#include "devices/terminal.h"
#include "tests/support/emulation_reset.h"

inline constexpr int kProgram = 0x1000;

class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        terminal_reset();  // palette set, frame cleared
        machine.ram_size = 0x8000;
        machine.rom_map = 1;  // the ROM window is filled by the tests themselves
        machine.watch_address = -1;
        machine.cpu.sp = 0x7F00;
        machine.cpu.pc = kProgram;
    }

    static void load(int address, std::initializer_list<int> bytes) {
        for (int b : bytes) machine.memory[address++ & 0xFFFF] = static_cast<std::uint8_t>(b);
    }

    // Puts a word into the ROM window (0xC000-0xFFFF), for vectors.
    static void rom_word(int address, int value) {
        machine.rom_window[address - kRomWindowBase] = static_cast<std::uint8_t>(value >> 8);
        machine.rom_window[address - kRomWindowBase + 1] = static_cast<std::uint8_t>(value);
    }

    // Mounts a tape holding bytes, through a K7 file in the temporary folder.
    static void mount_tape(const std::vector<std::uint8_t>& bytes) {
        auto folder = std::filesystem::temp_directory_path();
        std::string name = "zelmorand-core-" + std::to_string(::getpid()) + ".k7";
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        tape.folder = folder.string() + "/";
        tape.file_name = name;
        tape_load(0);
        std::filesystem::remove(folder / name);
    }

    void TearDown() override {
        tape.dirty = 0;
        tape_unload();
    }

    Cpu6803& cpu = machine.cpu;
};
