// The keyboard port: the built-in map, the table built from it and key_to_port.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/key_port.h"
#include "core/headless_host.h"
#include "core/io_ports.h"
#include "core/machine.h"
#include "devices/key_table.h"
#include "tests/support/emulation_reset.h"

namespace {

// These three are bits of one modifier value, which therefore runs from 0 to 7; 3 is Shift with
// right Ctrl.
constexpr int kShift = 1;
constexpr int kRightCtrl = 2;
constexpr int kLeftCtrl = 4;
// Windows virtual-key codes, the numbers by which key_to_port and the key table know a key.
constexpr int kVkBack = 0x08;
constexpr int kVkReturn = 0x0D;
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkEscape = 0x1B;
constexpr int kVkSpace = 0x20;
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;
constexpr int kVkF1 = 0x70;
constexpr int kVkOemPlus = 0xBB;
constexpr int kVkOemComma = 0xBC;
constexpr int kVkOemPeriod = 0xBE;
constexpr int kVkOem2 = 0xBF;
constexpr int kVkOem5 = 0xDC;
constexpr int kVkOem102 = 0xE2;

class KeyPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        // The 0x7F that the tests expect in an emptied flag register depends on this fill: the low
        // seven bits are still those of power-on. The fill has to follow reset_emulation so that
        // it has the last word on the registers.
        machine.io.fill(kIoPowerOnValue);  // as after a cold start
        build_key_table();
    }
    // Both helpers look straight into the register array and do not go through the bus.
    static int port_code() { return machine.io[kIoKeyCode]; }
    static int port_flag() { return machine.io[kIoKeyFlag]; }
};

// Comparing whole lists catches a missing, doubled or misplaced key at once. The map must hold 10
// digits, 26 letters and the 14 other keys, 50 records in this order.
TEST(DefaultKeyMapTest, HoldsTheDigitsLettersPunctuationAndControlKeysInOrder) {
    std::vector<int> keys;
    for (const KeyMapRecord& record : DefaultKeyMap) keys.push_back(record.key);
    std::vector<int> expected;
    for (int k = '0'; k <= '9'; ++k) expected.push_back(k);
    for (int k = 'A'; k <= 'Z'; ++k) expected.push_back(k);
    for (int k : {kVkSpace, kVkOemPlus, kVkOemComma, kVkOemPeriod, kVkOem2, kVkOem5, kVkOem102,
                  kVkLeft, kVkUp, kVkRight, kVkDown, kVkEscape, kVkBack, kVkReturn}) {
        expected.push_back(k);
    }
    EXPECT_EQ(keys, expected);
}

TEST(DefaultKeyMapTest, LettersRunInStepWithTheKey) {
    for (const KeyMapRecord& record : DefaultKeyMap) {
        if (record.key < 'A' || record.key > 'Z') continue;
        // For 'C' the offset is 2, so the record must hold 0x43 plain, 0xC3 with right Ctrl and
        // 0x03 with left Ctrl.
        int offset = record.key - 'A';
        SCOPED_TRACE(static_cast<char>(record.key));
        EXPECT_EQ(record.codes[kColumnPlain], 'A' + offset);
        EXPECT_EQ(record.codes[kColumnRightCtrl], 0xC1 + offset);
        EXPECT_EQ(record.codes[kColumnLeftCtrl], 1 + offset);
    }
}

struct KeyCase {
    int key;
    int modifiers;
    int code;  // 0: the port is emptied
};

// GoogleTest finds this printer by the namespace of KeyCase, so it has to stay beside the type;
// otherwise failures show the raw bytes of the case. Switching back to decimal also leaves the
// stream in its usual state.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key 0x" << std::hex << c.key << " modifiers " << std::dec << c.modifiers;
}

// Joining the fixture with the parameter interface gives each case a fresh SetUp, so a key left
// waiting by one case cannot reach the next.
class KeyToPortTest : public KeyPortTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyToPortTest, PutsTheTableCodeIntoThePort) {
    const KeyCase& c = GetParam();
    key_to_port(c.key, c.modifiers);
    if (c.code != 0) {
        EXPECT_EQ(port_code(), c.code);
        // The whole register is compared: a delivered key sets bit 7 and drops the power-on bits,
        // whereas emptying the port keeps them.
        EXPECT_EQ(port_flag(), 0x80);
    } else {
        EXPECT_EQ(port_code(), 0);
        EXPECT_EQ(port_flag(), 0x7F) << "only bit 7 is cleared";
    }
}

// Several rules meet in these cases. Shift with '0' gives 0x20, the same code as the space bar. A
// combination without a code empties the port and does not fall back to the plain key, as with
// Shift and 'A'. Left Ctrl wins even where it has no code, so '5' with left Ctrl and Shift gives
// 0.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyToPortTest,
    ::testing::Values(
        KeyCase{'A', 0, 0x41}, KeyCase{'A', kShift, 0}, KeyCase{'A', kRightCtrl, 0xC1},
        KeyCase{'A', kLeftCtrl, 0x01}, KeyCase{'A', kShift | kRightCtrl, 0},
        KeyCase{'C', kRightCtrl, 0xC3}, KeyCase{'C', kLeftCtrl, 0x03},
        KeyCase{'Z', kRightCtrl, 0xDA}, KeyCase{'Z', kLeftCtrl, 0x1A}, KeyCase{'0', 0, 0x30},
        KeyCase{'0', kShift, 0x20}, KeyCase{'0', kRightCtrl, 0xB0},
        KeyCase{'0', kShift | kRightCtrl, 0xA0}, KeyCase{'0', kLeftCtrl, 0},
        KeyCase{'2', kShift, '"'}, KeyCase{'9', kShift | kRightCtrl, 0xA9},
        KeyCase{'K', kShift, '['}, KeyCase{'K', kShift | kRightCtrl, 0xDB},
        KeyCase{'L', kShift, '\\'}, KeyCase{'O', kShift, '_'}, KeyCase{'P', kShift, '@'},
        KeyCase{'P', kShift | kRightCtrl, 0}, KeyCase{kVkSpace, 0, ' '},
        KeyCase{kVkSpace, kShift, 0}, KeyCase{kVkSpace, kShift | kRightCtrl, 0xC0},
        KeyCase{kVkOemPlus, 0, '='}, KeyCase{kVkOemPlus, kShift, '+'},
        KeyCase{kVkOemComma, kShift, '?'}, KeyCase{kVkOemPeriod, 0, ';'},
        KeyCase{kVkOemPeriod, kShift, '.'}, KeyCase{kVkOem2, 0, ':'}, KeyCase{kVkOem2, kShift, '/'},
        KeyCase{kVkOem5, 0, '*'}, KeyCase{kVkOem5, kShift, '-'}, KeyCase{kVkOem102, 0, '<'},
        KeyCase{kVkOem102, kShift, '>'}, KeyCase{kVkOem102, kShift | kRightCtrl, 0xBC},
        // Only the low 8 bits of the key count.
        KeyCase{0x100 + 'A', 0, 0x41},
        // Keys without codes, Shift and Ctrl among them, empty the port.
        KeyCase{kVkShift, kShift, 0}, KeyCase{kVkControl, kLeftCtrl, 0}, KeyCase{kVkF1, 0, 0},
        // Left Ctrl held with Shift or right Ctrl: left Ctrl wins.
        KeyCase{'A', kLeftCtrl | kShift, 0x01}, KeyCase{'A', kLeftCtrl | kRightCtrl, 0x01},
        KeyCase{'A', kLeftCtrl | kRightCtrl | kShift, 0x01}, KeyCase{'5', kLeftCtrl | kShift, 0}));

TEST_F(KeyPortTest, CursorKeysEscapeBackSpaceAndReturnIgnoreEveryModifier) {
    const std::pair<int, int> keys[] = {{kVkLeft, 0x08},  {kVkUp, 0x0B},   {kVkRight, 0x09},
                                        {kVkDown, 0x0A},  {kVkBack, 0x08}, {kVkEscape, 0x1B},
                                        {kVkReturn, 0x0D}};
    for (auto [key, code] : keys) {
        for (int modifiers = 0; modifiers < 8; ++modifiers) {
            SCOPED_TRACE(testing::Message() << "key " << key << " modifiers " << modifiers);
            // Cleared before each press, so that the 0x80 checked below comes from this press and
            // not from the one before.
            machine.io[kIoKeyFlag] = 0;
            key_to_port(key, modifiers);
            EXPECT_EQ(port_code(), code);
            EXPECT_EQ(port_flag(), 0x80);
        }
    }
}

TEST_F(KeyPortTest, ModifierIndexesOutsideTheTableStayInsideIt) {
    // The last row of the table: a wild index must not read past it.
    key_table.codes.back() = 0x77;
    // Only the low three bits of the index count. 12 becomes 4 and both 255 and -1 become 7, which
    // all select left Ctrl, the last column holding 0x77. 8 and -8 become 0 and 9 becomes 1,
    // columns that are empty for key 0xFF.
    const std::pair<int, int> cases[] = {{8, 0},      {9, 0},     {12, 0x77},
                                         {255, 0x77}, {-1, 0x77}, {-8, 0}};
    for (auto [modifiers, code] : cases) {
        SCOPED_TRACE(modifiers);
        key_to_port(0xFF, modifiers);
        EXPECT_EQ(port_code(), code);
    }
}

TEST_F(KeyPortTest, ShiftAloneWithdrawsAWaitingKey) {
    key_to_port('Q', 0);
    // Makes sure that a key is waiting; without it the checks below could pass on a port that
    // never held one.
    ASSERT_EQ(port_flag(), 0x80);
    key_to_port(kVkShift, kShift);
    EXPECT_EQ(port_code(), 0);
    EXPECT_EQ(port_flag() & 0x80, 0);
}

TEST_F(KeyPortTest, TheTerminalStrobeAcknowledgesTheKey) {
    headless_host_reset();
    // RAM ends at 0x7FFF here, so the two writes below go to the I/O registers and not to memory.
    machine.ram_size = 0x8000;
    machine.watch_address = -1;
    key_to_port('A', 0);
    // The order matters: first the character for the terminal, then the strobe, and it is the
    // strobe that takes the waiting flag from 0x80 to 0.
    bus_write(0x8004, 'A');
    bus_write(0x8005, 0x3C);
    EXPECT_EQ(port_flag(), 0);
}

TEST_F(KeyPortTest, RebuildingTheTableForgetsAnythingElse) {
    // Plants a code for F1, which the map does not list. A key's codes lie side by side, so key *
    // kKeyColumns is its plain column.
    key_table.codes[kVkF1 * kKeyColumns] = 0x55;
    build_key_table();
    key_to_port(kVkF1, 0);
    EXPECT_EQ(port_code(), 0);
    int mapped = 0;
    for (int code : key_table.codes) mapped += code != 0;
    int in_map = 0;
    for (const KeyMapRecord& record : DefaultKeyMap) {
        for (int code : record.codes) in_map += code != 0;
    }
    // Equal counts of non-zero codes show that no two map entries share a slot and that nothing
    // remains from before the rebuild.
    EXPECT_EQ(mapped, in_map);
}

}  // namespace
