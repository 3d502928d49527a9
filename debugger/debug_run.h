// A debugger run: what the processor does between a go (or a step) and the stop, seen
// instruction by instruction through the run loop's hook. The hook keeps the history
// and the trace, counts cycles and instructions, and stops the run at a breakpoint or
// watchpoint of the list, at the window's own break address (its first entry), when a
// step over, a step out or a run to the cursor is done, or after a number of
// instructions. The run itself is made by whoever runs the machine: the main timer's
// ticks on the desktop, the runner's ticks, a single run_cycles(1) for a step.
#pragma once

#include <cstdint>

#include "board/run_loop.h"
#include "debugger/breakpoints.h"
#include "debugger/history.h"
#include "debugger/trace_file.h"

struct SymbolTable;

// The break types ticked in the window for its break address, consulted when the run
// meets the watched address (machine.watch_address).
struct BreakTypes {
    bool exec = false;
    bool read = false;
    bool write = false;
};

enum class RunKind {
    go,         // until a break
    step,       // one instruction, no break test
    step_over,  // until PC reaches the target with the stack back where it was
    step_out,   // until an RTS or RTI takes the stack above where it was
    to_cursor,  // until PC reaches the target
};

enum class StopCause {
    none,
    first_entry_exec,   // the break address reached, Exec ticked
    first_entry_read,   // the break address read, Read ticked
    first_entry_write,  // the break address written, Write ticked
    breakpoint,         // an entry of the list
    step_done,          // the step, step over, step out or run to the cursor is done
    instruction_limit,
    stop_requested,  // the user's Stop
};

struct StopReport {
    StopCause cause = StopCause::none;
    // Where the PC list starts after the stop: the address reached, or for a read or
    // write the instruction that made it.
    int list_start = 0;
    int breakpoint = 0;       // the entry's number, for StopCause::breakpoint
    int access_address = -1;  // the watched byte read or written, else -1
    int access = 0;           // kWatchMapRead or kWatchMapWrite
};

struct DebugRun {
    BreakpointList breakpoints;
    // The window's break address (machine.watch_address) with its boxes, as in the
    // window's first design: an execution hit outranks a read or write by the same
    // instruction, and the watch state is left as the break found it.
    bool first_entry = false;
    BreakTypes first_entry_types;
    const SymbolTable* symbols = nullptr;  // for the trace's labels
    History history;                       // empty ring: none kept
    TraceFile trace;

    RunKind kind = RunKind::go;
    int target = -1;                     // step over and run to the cursor
    int stack = 0;                       // S when the run began, for step over and step out
    std::int64_t instruction_limit = 0;  // 0: none
    bool running = false;
    std::uint64_t cycles = 0;  // of the run under way, or of the last one
    std::uint64_t instructions = 0;
    StopReport stop;

    // Told when a hit ends the run, from inside the run loop (the hook is already
    // gone by then).
    void (*on_stop)(void* context) = nullptr;
    void* stop_context = nullptr;

    InstructionHook previous;  // given back when the run ends
    bool hooked = false;
};

// Starts a run: counters cleared, the watch map set from the list, the hook installed
// (the one it replaces is kept). target is the address of a step over or a run to the
// cursor.
void begin_debug_run(DebugRun& run, RunKind kind, int target = -1);

// Ends a run that is under way (the user's Stop, or a step done): the hook and the
// watch map go, the cause is recorded with the PC list starting at PC.
void end_debug_run(DebugRun& run, StopCause cause);

// The hook: after every instruction of the run.
bool debug_after_instruction(void* context, int address, int cycles);

// Reads the executed instruction's bytes without side effects.
InstructionBytes executed_instruction(int address);

// Keeps the machine's watch state across what the debugger itself reads or writes while
// a run is under way (its lists read memory through the bus, which may set the watch
// state for the break address), so that the run does not take the debugger's own look
// for the processor's.
class WatchStateKeeper {
  public:
    explicit WatchStateKeeper(bool keep);
    ~WatchStateKeeper();
    WatchStateKeeper(const WatchStateKeeper&) = delete;
    WatchStateKeeper& operator=(const WatchStateKeeper&) = delete;

  private:
    bool keep_;
    int state_;
};
