// The command line's options hold for one run: they are put in force at start-up, and
// at exit the settings files get back what they had, except for the settings the user
// changed in the settings window meanwhile, which are the user's choice from then on.
#pragma once

#include "app/command_line.h"
#include "app/extra_settings.h"

// Puts the options in force, after the settings files are read and before the first
// cold start, remembering what each one replaces. A tape is mounted (a writable one
// that does not exist yet is created empty) with the protection the options give it.
void apply_run_options(const DesktopOptions& options);

// The settings the options can replace, as they stand.
struct RunSettings {
    int language = 0;
    int ram_setting = 0;
    int basic_setting = 0;
    int speed_khz = 0;
    KeyboardMode keyboard = KeyboardMode::by_character;
};

RunSettings current_run_settings();

// After the settings window took its form: a setting that differs from before is the
// user's choice and is saved as it is.
void keep_settings_changed_since(const RunSettings& before);

// At exit, once the tape is written back and before the settings files are written:
// every setting still held for this run only goes back to what the files had, and so
// does the tape while the one the options mounted is still in the unit.
void restore_settings_for_saving();

// Writes the second settings file now, with what it will hold at exit: a setting still
// held for this run only is written as the file had it (the debugger saves its symbol
// maps at once this way, without making a --keyboard of the command line stay).
bool save_extra_settings_for_later_runs();

// Forgets every option (a new run).
void forget_run_options();
