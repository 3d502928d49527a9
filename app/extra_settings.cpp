#include "app/extra_settings.h"

#include <cstddef>

#include "core/file_system.h"
#include "core/replace_file.h"
#include "core/working_folder.h"

ExtraSettings extra_settings;

namespace {

// Set by a load that found a file it could not read; such a file is never replaced.
bool keep_unread_file = false;

constexpr std::string_view kKeyboardKey = "keyboard";
constexpr std::string_view kByCharacter = "character";
constexpr std::string_view kByPosition = "position";
constexpr std::string_view kSymbolsKey = "symbols";
// A file of a few lines; one longer than this is not one of ours and is not read.
constexpr std::size_t kMostExtraSettingsBytes = 1 << 24;

std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Takes a line of a known key into settings; false when the key is not one of ours.
bool take_known(ExtraSettings& settings, std::string_view key, std::string_view value) {
    if (key == kKeyboardKey) {
        if (value == kByPosition) {
            settings.keyboard = KeyboardMode::by_position;
        } else {
            settings.keyboard = KeyboardMode::by_character;  // also what a bad value gives
        }
        return true;
    }
    if (key == kSymbolsKey) {
        if (!value.empty()) settings.symbol_files.emplace_back(value);
        return true;
    }
    return false;
}

}  // namespace

std::string encode_extra_settings(const ExtraSettings& settings) {
    std::string text;
    text +=
        std::string(kKeyboardKey) + "=" +
        std::string(settings.keyboard == KeyboardMode::by_position ? kByPosition : kByCharacter) +
        "\n";
    for (const std::string& file : settings.symbol_files) {
        text += std::string(kSymbolsKey) + "=" + file + "\n";
    }
    for (const std::string& line : settings.unknown_lines) text += line + "\n";
    return text;
}

ExtraSettings decode_extra_settings(std::string_view text) {
    ExtraSettings settings;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimmed(line).empty()) continue;
        std::size_t equals = line.find('=');
        bool known =
            equals != std::string_view::npos &&
            take_known(settings, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        if (!known) settings.unknown_lines.emplace_back(line);
    }
    return settings;
}

std::string extra_settings_path() {
    return working_folder + kExtraSettingsFileName;
}

bool load_extra_settings() {
    // Only a regular file is read; a FIFO of the name never holds up the start.
    FileContents file = read_regular_file(extra_settings_path(), kMostExtraSettingsBytes);
    if (!file.ok) {
        extra_settings = ExtraSettings{};
        // A file that is there but could not be read (too large, not readable) is the
        // user's: the defaults taken instead are not written over it.
        keep_unread_file = path_kind(extra_settings_path()) != PathKind::missing;
        return false;
    }
    keep_unread_file = false;
    extra_settings = decode_extra_settings(file.bytes);
    return true;
}

bool save_extra_settings() {
    return save_extra_settings(extra_settings);
}

bool save_extra_settings(const ExtraSettings& settings) {
    if (keep_unread_file) return false;
    std::string text = encode_extra_settings(settings);
    return replace_file_contents(extra_settings_path(),
                                 reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}
