// Type-ahead for the one-key port. The machine only runs at timer ticks, 78 ms apart,
// and its port holds a single key: two presses between two ticks would overwrite each
// other, and a quick typist would lose keys that the real machine, polling all the
// time, never loses. A press that would overwrite a key the machine has not yet had a
// tick to read waits here instead and goes into the port at the next tick.
#pragma once

#include <array>

inline constexpr int kKeyQueueSize = 16;

struct KeyQueue {
    struct Press {
        int key;
        int modifier_index;
    };
    std::array<Press, kKeyQueueSize> presses{};
    int first = 0;
    int count = 0;
    // Ticks that ran since a key with a code last went into the port; a key there for a whole tick
    // has had its chance (a program that never acknowledges keys still sees new ones).
    int ticks_since_delivery = 1;
};

extern KeyQueue key_queue;

// A key press from the host (what the main window does for every key it does not keep).
// It goes to the port at once unless a key the machine has not yet had a tick to read is
// there or presses are already waiting; then it waits, if it has a code. An auto-repeated
// press is dropped when presses are waiting, so holding a key never builds a backlog.
void key_press(int key, int modifier_index, bool auto_repeat);

// At every timer tick, before the machine runs: the next waiting press goes into the
// port if the port is free or its key has been there for a tick.
void key_queue_tick();

// Forgets the waiting presses (a cold start empties the port too).
void key_queue_clear();
