// A whole machine state held apart from the running machine: what a state file or a
// rewind point decodes into before anything of the running machine changes. It holds a
// record of each type that board/state_records.h lists, plus the configuration the
// state was made under.
#pragma once

#include <cstdint>
#include <tuple>

#include "core/machine.h"
#include "devices/frame_buffer.h"
#include "devices/key_queue.h"
#include "devices/key_table.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "devices/terminal.h"

// The configuration a state runs under: RAM and firmware settings, speed, and the
// CRC-32 of the ROM window as it was (the images themselves are never stored).
struct MachineSetup {
    int ram_setting = 0;
    int basic_setting = 0;
    int speed_khz = 0;
    std::uint32_t firmware_checksum = 0;
};

// One record of every type of the state list. The tape's record holds only what a state
// keeps of the tape (which file, where, protection), never its bytes; the machine's holds
// no ROM window and no debugger watch.
using StateRecords = std::tuple<Machine, TerminalScreen, FrameBuffer, Palette, TapeImage, KeyTable,
                                KeyQueue, KeyboardSimulation>;

struct StateImage {
    MachineSetup setup;
    StateRecords records;

    template <typename Record>
    Record& get() {
        return std::get<Record>(records);
    }
    template <typename Record>
    const Record& get() const {
        return std::get<Record>(records);
    }
};
