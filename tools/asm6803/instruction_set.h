// Which opcode a mnemonic selects in each addressing mode, derived from the shared
// opcode table, plus the usual alternative names of a few instructions.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/opcodes.h"

inline constexpr int kAddressModeCount = static_cast<int>(AddressMode::extended) + 1;

struct MnemonicForms {
    std::string_view name;  // upper case, as the opcode table spells it
    std::array<std::int16_t, kAddressModeCount> opcode;  // by AddressMode; -1 when absent

    bool has(AddressMode mode) const { return opcode[static_cast<int>(mode)] >= 0; }
    int opcode_for(AddressMode mode) const { return opcode[static_cast<int>(mode)]; }
};

// The forms of an upper-case mnemonic or alias, or nullptr when it names no instruction.
const MnemonicForms* find_mnemonic(std::string_view upper_name);

// "immediate", "direct", ... for messages.
const char* address_mode_name(AddressMode mode);
