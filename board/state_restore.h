// Putting a decoded state in place of the running machine: the firmware check, the
// tape that follows the state, and the records themselves. A state file, a rewind and
// a replay all end here, once everything has been decoded and checked.
#pragma once

#include <array>
#include <cstdint>

#include "board/state_image.h"

using RomWindow = std::array<std::uint8_t, kRomWindowSize>;

// Composes into window what the state's ROM choice shows with the firmware in force
// and tells whether its checksum is the one the state was made with.
bool state_firmware_matches(const StateImage& image, RomWindow& window);

// True when place names the tape that is mounted now (the same file, loaded or not
// alike): a state's tape then stays as it is in memory and only moves.
bool names_mounted_tape(const TapeImage& place);

// When place names another tape than the mounted one, the mounted tape's changes are
// written back first, as when a tape is unloaded. False when they could not be: the
// state must then not replace the machine, or the changes would be lost.
bool make_way_for_tape(const TapeImage& place);

// The tape as place says: the same tape moved and (un)protected, or the tape it names
// read again from its file, which is never written. A file that can no longer be read
// leaves no tape and a warning.
void restore_tape_place(const TapeImage& place);

struct RestoreOptions {
    const RomWindow* window = nullptr;  // the ROM window to use, already composed
    bool tape = true;                   // the tape follows the state (restore_tape_place)
    bool speed = true;                  // the speed is the state's, not the present one
};

// Every state record and the RAM and firmware settings from the image, which is left
// emptied; the tape and the speed as the options say. The ROM window is the options'
// when one is given, else kept when the ROM choice is the same and composed when it is
// not. The debugger's watch stays. Nothing is presented.
void restore_machine_state(StateImage& image, const RestoreOptions& options = {});
