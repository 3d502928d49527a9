// The machine as the desktop program runs it, for the tests of states and history: the
// 14K BASIC cold-started in a scratch working folder, ticks as the main window's timer
// gives them (the type-ahead queue, then the tick), typing through the keyboard
// simulation and keys through the port's own path.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/key_port.h"
#include "board/machine_config.h"
#include "board/power.h"
#include "board/rom_images.h"
#include "board/run_loop.h"
#include "board/state_codec.h"
#include "core/machine.h"
#include "core/working_folder.h"
#include "devices/keyboard_simulation.h"
#include "devices/screen_reader.h"
#include "devices/tape.h"
#include "tests/support/emulation_reset.h"
#include "tests/support/scratch_folder.h"

class BasicMachine : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        working_folder = scratch.folder();
        keyboard_simulation.burst_limit = kBurstOneLine;
        machine_cold_start();
        ticks(20);
    }
    void TearDown() override {
        stop_simulation();
        tape.dirty = 0;
        tape_unload();
        power_on();
        working_folder.clear();
    }

    static void tick() {
        key_queue_tick();
        emulation_tick();
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    // Types text through the keyboard simulation and lets it finish.
    static void type(const std::string& text) {
        load_clipboard_text(text);
        start_simulation();
        for (int i = 0; i < 2000 && simulation_state() != SimulationState::idle; ++i) tick();
    }
    // A key as the main window passes it on: letters and digits by their virtual key.
    static void press(int virtual_key) { key_press(virtual_key, 0, false); }

    // Mounts a K7 file of the scratch folder, as the tape unit does.
    void mount(const std::string& name, const Bytes& bytes, int write_protected = 1) {
        scratch.write(name, bytes);
        tape.folder = scratch.folder();
        tape.file_name = name;
        tape.write_protected = write_protected;
        tape_load(0);
    }

    static std::vector<std::uint8_t> state_now() {
        std::vector<std::uint8_t> bytes;
        encode_machine_state(bytes);
        return bytes;
    }
    // Where two states differ: the section and the byte in it, or "the same".
    static std::string difference(const std::vector<std::uint8_t>& a,
                                  const std::vector<std::uint8_t>& b) {
        std::size_t at = kStateMagic.size() + 4;
        while (at < a.size() && at < b.size()) {
            std::size_t name_length = a[at];
            std::string name(a.begin() + static_cast<std::ptrdiff_t>(at + 1),
                             a.begin() + static_cast<std::ptrdiff_t>(at + 1 + name_length));
            std::size_t body = at + 1 + name_length + 8;
            std::size_t length = a[body - 8] | a[body - 7] << 8 | a[body - 6] << 16 |
                                 static_cast<std::size_t>(a[body - 5]) << 24;
            for (std::size_t i = body; i < body + length; ++i) {
                if (i >= b.size() || a[i] != b[i]) {
                    return name + " at byte " + std::to_string(i - body) + ": " +
                           std::to_string(a[i]) + " against " +
                           (i < b.size() ? std::to_string(b[i]) : std::string("nothing"));
                }
            }
            at = body + length;
        }
        return a.size() == b.size() ? "the same" : "sizes differ";
    }
    static bool screen_shows(const std::string& text) {
        for (const std::string& row : screen_text_rows()) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }

    ScratchFolder scratch;
};
