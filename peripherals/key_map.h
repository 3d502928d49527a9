// The keyboard port: PC key presses (virtual-key code and modifier index) turned into
// machine key codes in 0x8006, with bit 7 of 0x8007 saying that a key waits.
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

// A key press: withdraws any key waiting in the port, then puts the key's code there if
// it has one. Only the low 8 bits of key count. Modifier indexes 5..7 (left Ctrl held
// together with Shift or right Ctrl) read the left Ctrl column: left Ctrl wins. Any
// other index outside 0..4 is taken modulo 8 first, so the lookup never leaves the table.
void key_to_port(int key, int modifier_index);
