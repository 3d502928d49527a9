// The program's own settings: the language of its texts and the window's zoom. The
// settings file keeps them with the machine's configuration and the debugger's two
// addresses (which the debugger tier owns, debugger/debugger_addresses.h).
#pragma once

inline constexpr int kLanguageFrench = 0;
inline constexpr int kLanguageEnglish = 1;

struct Settings {
    int language = kLanguageFrench;
    int spare_flag = 0;  // no function; carried through the settings file
    int zoom_width_percent = 100;
    int zoom_height_percent = 100;
};

extern Settings settings;
