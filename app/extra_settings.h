// The settings that the 17-byte zelmorand.ini has no room for, in a text file beside
// it: one "key=value" a line. A value that cannot be read leaves its setting at the
// default, field by field; lines of keys this program does not know (a later version's)
// are kept and written back as they were, after the known ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kExtraSettingsFileName = "zelmorand.cfg";

// How a PC key press becomes a machine key: by the character the host's layout gives
// it, or by its place on a French AZERTY keyboard.
enum class KeyboardMode { by_character, by_position };

struct ExtraSettings {
    KeyboardMode keyboard = KeyboardMode::by_character;  // "keyboard=character|position"
    std::vector<std::string> symbol_files;               // "symbols=PATH", one line per map file
    std::vector<std::string> unknown_lines;
};

extern ExtraSettings extra_settings;

// The file's text for the settings: the known keys in a fixed order, then the kept lines.
std::string encode_extra_settings(const ExtraSettings& settings);

// The settings a text holds. Lines end with LF or CR LF; blanks around keys and values
// do not count; empty lines are dropped.
ExtraSettings decode_extra_settings(std::string_view text);

// working_folder + kExtraSettingsFileName.
std::string extra_settings_path();

// Reads the file into extra_settings; without a readable file every setting is at its
// default. False when there was no file to read: nothing of the name, or something that
// is not a regular file (never opened, so a FIFO does not hold the program up).
bool load_extra_settings();

// Writes extra_settings through a temporary file that replaces the old one only once it
// is complete. False when it could not be written (the old file is then as it was), or
// when the last load found a file it could not read: that file is left as it is.
bool save_extra_settings();

// The same for the given settings instead of extra_settings.
bool save_extra_settings(const ExtraSettings& settings);
