// The key table: which machine key code each PC key (virtual-key code) gives under each
// combination of modifiers. The board puts the codes into the keyboard port.
#pragma once

#include <array>

// Columns of the table, chosen by the modifier index the host computes from the keys
// held down: Shift adds 1, right Ctrl 2, left Ctrl 4.
inline constexpr int kKeyColumns = 5;
inline constexpr int kColumnPlain = 0;
inline constexpr int kColumnShift = 1;
inline constexpr int kColumnRightCtrl = 2;
inline constexpr int kColumnShiftRightCtrl = 3;
inline constexpr int kColumnLeftCtrl = 4;

// One key of the built-in map: its virtual-key code (Windows numbering, which the host
// translates its keys into) and the machine codes of the five columns; 0 = no code.
struct KeyMapRecord {
    int key;
    std::array<int, kKeyColumns> codes;
};

inline constexpr int kDefaultKeyMapSize = 50;
extern const std::array<KeyMapRecord, kDefaultKeyMapSize> DefaultKeyMap;

// 256 virtual keys x 5 columns; entry = key * 5 + column.
struct KeyTable {
    std::array<int, 256 * kKeyColumns> codes{};
};

extern KeyTable key_table;

// Rebuilds key_table from DefaultKeyMap (every cold start).
void build_key_table();

// The machine code of a key with a modifier index (as key_to_port looks it up); 0 when
// the key gives nothing.
int key_code(int key, int modifier_index);
