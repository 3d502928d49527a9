// The machine states the user saves and loads: state files (.zst) chosen in the File
// menu, the quick saves of F2 and F3 in numbered files of the working folder, and F4's
// step back in time. A state file holds the whole machine (board/state_codec.h) but
// never the firmware, only which firmware and its checksum, and never the tape's
// bytes, only which tape and where it stood.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

inline constexpr const char* kStateExtension = ".zst";
// The largest state file read: far more than any state takes (a state is about 90 KB,
// plus the text being typed).
inline constexpr std::size_t kMaxStateFileBytes = std::size_t{256} << 20;
// How far F4 goes back, in machine time.
inline constexpr int kRewindStepMilliseconds = 5000;

struct StateFileReport {
    bool ok = false;
    std::string path;
    int message = -1;             // the message that says what went wrong; -1: nothing to show
    std::string detail;           // what the message's "%s" stands for (a format version)
    bool other_firmware = false;  // the state was made with other firmware
};

// Writes the running machine into a state file at path, through a temporary file that
// takes the place of the old one only once it is complete. A file there that is not a
// state file is never replaced. A tape changed since its last write-back is written
// back first, so that the tape the state names holds what the machine wrote on it.
// On failure message is kStateWriteErrorMessage.
StateFileReport save_state_file(const std::string& path);

// Asked when a state was made with other firmware than the one in force; true loads it
// anyway.
using OtherFirmwareQuestion = std::function<bool()>;

// Reads a state file and puts it in place of the running machine, which then goes on
// exactly where the state stopped; the history starts again from there. A file that
// cannot be read, is no state file, is damaged or truncated, or is of another format
// version is refused with the message saying so, and so is a state that would bring
// another tape in while the mounted tape's changes cannot be written back
// (kTapeOpenErrorMessage). A state made with other firmware is loaded only when the
// question says yes (no question: refused, message -1). Every refusal leaves the
// running machine as it was; loading never writes the state's tape.
bool load_state_file(const std::string& path, const OtherFirmwareQuestion& accept_other_firmware,
                     StateFileReport* report = nullptr);

// F2: the state goes into the first free numbered name of the working folder,
// zelmorand01.zst to zelmorand99.zst; when all are taken, message is
// kQuickSaveLimitMessage and nothing is written.
StateFileReport quick_save_state();

// The quick save written last: the numbered state file changed most recently (of two
// changed at the same time, the higher number). False when there is none.
bool latest_quick_save(std::string& path);

// F3: loads latest_quick_save, as load_state_file does; kNoQuickSaveMessage when there
// is none.
bool quick_load_state(const OtherFirmwareQuestion& accept_other_firmware,
                      StateFileReport* report = nullptr);

// F4: the machine kRewindStepMilliseconds of machine time back, screen and tape
// included, and presented. False when the history holds nothing earlier.
bool rewind_machine();
