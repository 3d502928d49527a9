// How the machine is configured: its RAM, its firmware, its speed and whether an
// undefined opcode stops it. The program's settings file reads and writes these with the
// program's own settings; the board reads them at every cold start (RAM and firmware)
// and at every tick (speed, stop switch). ROM image files that replace the built-in
// firmware are looked up in the working folder (core/working_folder.h).
#pragma once

inline constexpr int kRam16K = 0;
inline constexpr int kRam32K = 1;
inline constexpr int kRam48K = 2;  // shown in the settings window, never chosen

inline constexpr int kBasic8K = 0;   // 8K BASIC with the monitor
inline constexpr int kBasic14K = 1;  // 14K BASIC

inline constexpr int kDefaultSpeedKhz = 1000;

// Whether a BASIC setting maps firmware into the ROM window. The settings file accepts
// other values, which leave the window empty: a machine with nothing to run.
inline bool basic_setting_maps_firmware(int basic_setting) {
    return basic_setting == kBasic8K || basic_setting == kBasic14K;
}

struct MachineConfig {
    int ram_setting = kRam32K;
    int basic_setting = kBasic14K;  // other values map no firmware at all
    int stop_on_invalid_opcode = 0;
    int speed_khz = kDefaultSpeedKhz;  // processor cycles per millisecond
};

extern MachineConfig machine_config;
