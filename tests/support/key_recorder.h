// A stand-in for the firmware's key routine, for the tests of typing: at the fixed
// key-read and key-wait addresses, a loop that waits for the key flag, takes the key
// and stores it through X, one after the other. The caller points X at its buffer and
// starts the processor at a jump to KEY_WAIT.
#pragma once

#include <initializer_list>

#include "board/rom_images.h"
#include "core/machine.h"

inline void install_key_recording_routine() {
    std::initializer_list<int> routine = {
        0xB6, 0x80, 0x06,  // C9C8 KEY_READ   LDAA $8006
        0x20, 0x05,        // C9CB            BRA KEY_TAKEN
        0x7D, 0x80, 0x07,  // C9CD KEY_WAIT   TST $8007
        0x2A, 0xFB,        // C9D0            BPL KEY_WAIT
        0x7F, 0x80, 0x07,  // C9D2 KEY_TAKEN  CLR $8007
        0xA7, 0x00,        // C9D5            STAA 0,X
        0x08,              // C9D7            INX
        0x20, 0xF3,        // C9D8            BRA KEY_WAIT
    };
    int address = key_read_address();
    for (int b : routine)
        machine.rom_window[address++ - kRomWindowBase] = static_cast<std::uint8_t>(b);
}
