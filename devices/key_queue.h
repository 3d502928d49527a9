// Type-ahead for the one-key port. The machine only runs at timer ticks, 78 ms apart,
// and its port holds a single key: two presses between two ticks would overwrite each
// other, and a quick typist would lose keys that the real machine, polling all the
// time, never loses. A press that would overwrite a key the machine has not yet had a
// tick to read waits here instead and goes into the port at the next tick (the board's
// key_press and key_queue_tick decide when).
#pragma once

#include <array>

inline constexpr int kKeyQueueSize = 16;

struct KeyPress {
    int key;
    int modifier_index;
};

struct KeyQueue {
    std::array<KeyPress, kKeyQueueSize> presses{};
    int first = 0;
    int count = 0;
    // Ticks that ran since a key with a code last went into the port, counted up to 1; a key
    // there for a whole tick has had its chance (a program that never acknowledges keys still
    // sees new ones).
    int ticks_since_delivery = 1;
};

extern KeyQueue key_queue;

// Adds a press at the end; false (and nothing kept) when the queue is full.
bool key_queue_push(KeyPress press);

// Takes the oldest press out into press; false when none waits.
bool key_queue_pop(KeyPress& press);

// Forgets the waiting presses (a cold start empties the port too).
void key_queue_clear();
