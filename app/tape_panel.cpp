/*
 * Finds recordings by scanning the tape's bytes for a two-byte mark, and carries out the tape
 * window's commands on the shared tape. The list and the winding use the same scan, so a line
 * number means the same recording in both as long as the data has not changed. Noticing the end of
 * a write depends on repeated calls, since it compares successive snapshots.
 */
#include "app/tape_panel.h"

#include <cstdio>
#include <limits>

#include "core/host.h"
#include "devices/tape.h"

namespace {

constexpr std::uint8_t kMarkFirst = 'T';
constexpr std::uint8_t kMarkSecond = 'Z';
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr int kChooseFile = 1;

std::string format_number(const char* format, int value) {
    // The longest text, an int of 11 characters with " : " and the ending NUL, takes 15 bytes.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The name that follows a header's mark at name_start.
std::string recording_name(const std::uint8_t* data, int length, int name_start) {
    std::string name;
    // Bounded by the tape as well as by the name's size: a mark in the last two bytes gives an
    // empty name.
    for (int i = name_start; i < length && i < name_start + kRecordingNameBytes; ++i) {
        // A NUL ends the name as it ends any text shown in the list.
        if (data[i] == kCarriageReturn || data[i] == 0) break;
        name.push_back(static_cast<char>(data[i]));
    }
    return name;
}

}  // namespace

std::string tape_counter_text(int position) {
    return format_number("%04d", position / kTapeBlockBytes);
}

std::vector<int> tape_recording_starts(const std::uint8_t* data, int length) {
    std::vector<int> starts;
    if (data == nullptr || length < kRecordingListMinLength) return starts;
    // The mark takes two bytes, so the last byte cannot start one.
    for (int i = 0; i + 1 < length; ++i) {
        if (data[i] == kMarkFirst && data[i + 1] == kMarkSecond) starts.push_back(i);
    }
    return starts;
}

std::vector<std::string> tape_recording_lines(const std::uint8_t* data, int length) {
    std::vector<std::string> lines;
    for (int i : tape_recording_starts(data, length)) {
        lines.push_back(format_number("%04d : ", i / kRecordingPositionUnit) +
                        recording_name(data, length, i + 2));
    }
    return lines;
}

bool wind_to_recording(int line) {
    // Scans afresh instead of relying on the list shown, so a line that no longer exists is
    // refused without moving the tape.
    std::vector<int> starts = tape_recording_starts(tape.data.get(), tape.length);
    if (line < 0 || line >= static_cast<int>(starts.size())) return false;
    tape_seek(starts[static_cast<std::size_t>(line)]);
    update_status_bar();
    return true;
}

TapeWriteWatch tape_write_watch() {
    return {tape.length, tape.position, tape.dirty != 0};
}

// Reports a write once the tape has come to rest. If shown and last are at 512 and a write moves
// the tape to 1024, the first call only records the move in last, the second finds it still and
// returns true, and the third finds it already shown.
bool tape_write_ended(TapeWriteWatch& shown, TapeWriteWatch& last) {
    TapeWriteWatch now = tape_write_watch();
    bool still = now.position == last.position && now.length == last.length;
    // Updated on every call, whereas shown changes only when true is returned.
    last = now;
    bool unshown = now.length != shown.length || now.position != shown.position;
    if (!now.dirty || !still || !unshown) return false;
    shown = now;
    return true;
}

bool tape_panel_command(int control, bool box_ticked) {
    switch (control) {
        case kTapeProtectionBox: tape.write_protected = box_ticked ? 1 : 0; break;
        case kTapeRewindButton: tape_seek(0); break;
        case kTapeWindToEndButton: tape_seek(tape.length); break;
        // Within the first block this is negative and relies on the seek to clamp it.
        case kTapeBackButton: tape_seek(tape.position - kTapeBlockBytes); break;
        case kTapeForwardButton:
            // Past the end of the largest tape the sum would not fit; the seek clamps.
            tape_seek(tape.position > std::numeric_limits<int>::max() - kTapeBlockBytes
                          ? std::numeric_limits<int>::max()
                          : tape.position + kTapeBlockBytes);
            break;
        case kTapeLoadButton: tape_load(kChooseFile); break;
        case kTapeUnloadButton: tape_unload(); break;
        default: return false;
    }
    // Needed for the protection box too, since the status bar shows (R) or (W).
    update_status_bar();
    return true;
}
