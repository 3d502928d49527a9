// Keyboard simulation: a text typed into the machine as if keyed in, a burst at a time,
// by driving the processor to the firmware's key-wait loop before each character. This
// is the text and its state; the board's run loop types it (simulation_burst).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum class SimulationState { idle = 0, running = 1, in_burst = 2 };

struct KeyboardSimulation {
    std::unique_ptr<std::uint8_t[]> text;  // NUL-terminated, or none
    int read_index = 0;                    // next byte of text to examine
    int length = 0;                        // bytes of the last text loaded (kept after it
                                           // is released, for the progress shown)
    int burst_limit = 40;                  // characters per burst: 1 or 40
    SimulationState state = SimulationState::idle;
    // 1 when the last typing was abandoned because the firmware did not come back to
    // its key-wait loop within kSimulationWaitCycles; cleared by every load.
    int abandoned = 0;
};

extern KeyboardSimulation keyboard_simulation;

// The text file that load_text_file reads; empty at start, not remembered.
extern std::string simulation_file_path;

// Counts the loads of a text, so that what keeps a copy of the text can tell a new text
// from the old one even when the new one lands where the old one was in memory.
extern std::uint64_t simulation_text_loads;

// Burst limits: one character per presentation, or up to a line of 40.
inline constexpr int kBurstOneKey = 1;
inline constexpr int kBurstOneLine = 40;

// The most cycles one burst runs while waiting for the key-wait loop (5 s at the
// default 1000 kHz). A firmware that never waits for a key there (the 8K setting, a
// program that never reads the keyboard) would otherwise hang the program: past this,
// the typing is abandoned and the machine runs normally again.
inline constexpr int kSimulationWaitCycles = 5'000'000;

// Loads simulation_file_path as the text to type: NUL bytes become spaces. A file that
// cannot be read (or is too large or memory is short) leaves no text. Returns 0 when a
// text was loaded, -1 otherwise.
int load_text_file();

// Loads plain text (the clipboard's) up to its first NUL byte; empty text loads nothing.
// Returns 0 when a text was loaded, -1 otherwise.
int load_clipboard_text(std::string_view text);

// Bursts are due at every tick from now on (even with no text: the next burst then
// goes back to idle).
void start_simulation();

// Stops the typing at once and discards the rest of the text.
void stop_simulation();

SimulationState simulation_state();

// The next code to type, or 0 at the end of the text: printable bytes and carriage
// returns as they are; a line feed ends a line like a carriage return, except right
// after one (CR LF types a single 13); other control bytes are skipped. Needs a text.
int simulation_next_code();

// The typing is over: the text is released and the simulation is idle.
void simulation_end_typing();
