/*
 * Turns the opcode table around, from opcode to instruction into mnemonic to opcodes, and answers
 * lookups from the result. build_index() runs once, on the first find_mnemonic(), and the aliases
 * are added after the real names because they copy finished entries.
 */
#include "tools/asm6803/instruction_set.h"

#include <unordered_map>

namespace {

struct Alias {
    std::string_view alias;
    std::string_view name;
};

// Logical left shifts are the arithmetic ones; BHS and BLO read better after unsigned
// comparisons.
constexpr Alias kAliases[] = {
    {"LSL", "ASL"},   {"LSLA", "ASLA"}, {"LSLB", "ASLB"},
    {"LSLD", "ASLD"}, {"BHS", "BCC"},   {"BLO", "BCS"},
};

using MnemonicIndex = std::unordered_map<std::string_view, MnemonicForms>;

// The keys are views of the names in kOpcodeTable and kAliases, not copies, so those names must
// live as long as the index.
MnemonicIndex build_index() {
    MnemonicIndex index;
    for (int op = 0; op < 256; ++op) {
        const OpcodeInfo& info = kOpcodeTable[op];
        if (info.mode == AddressMode::undefined) continue;
        auto [it, inserted] = index.try_emplace(info.mnemonic);
        if (inserted) {
            it->second.name = info.mnemonic;
            // A new entry starts with -1 in every mode, because 0 would read as opcode 0. If two
            // opcodes shared a mnemonic and a mode, the higher one would stay.
            it->second.opcode.fill(-1);
        }
        it->second.opcode[static_cast<int>(info.mode)] = static_cast<std::int16_t>(op);
    }
    for (const Alias& alias : kAliases) {
        // The copy keeps the real name, so a message about BHS speaks of BCC. at() throws if the
        // table lacks the name, so an alias must point to a listed mnemonic.
        MnemonicForms forms = index.at(alias.name);
        index.emplace(alias.alias, forms);
    }
    return index;
}

}  // namespace

// The index does not change once built, so the returned pointer stays good for the rest of the
// run. The lookup is exact: lower-case text finds nothing.
const MnemonicForms* find_mnemonic(std::string_view upper_name) {
    static const MnemonicIndex index = build_index();
    auto it = index.find(upper_name);
    return it == index.end() ? nullptr : &it->second;
}

const char* address_mode_name(AddressMode mode) {
    switch (mode) {
        case AddressMode::inherent: return "inherent";
        case AddressMode::relative: return "relative";
        case AddressMode::immediate8:
        case AddressMode::immediate16: return "immediate";
        case AddressMode::direct: return "direct";
        case AddressMode::indexed: return "indexed";
        case AddressMode::extended: return "extended";
        case AddressMode::undefined: break;
    }
    return "undefined";
}
