#include "app/settings_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/settings.h"
#include "board/machine_config.h"
#include "core/file_system.h"
#include "core/path_names.h"
#include "core/replace_file.h"
#include "core/working_folder.h"
#include "debugger/debugger_addresses.h"
#include "devices/tape.h"

namespace {

// Accepted ranges of the header fields; a value outside keeps the setting as it is.
// Bytes are unsigned, so RAM and BASIC bytes of 0x80 and above are out of range too.
constexpr int kMaxLanguage = 1;
constexpr int kMaxRamSetting = 48;
constexpr int kMaxBasicSetting = 14;
constexpr int kMinSpeed = 100;
constexpr int kMaxSpeed = 9999;
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 999;

// Only the first text after the header is used; reading more of a large file is
// pointless.
constexpr std::size_t kMostBytesRead = kSettingsHeaderBytes + kMaxPathText + 1;

int word_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return bytes[offset] << 8 | bytes[offset + 1];
}

void put_word(std::vector<std::uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void take_if_in_range(int& setting, int value, int low, int high) {
    if (value >= low && value <= high) setting = value;
}

// The first text: up to a zero byte or the end, at most kMaxPathText characters.
std::string first_text(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::size_t i = kSettingsHeaderBytes; i < bytes.size() && bytes[i] != 0; ++i) {
        if (text.size() == kMaxPathText) break;
        text.push_back(static_cast<char>(bytes[i]));
    }
    return text;
}

}  // namespace

void init_working_folder() {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (error) folder.clear();
    if (!folder.empty() && folder.back() != kPathSeparator) folder.push_back(kPathSeparator);
    working_folder = folder;
}

void set_default_settings() {
    settings = Settings{};
    machine_config = MachineConfig{};
    debugger_addresses = DebuggerAddresses{};
    tape.write_protected = 1;
    tape.file_name.clear();
}

std::string settings_file_path() {
    return working_folder + kSettingsFileName;
}

std::vector<std::uint8_t> encode_settings() {
    std::vector<std::uint8_t> bytes;
    bytes.push_back(kSettingsFormat);
    bytes.push_back(static_cast<std::uint8_t>(settings.language));
    bytes.push_back(static_cast<std::uint8_t>(machine_config.ram_setting));
    bytes.push_back(static_cast<std::uint8_t>(
        (tape.write_protected ? kOptionWriteProtected : 0) |
        (machine_config.stop_on_invalid_opcode ? kOptionStopOnInvalid : 0) |
        (settings.spare_flag ? kOptionSpare : 0)));
    put_word(bytes, machine_config.speed_khz);
    bytes.push_back(static_cast<std::uint8_t>(machine_config.basic_setting));
    put_word(bytes, settings.zoom_width_percent);
    put_word(bytes, settings.zoom_height_percent);
    put_word(bytes, debugger_addresses.break_address);
    put_word(bytes, debugger_addresses.dump_address);
    bytes.push_back(0);
    for (char c : tape.folder + tape.file_name) bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(0);
    return bytes;
}

bool decode_settings(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSettingsHeaderBytes || bytes[0] != kSettingsFormat) return false;

    take_if_in_range(settings.language, bytes[1], 0, kMaxLanguage);
    take_if_in_range(machine_config.ram_setting, bytes[2], 0, kMaxRamSetting);
    int options = bytes[3];
    tape.write_protected = options & kOptionWriteProtected ? 1 : 0;
    machine_config.stop_on_invalid_opcode = options & kOptionStopOnInvalid ? 1 : 0;
    settings.spare_flag = options & kOptionSpare ? 1 : 0;
    take_if_in_range(machine_config.speed_khz, word_at(bytes, 4), kMinSpeed, kMaxSpeed);
    take_if_in_range(machine_config.basic_setting, bytes[6], 0, kMaxBasicSetting);
    take_if_in_range(settings.zoom_width_percent, word_at(bytes, 7), kMinZoom, kMaxZoom);
    take_if_in_range(settings.zoom_height_percent, word_at(bytes, 9), kMinZoom, kMaxZoom);
    debugger_addresses.break_address = word_at(bytes, 11);
    debugger_addresses.dump_address = word_at(bytes, 13);

    // The tape is "folder/name"; a text without any separator names no tape.
    SplitPath path = split_path(first_text(bytes));
    if (path.folder.empty()) {
        tape.folder = working_folder;
        tape.file_name.clear();
    } else {
        tape.folder = std::move(path.folder);
        tape.file_name = std::move(path.name);
    }
    return true;
}

bool load_settings() {
    // Only a regular file is read: anything else of the name (a FIFO would hold up the
    // start) counts as no file.
    PathKind kind = PathKind::missing;
    std::FILE* file = open_regular_file(settings_file_path(), kind);
    if (file == nullptr) return false;
    std::vector<std::uint8_t> bytes(kMostBytesRead);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return decode_settings(bytes);
}

bool save_settings() {
    std::vector<std::uint8_t> bytes = encode_settings();
    return replace_file_contents(settings_file_path(), bytes.data(), bytes.size());
}
