// Reading memory for the debugger's own bookkeeping, without the side effects of a bus
// read: no watch is set, no I/O device acts (the register file's byte is taken as it
// is). What the processor executed and what a condition looks at are read this way.
#pragma once

#include "core/machine.h"

inline int peek_byte(int address) {
    address &= 0xFFFF;
    if (address < machine.ram_size) return machine.memory[static_cast<std::size_t>(address)];
    if (address >= kRomWindowBase) {
        return machine.rom_window[static_cast<std::size_t>(address - kRomWindowBase)];
    }
    if ((address & kIoAddressMask) == kIoBase) {
        return machine.io[static_cast<std::size_t>(address & kIoRegisterMask)];
    }
    return 0;
}
