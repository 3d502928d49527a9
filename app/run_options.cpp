/*
 * Swaps command-line values into the global settings and the tape unit, and keeps what they
 * displaced in one record private to this code. A filled entry marks a setting as still held for
 * the run; an empty one means that the value in force is the one to save. Applying the options
 * fills the record, a change by the user empties single entries, and restoring copies the rest
 * back and clears it.
 */
#include "app/run_options.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/given_files.h"
#include "app/settings.h"
#include "board/machine_config.h"
#include "devices/tape.h"

namespace {

// What the options replaced, for each setting still held for this run only.
struct Replaced {
    std::optional<int> language;
    std::optional<int> ram_setting;
    std::optional<int> basic_setting;
    std::optional<int> speed_khz;
    std::optional<KeyboardMode> keyboard;
    // Set before the mount is tried, so the earlier tape is remembered even if mounting fails; the
    // run_tape names then stay empty.
    bool tape = false;
    std::string tape_folder;
    std::string tape_file_name;
    int tape_write_protected = 1;
    std::string run_tape_folder;  // the tape the options mounted
    std::string run_tape_file_name;
};

Replaced replaced;

template <typename T>
void put_in_force(const std::optional<T>& option, T& setting, std::optional<T>& kept) {
    if (!option) return;
    // Only the first displaced value is kept: if 1000 gives way to 2000 and then to 3000, 1000 is
    // still what comes back.
    if (!kept) kept = setting;
    setting = *option;
}

template <typename T>
void keep_if_changed(std::optional<T>& kept, const T& before, const T& now) {
    // Choosing again the value that the option had set counts as no change, so the displaced value
    // is kept.
    if (now != before) kept.reset();
}

template <typename T>
void give_back(std::optional<T>& kept, T& setting) {
    if (kept) setting = *kept;
    kept.reset();
}

std::string absolute_path(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

void apply_run_options(const DesktopOptions& options) {
    put_in_force(options.language, settings.language, replaced.language);
    put_in_force(options.ram_setting, machine_config.ram_setting, replaced.ram_setting);
    put_in_force(options.basic_setting, machine_config.basic_setting, replaced.basic_setting);
    put_in_force(options.speed_khz, machine_config.speed_khz, replaced.speed_khz);
    put_in_force(options.keyboard, extra_settings.keyboard, replaced.keyboard);
    if (options.tape_path.empty()) return;
    if (!replaced.tape) {
        replaced.tape = true;
        replaced.tape_folder = tape.folder;
        replaced.tape_file_name = tape.file_name;
        replaced.tape_write_protected = tape.write_protected;
    }
    if (mount_tape_file(absolute_path(options.tape_path), options.tape_writable)) {
        tape.write_protected = options.tape_writable ? 0 : 1;
        // Taken from the tape, not from the option, so the comparison at exit sees the same
        // spelling.
        replaced.run_tape_folder = tape.folder;
        replaced.run_tape_file_name = tape.file_name;
    }
}

RunSettings current_run_settings() {
    return {settings.language, machine_config.ram_setting, machine_config.basic_setting,
            machine_config.speed_khz, extra_settings.keyboard};
}

void keep_settings_changed_since(const RunSettings& before) {
    RunSettings now = current_run_settings();
    keep_if_changed(replaced.language, before.language, now.language);
    keep_if_changed(replaced.ram_setting, before.ram_setting, now.ram_setting);
    keep_if_changed(replaced.basic_setting, before.basic_setting, now.basic_setting);
    keep_if_changed(replaced.speed_khz, before.speed_khz, now.speed_khz);
    keep_if_changed(replaced.keyboard, before.keyboard, now.keyboard);
}

void restore_settings_for_saving() {
    give_back(replaced.language, settings.language);
    give_back(replaced.ram_setting, machine_config.ram_setting);
    give_back(replaced.basic_setting, machine_config.basic_setting);
    give_back(replaced.speed_khz, machine_config.speed_khz);
    give_back(replaced.keyboard, extra_settings.keyboard);
    // A tape loaded since then fails this comparison and stays, with its own protection. An empty
    // unit is treated like the run's tape, so the earlier tape is remembered again.
    bool run_tape_mounted = !replaced.run_tape_file_name.empty() &&
                            tape.folder == replaced.run_tape_folder &&
                            tape.file_name == replaced.run_tape_file_name;
    if (replaced.tape && (run_tape_mounted || tape.file_name.empty())) {
        tape.folder = replaced.tape_folder;
        tape.file_name = replaced.tape_file_name;
        tape.write_protected = replaced.tape_write_protected;
    }
    // With the record empty, a second call changes nothing.
    replaced = Replaced{};
}

bool save_extra_settings_for_later_runs() {
    // Works on a copy, so the option's keyboard mode stays in force for the rest of the run.
    ExtraSettings kept = extra_settings;
    if (replaced.keyboard) kept.keyboard = *replaced.keyboard;
    return save_extra_settings(kept);
}

// Puts nothing back: the values in force simply become the ones to save.
void forget_run_options() {
    replaced = Replaced{};
}
