// Starting the machine: the ROM window composed from the firmware setting, the
// processor reset, the cold start from the configuration, and power-on, which brings
// every state record of the emulation to what it holds when the program starts.
#pragma once

#include <cstdint>
#include <span>

#include "core/machine.h"

// What the ROM window holds under rom_map (kRomMap8K, kRomMap14K, anything else: no
// ROM), from the ROM images in force, written into window.
void compose_rom_window(int rom_map, std::span<std::uint8_t, kRomWindowSize> window);

// Fills the ROM window from machine.rom_map and the ROM images in force (the built-in
// ones, or the image files of the working folder that replace them).
void map_rom_window();

// Processor reset: cursor blink restarted, terminal reset, CC = 0xD0, PC from 0xFFFE.
void machine_reset();

// Power-on restart from the configuration: ROM and RAM chosen, key table rebuilt, memory
// cleared, I/O registers 0xFF, the remembered tape reopened, processor reset.
void machine_cold_start();

// Every record of board/state_records.h back to its value at program start, the devices
// wired to the bus and no history kept. The configuration and the host are left alone.
void power_on();
