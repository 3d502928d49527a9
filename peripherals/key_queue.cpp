#include "peripherals/key_queue.h"

#include "core/machine.h"
#include "peripherals/key_map.h"

KeyQueue key_queue;

namespace {

constexpr int kRegKeyFlag = 0x07;  // 0x8007: bit 7 = a key waits
constexpr int kKeyWaiting = 0x80;

bool port_can_take_a_key() {
    return (machine.io[kRegKeyFlag] & kKeyWaiting) == 0 || key_queue.ticks_since_delivery > 0;
}

void deliver(int key, int modifier_index) {
    key_to_port(key, modifier_index);
    if (key_code(key, modifier_index) != 0) key_queue.ticks_since_delivery = 0;
}

}  // namespace

void key_press(int key, int modifier_index, bool auto_repeat) {
    if (key_queue.count == 0 && port_can_take_a_key()) {
        deliver(key, modifier_index);
        return;
    }
    // Keys without a code (Shift, Ctrl on their own) would only withdraw the waiting
    // key; full queues and auto-repeats drop the press.
    if (key_code(key, modifier_index) == 0 || auto_repeat) return;
    if (key_queue.count == kKeyQueueSize) return;
    int slot = (key_queue.first + key_queue.count) % kKeyQueueSize;
    key_queue.presses[slot] = {key, modifier_index};
    ++key_queue.count;
}

void key_queue_tick() {
    if (key_queue.count > 0 && port_can_take_a_key()) {
        const KeyQueue::Press& press = key_queue.presses[key_queue.first];
        deliver(press.key, press.modifier_index);
        key_queue.first = (key_queue.first + 1) % kKeyQueueSize;
        --key_queue.count;
    }
    ++key_queue.ticks_since_delivery;
}

void key_queue_clear() {
    key_queue.first = 0;
    key_queue.count = 0;
    key_queue.ticks_since_delivery = 1;
}
