// Pacing of the machine by cycle budgets: cursor blink, periodic refresh and IRQ.
#pragma once

inline constexpr int kBlinkPeriod = 300000;  // cycles between two cursor toggles
inline constexpr int kSliceCycles = 3200;    // cycles per slice
inline constexpr int kSlicesPerRefresh = 16;  // refresh and IRQ every 51,200 cycles
inline constexpr int kTickMilliseconds = 78;  // the main timer's period

// Executes instructions until at least budget cycles are spent or an undefined opcode
// is met.
void run_cycles(int budget);

// One tick of the 78 ms timer: keyboard simulation bursts, or a present while paused,
// or a budget of 78 ms of emulated time.
void emulation_tick();
