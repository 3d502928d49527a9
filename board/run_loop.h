// The one place where the processor runs. Every way of running the machine (the
// timer's tick, the keyboard simulation's wait for the key loop, the debugger's runs
// and steps, the runner) goes through run_instructions, which paces the machine by
// its cycle counts: the cursor blinks every kBlinkPeriod cycles and, every
// kSlicesPerRefresh slices of kSliceCycles, the frame is presented, the status bar
// refreshed and the IRQ raised.
#pragma once

#include <cstdint>

inline constexpr int kBlinkPeriod = 300000;   // cycles between two cursor toggles
inline constexpr int kSliceCycles = 3200;     // cycles per slice
inline constexpr int kSlicesPerRefresh = 16;  // refresh and IRQ every 51,200 cycles
inline constexpr int kTickMilliseconds = 78;  // the main timer's period
inline constexpr int kBurstsPerTick = 10;     // keyboard simulation bursts in one tick

// Called after every instruction of a run while installed, with the address the
// instruction started at and its cycles; the processor's registers are in machine.cpu.
// Returning false ends the run there. While none is installed the loop pays nothing
// for the possibility. Runs with a hook also note the accesses that the watch map asks
// for while it is on (core/watch_map.h), for the hook to read.
struct InstructionHook {
    bool (*after_instruction)(void* context, int address, int cycles) = nullptr;
    void* context = nullptr;
};

// Installs hook for every later run; an empty hook removes it. There is one hook at a
// time: what installs one for a while gets the one it replaces back and puts it back.
InstructionHook set_instruction_hook(const InstructionHook& hook);

enum class RunStop {
    budget_spent,    // at least the budget's cycles ran
    invalid_opcode,  // an undefined opcode: only PC moved past it
    stop_address,    // the processor is about to execute the stop address
    hook,            // the instruction hook asked to stop
};

struct RunRequest {
    std::int64_t budget = 0;  // the run ends once at least this many cycles are spent
    bool paced = true;        // cursor blink, refresh and IRQ (the keyboard simulation's
                              // waits for the key loop run unpaced)
    int stop_address = -1;    // checked before every instruction; -1: none
};

struct RunReport {
    RunStop stop = RunStop::budget_spent;
    std::int64_t cycles = 0;
    std::int64_t instructions = 0;
};

// Executes instructions as the request says; the machine's totals count them.
RunReport run_instructions(const RunRequest& request);

// Executes instructions until at least budget cycles are spent or an undefined opcode
// is met; with the stop switch on, an undefined opcode pauses the machine and warns.
void run_cycles(int budget);

// One tick of the 78 ms timer: keyboard simulation bursts, or a present while paused,
// or a budget of 78 ms of emulated time at the configured speed.
void emulation_tick();

// Called by the tick while the keyboard simulation runs: types up to burst_limit
// characters (a carriage return always ends the burst), running the processor to the
// firmware's key-wait loop before each and putting the character into the port there;
// then presents the frame. The burst's wait is bounded by kSimulationWaitCycles in all:
// past it the typing is abandoned and the machine runs normally again. An instruction
// hook that ends the run ends the burst there, the key not yet typed kept for the next
// one; the result is then false (and the tick runs no more).
bool simulation_burst();
