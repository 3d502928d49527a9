/*
 * Spreads the built-in key map into a flat table for direct lookup; build_key_table must run
 * before key_code finds any code.
 */
#include "devices/key_table.h"

KeyTable key_table;

namespace {

// Left Ctrl overrides the other modifiers: index 5, Shift with left Ctrl, becomes column 4.
int column_of(int modifier_index) {
    int index = modifier_index & 7;
    return index > kColumnLeftCtrl ? kColumnLeftCtrl : index;
}

}  // namespace

void build_key_table() {
    // Keys without a record must give 0.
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
