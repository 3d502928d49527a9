/*
 * Looks up the machine code of a PC key and places it in the keyboard port. build_key_table must
 * run before the first lookup, since an unfilled table gives 0 for every key.
 */
#include "peripherals/key_map.h"

#include "core/machine.h"

KeyTable key_table;

namespace {

constexpr int kRegKeyCode = 0x06;  // 0x8006: code of the last key
constexpr int kRegKeyFlag = 0x07;  // 0x8007: bit 7 = a key waits
constexpr int kKeyWaiting = 0x80;

int column_of(int modifier_index) {
    // Index 9 becomes 1; 6 is held down to column 4.
    int index = modifier_index & 7;
    return index > kColumnLeftCtrl ? kColumnLeftCtrl : index;
}

}  // namespace

void build_key_table() {
    // Keys that DefaultKeyMap does not list must read as 0, no code.
    key_table.codes.fill(0);
    for (const KeyMapRecord& record : DefaultKeyMap) {
        for (int column = 0; column < kKeyColumns; ++column) {
            key_table.codes[record.key * kKeyColumns + column] = record.codes[column];
        }
    }
}

int key_code(int key, int modifier_index) {
    return key_table.codes[(key & 0xFF) * kKeyColumns + column_of(modifier_index)];
}

void key_to_port(int key, int modifier_index) {
    machine.io[kRegKeyCode] = 0;
    machine.io[kRegKeyFlag] &= static_cast<std::uint8_t>(~kKeyWaiting);
    int code = key_code(key, modifier_index);
    if (code != 0) {
        machine.io[kRegKeyCode] = static_cast<std::uint8_t>(code);
        machine.io[kRegKeyFlag] = kKeyWaiting;
    }
}
