/*
 * Holds waiting key presses in a fixed ring, oldest at first, so that adding and taking move no
 * entries.
 */
#include "devices/key_queue.h"

KeyQueue key_queue;

bool key_queue_push(KeyPress press) {
    if (key_queue.count == kKeyQueueSize) return false;
    // Wraps at the end: with first 14 and count 3 the press goes into slot 1.
    int slot = (key_queue.first + key_queue.count) % kKeyQueueSize;
    key_queue.presses[slot] = press;
    ++key_queue.count;
    return true;
}

bool key_queue_pop(KeyPress& press) {
    if (key_queue.count == 0) return false;
    press = key_queue.presses[key_queue.first];
    key_queue.first = (key_queue.first + 1) % kKeyQueueSize;
    --key_queue.count;
    return true;
}

void key_queue_clear() {
    key_queue.first = 0;
    key_queue.count = 0;
    key_queue.ticks_since_delivery = 1;
}
