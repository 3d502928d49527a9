// The machine state as bytes: a state file, and the rewind points kept in memory.
//
// A state is a header and sections. The header is the magic "ZELMSTAT", the format
// version (u16) and the number of sections (u16). Each section is its name (a length
// byte and ASCII), the length of its body (u32), the CRC-32 of its body (u32) and the
// body. The sections are "setup" (the configuration and the firmware's checksum), then
// one per state record in the order of board/state_records.h. Every number is written
// least significant byte first; every field is written on its own, never a struct.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "board/state_bytes.h"
#include "board/state_image.h"

inline constexpr std::array<std::uint8_t, 8> kStateMagic = {'Z', 'E', 'L', 'M', 'S', 'T', 'A', 'T'};
inline constexpr int kStateFormatVersion = 1;

enum class StateProblem {
    none,
    foreign,        // not a state file at all (another magic, or too short for one)
    other_version,  // a state file of a format version this program does not read
    damaged,        // truncated, a checksum that fails, a section or value out of place
};

// The running machine's state as a state file's bytes, replacing what out held.
void encode_machine_state(std::vector<std::uint8_t>& out);

// Decodes a state file's bytes into image, checking every section's length, checksum
// and values. On a problem image holds nothing usable; the running machine is never
// touched. version receives the file's format version when the magic is right.
StateProblem decode_machine_state(std::span<const std::uint8_t> bytes, StateImage& image,
                                  int* version = nullptr);

// True when bytes begin with the magic of a state file.
bool has_state_magic(std::span<const std::uint8_t> bytes);

// The CRC-32 of a ROM window, as a state's setup keeps it.
std::uint32_t firmware_checksum(std::span<const std::uint8_t> rom_window);

// The records that change outside the processor's instructions, one at a time: the
// history of the machine logs them whenever they change.
// The processor's registers.
void encode_registers(StateWriter& out, const Cpu6803& cpu);
void decode_registers(StateReader& in, Cpu6803& cpu);
void encode_key_queue(StateWriter& out, const KeyQueue& queue);
bool decode_key_queue(StateReader& in, KeyQueue& queue);
// The simulation without its text.
void encode_simulation_progress(StateWriter& out, const KeyboardSimulation& simulation);
bool decode_simulation_progress(StateReader& in, KeyboardSimulation& simulation);
// What a state keeps of the tape: which file, loaded or not, position, protection.
void encode_tape_place(StateWriter& out, const TapeImage& tape);
bool decode_tape_place(StateReader& in, TapeImage& tape);
