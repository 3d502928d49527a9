// The user's settings, loaded from and saved to the settings file by the shell; the
// emulation reads them. The tape's folder, name and write protection are kept by the
// tape itself.
#pragma once

#include <string>

struct Settings {
    int language = 0;       // 0 French, 1 English
    int ram_setting = 1;    // 0 = 16K, 1 = 32K, 2 stands for 48K (shown, never chosen)
    int basic_setting = 1;  // 0 = 8K BASIC with monitor, 1 = 14K BASIC
    int stop_on_invalid_opcode = 0;
    int spare_flag = 0;  // no function; carried through the settings file
    int speed_khz = 1000;
    int zoom_width_percent = 100;
    int zoom_height_percent = 100;
    int break_address = 0x0000;
    int dump_address = 0xF000;
};

extern Settings settings;

// The folder that was current when the program started, ending with a separator
// (empty means the current folder). Settings file, quick shots and ROM image files live
// there.
extern std::string working_folder;
