// Type-ahead: presses faster than the machine's ticks wait for the port instead of
// overwriting each other.
#include "devices/key_queue.h"

#include <gtest/gtest.h>

#include <string>

#include "board/key_port.h"
#include "core/io_ports.h"
#include "core/machine.h"
#include "devices/key_table.h"
#include "tests/support/emulation_reset.h"

namespace {

constexpr int kShift = 1;
constexpr int kVkShift = 0x10;

class KeyQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        build_key_table();
    }
    // What the firmware does when it takes the key: read 0x8006, clear 0x8007.
    static int machine_reads() {
        if ((machine.io[kIoKeyFlag] & kKeyWaiting) == 0) return 0;
        machine.io[kIoKeyFlag] = 0;
        return machine.io[kIoKeyCode];
    }
    static void press(int key, int modifiers = 0, bool repeat = false) {
        key_press(key, modifiers, repeat);
    }
};

TEST_F(KeyQueueTest, PressesBetweenTwoTicksAllReachTheMachine) {
    for (char c : std::string("HELLO")) press(c);
    std::string read;
    for (int tick = 0; tick < 8; ++tick) {
        key_queue_tick();
        if (int code = machine_reads()) read += static_cast<char>(code);
    }
    EXPECT_EQ(read, "HELLO");
    EXPECT_EQ(key_queue.count, 0);
}

TEST_F(KeyQueueTest, AFreePortTakesThePressAtOnce) {
    press('A');
    EXPECT_EQ(machine_reads(), 'A');
    press('B');
    EXPECT_EQ(machine.io[kIoKeyCode], 'B');
    EXPECT_EQ(key_queue.count, 0);
}

TEST_F(KeyQueueTest, AKeyNeverAcknowledgedIsReplacedAfterATick) {
    // A program that reads 0x8006 without clearing 0x8007 still sees the next key.
    press('A');
    press('B');
    key_queue_tick();  // A has not had its tick yet
    EXPECT_EQ(machine.io[kIoKeyCode], 'A');
    key_queue_tick();  // the machine ran a whole tick with A in the port
    EXPECT_EQ(machine.io[kIoKeyCode], 'B');
    EXPECT_EQ(machine.io[kIoKeyFlag], kKeyWaiting);
}

TEST_F(KeyQueueTest, ShiftDoesNotWithdrawAKeyNotYetRead) {
    press('A');
    press(kVkShift, kShift);  // Shift's own press, before the shifted key
    press('1', kShift);       // '!'
    EXPECT_EQ(machine.io[kIoKeyCode], 'A');
    EXPECT_EQ(machine_reads(), 'A');
    key_queue_tick();
    EXPECT_EQ(machine_reads(), '!');
}

TEST_F(KeyQueueTest, ShiftOnAFreePortEmptiesItAsAKeyPressDoes) {
    press('A');
    key_queue_tick();
    press(kVkShift, kShift);  // A has had its tick: the port is the key's again
    EXPECT_EQ(machine.io[kIoKeyCode], 0);
    EXPECT_EQ(machine.io[kIoKeyFlag] & kKeyWaiting, 0);
}

TEST_F(KeyQueueTest, AutoRepeatNeverBuildsABacklog) {
    press('A');
    press('A', 0, true);  // the port still holds the first A
    EXPECT_EQ(key_queue.count, 0);
    key_queue_tick();
    press('A', 0, true);  // a tick later the repeat replaces it
    EXPECT_EQ(key_queue.count, 0);
    EXPECT_EQ(key_queue.ticks_since_delivery, 0);
}

TEST_F(KeyQueueTest, TheQueueIsBounded) {
    for (int i = 0; i < 40; ++i) press('A' + i % 26);
    EXPECT_EQ(key_queue.count, kKeyQueueSize);
    key_queue_clear();
    EXPECT_EQ(key_queue.count, 0);
}

}  // namespace
