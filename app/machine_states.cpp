/*
 * Saves the running machine to a state file and puts a saved one back in its place. Loading
 * decodes into a separate image and passes its checks in turn before the running machine is
 * replaced, so the order of those steps matters. The quick save and quick load only choose a
 * numbered file and hand it to the same two functions. The rewind uses the history and no file.
 */
#include "app/machine_states.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

#include "app/screenshot_commands.h"
#include "board/machine_history.h"
#include "board/state_codec.h"
#include "board/state_restore.h"
#include "core/file_system.h"
#include "core/host.h"
#include "core/message_numbers.h"
#include "devices/tape.h"

namespace {

// Shares the limit of the screenshot numbers because quick saves take their names from the same
// numbering functions, with another extension.
constexpr int kQuickSaveCount = kMaxScreenshotNumber;

// True when nothing is at path, or a state file is: what a state may replace.
bool may_hold_a_state(const std::string& path) {
    PathKind kind = PathKind::missing;
    std::FILE* file = open_regular_file(path, kind);
    // Only a missing file counts as free; a path that cannot be opened for another reason is
    // refused.
    if (file == nullptr) return kind == PathKind::missing;
    std::uint8_t start[kStateMagic.size()] = {};
    std::size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    return has_state_magic(std::span<const std::uint8_t>(start, got));
}

StateFileReport refused(const std::string& path, int message, std::string detail = {}) {
    return {false, path, message, std::move(detail), false};
}

}  // namespace

StateFileReport save_state_file(const std::string& path) {
    if (!may_hold_a_state(path)) return refused(path, kStateWriteErrorMessage);
    tape_save_back();  // a failure keeps the changes in memory, as at unload
    std::vector<std::uint8_t> bytes;
    encode_machine_state(bytes);
    if (!replace_file(path, bytes.data(), bytes.size()).ok) {
        return refused(path, kStateWriteErrorMessage);
    }
    return {true, path, -1, {}, false};
}

bool load_state_file(const std::string& path, const OtherFirmwareQuestion& accept_other_firmware,
                     StateFileReport* report) {
    // Starts as a refusal without a message, so a declined firmware question ends with nothing to
    // show but other_firmware set.
    StateFileReport outcome = refused(path, -1);
    auto finish = [&](bool ok) {
        outcome.ok = ok;
        if (report != nullptr) *report = outcome;
        return ok;
    };
    FileContents contents = read_regular_file(path, kMaxStateFileBytes);
    if (!contents.ok) {
        outcome.message = kStateUnreadableMessage;
        return finish(false);
    }
    auto image = std::make_unique<StateImage>();
    int version = 0;
    StateProblem problem =
        decode_machine_state(std::span(reinterpret_cast<const std::uint8_t*>(contents.bytes.data()),
                                       contents.bytes.size()),
                             *image, &version);
    switch (problem) {
        case StateProblem::none: break;
        case StateProblem::foreign: outcome.message = kStateForeignMessage; return finish(false);
        case StateProblem::damaged: outcome.message = kStateDamagedMessage; return finish(false);
        case StateProblem::other_version:
            outcome.message = kStateVersionMessage;
            outcome.detail = std::to_string(version);
            return finish(false);
    }
    auto window = std::make_unique<RomWindow>();
    if (!state_firmware_matches(*image, *window)) {
        outcome.other_firmware = true;
        if (!accept_other_firmware || !accept_other_firmware()) return finish(false);
    }
    // Comes after the firmware question, so that answering no leaves the mounted tape alone, and
    // before the restore, as the last step that can refuse.
    if (!make_way_for_tape(image->get<TapeImage>())) {
        outcome.message = kTapeOpenErrorMessage;
        return finish(false);
    }
    restore_machine_state(*image, {.window = window.get()});
    history_clear();
    present_frame();
    update_status_bar();
    outcome.message = -1;
    return finish(true);
}

StateFileReport quick_save_state() {
    std::string path;
    // Takes the first gap, so after a deletion a low number can hold the newest state.
    if (find_free_screenshot_name(kStateExtension, path) != 0) {
        return refused("", kQuickSaveLimitMessage);
    }
    return save_state_file(path);
}

bool latest_quick_save(std::string& path) {
    bool found = false;
    std::filesystem::file_time_type newest;
    for (int n = 1; n <= kQuickSaveCount; ++n) {
        std::string name = screenshot_name(n, kStateExtension);
        if (path_kind(name) != PathKind::regular_file) continue;
        std::error_code error;
        std::filesystem::file_time_type changed = std::filesystem::last_write_time(name, error);
        if (error) continue;
        // Compares times, not numbers, and the equal case lets the later number win: with 01 and
        // 03 changed at 10:05 and 02 at 10:00, 03 is chosen. path keeps its old value when nothing
        // is found.
        if (!found || changed >= newest) {
            newest = changed;
            path = name;
            found = true;
        }
    }
    return found;
}

bool quick_load_state(const OtherFirmwareQuestion& accept_other_firmware, StateFileReport* report) {
    std::string path;
    if (!latest_quick_save(path)) {
        if (report != nullptr) *report = refused("", kNoQuickSaveMessage);
        return false;
    }
    return load_state_file(path, accept_other_firmware, report);
}

bool rewind_machine() {
    // On failure the screen and status bar are not redrawn.
    if (!history_rewind(kRewindStepMilliseconds)) return false;
    present_frame();
    update_status_bar();
    return true;
}
