// The tape unit window without the window: the lines it shows and what its controls do
// to the tape. The window displays these lines and forwards its controls here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The window's controls.
inline constexpr int kTapeNameList = 850;
inline constexpr int kTapeRecordingList = 851;
inline constexpr int kTapeProtectionBox = 852;
inline constexpr int kTapeCounterList = 853;
inline constexpr int kTapeRewindButton = 860;
inline constexpr int kTapeWindToEndButton = 861;
inline constexpr int kTapeBackButton = 863;
inline constexpr int kTapeForwardButton = 864;
inline constexpr int kTapeLoadButton = 880;
inline constexpr int kTapeUnloadButton = 881;

// A tape shorter than this is not searched for recordings.
inline constexpr int kRecordingListMinLength = 45;
// The most name bytes shown for a recording.
inline constexpr int kRecordingNameBytes = 5;
// The list places recordings in units of this many bytes: a rough counter reading.
inline constexpr int kRecordingPositionUnit = 500;

// The counter line for a tape position: the 512-byte block, at least four digits.
std::string tape_counter_text(int position);

// One line per recording header on the tape, in tape order: "%04d : %s" with the
// header's offset / 500 and the name after the two bytes 'T', 'Z' (at most five bytes,
// ending before a carriage return, a NUL or the end of the tape). Names are the tape's
// own bytes. No lines for a tape shorter than 45 bytes.
std::vector<std::string> tape_recording_lines(const std::uint8_t* data, int length);

// Where each recording of tape_recording_lines starts (its 'T'), in the same order.
std::vector<int> tape_recording_starts(const std::uint8_t* data, int length);

// A click on line n of the recordings: the tape is wound to that recording's start, and
// the status bar refreshed. False, and nothing done, for a line the tape has not.
bool wind_to_recording(int line);

// What the tape window shows of the tape, to tell when the machine has written to it.
struct TapeWriteWatch {
    int length = -1;
    int position = -1;
    bool dirty = false;
};

// After the machine ran: true once a write has ended (the tape was written and has not
// moved since the last look) and what it wrote is not yet shown in the recordings. shown
// is what the recordings show, last what the previous look saw; both are updated.
bool tape_write_ended(TapeWriteWatch& shown, TapeWriteWatch& last);

// The watch for the tape as it is now (what a refresh of the recordings shows).
TapeWriteWatch tape_write_watch();
// The command of a control: a wind button moves the tape (clamped to its ends), Load
// asks for a K7 file, Unload removes the tape, the protection box sets the write
// protection from box_ticked. Then the status bar is refreshed. Returns false, and does
// nothing, for a control without a command.
bool tape_panel_command(int control, bool box_ticked);
