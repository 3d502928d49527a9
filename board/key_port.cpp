#include "board/key_port.h"

#include "core/io_ports.h"
#include "core/machine.h"
#include "devices/key_queue.h"
#include "devices/key_table.h"

void put_key_in_port(int code) {
    machine.io[kIoKeyCode] = static_cast<std::uint8_t>(code);
    machine.io[kIoKeyFlag] = kKeyWaiting;
}

void withdraw_key_from_port() {
    machine.io[kIoKeyCode] = 0;
    machine.io[kIoKeyFlag] &= static_cast<std::uint8_t>(~kKeyWaiting);
}

bool key_waiting_in_port() {
    return (machine.io[kIoKeyFlag] & kKeyWaiting) != 0;
}

void key_to_port(int key, int modifier_index) {
    withdraw_key_from_port();
    if (int code = key_code(key, modifier_index); code != 0) put_key_in_port(code);
}

namespace {

bool port_can_take_a_key() {
    return !key_waiting_in_port() || key_queue.ticks_since_delivery > 0;
}

void deliver(const KeyPress& press) {
    key_to_port(press.key, press.modifier_index);
    if (key_code(press.key, press.modifier_index) != 0) key_queue.ticks_since_delivery = 0;
}

}  // namespace

void key_press(int key, int modifier_index, bool auto_repeat) {
    if (key_queue.count == 0 && port_can_take_a_key()) {
        deliver({key, modifier_index});
        return;
    }
    // Keys without a code (Shift, Ctrl on their own) would only withdraw the waiting
    // key; full queues and auto-repeats drop the press.
    if (key_code(key, modifier_index) == 0 || auto_repeat) return;
    key_queue_push({key, modifier_index});
}

void key_queue_tick() {
    KeyPress press;
    if (key_queue.count > 0 && port_can_take_a_key() && key_queue_pop(press)) deliver(press);
    // One tick is all the port asks about; counting on would change the queue's record at
    // every tick, and the machine's history would log it even while the machine waits.
    if (key_queue.ticks_since_delivery < 1) ++key_queue.ticks_since_delivery;
}
