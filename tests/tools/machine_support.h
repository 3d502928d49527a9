// Puts an assembled image into the RAM of a fresh emulated machine.
#pragma once

#include "core/headless_host.h"
#include "core/machine.h"
#include "tests/support/emulation_reset.h"
#include "tools/asm6803/assembler.h"

// 32K of RAM, no ROM, the watch off; every assembled byte copied to its address.
inline void load_into_fresh_machine(const Assembly& assembly) {
    reset_emulation();
    machine.ram_size = 0x8000;
    machine.rom_map = 1;
    machine.watch_address = -1;
    for (int a = 0; a < kAddressSpace; ++a) {
        if (assembly.image.assembled(a)) machine.memory[a] = assembly.image.at(a);
    }
}
