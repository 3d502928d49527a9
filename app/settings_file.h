// The settings file "zelmorand.ini" in the working folder: a 16-byte binary header
// (numbers big-endian) followed by the path of the last tape, ended by a zero byte.
// Read once at start-up, written once when the main window goes away.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr const char* kSettingsFileName = "zelmorand.ini";
inline constexpr int kSettingsHeaderBytes = 16;
inline constexpr int kSettingsFormat = 1;  // byte 0
inline constexpr int kMaxPathText = 259;   // longest text taken from the file

// Byte 3: the option bits.
inline constexpr int kOptionWriteProtected = 0x01;
inline constexpr int kOptionStopOnInvalid = 0x08;
inline constexpr int kOptionSpare = 0x10;

// Sets working_folder to the current folder followed by a path separator.
void init_working_folder();

// Every setting at its default, no tape remembered, the next tape write-protected.
void set_default_settings();

// working_folder + "zelmorand.ini".
std::string settings_file_path();

// The file's bytes for the current settings and tape.
std::vector<std::uint8_t> encode_settings();

// Takes the settings from the bytes of a settings file. False, with nothing changed,
// when the bytes are no settings file (shorter than the header, or another format
// byte). Otherwise every field within its accepted range is taken and the others keep
// their values; the option bits and the debugger addresses are always taken; the tape
// folder and name come from the first text.
bool decode_settings(std::span<const std::uint8_t> bytes);

// Reads the settings file. False when there is no usable file: the program greets the
// user as on a first run, and the settings stay as they were.
bool load_settings();

// Writes the settings file through a temporary file that replaces it only once it is
// complete. False when it could not be written (the old file is then left as it was).
bool save_settings();
