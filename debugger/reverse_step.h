// The debugger's reverse steps: the machine taken back to an earlier moment through its
// history (board/machine_history.h), which restores the nearest earlier state and runs
// forward again with the inputs it logged. The history must be kept (the desktop program
// keeps it from start-up); without it nothing moves.
//
// The past before a change made by hand that the history cannot replay (a memory patch,
// a binary file loaded, a reset or cold start) cannot be reached: a step back stops
// there, as a run back does.
#pragma once

#include "debugger/debug_session.h"

// Step back: the machine as it was before its last instruction (or undefined opcode).
// False, with the machine as it was, when the history does not reach back or its
// replay does not give the present back.
bool step_back();

struct ReverseOutcome {
    bool moved = false;  // a break was found and the machine is there
    int break_at = 0;    // where the PC list starts, as after a break of run_tick
};

// Run back to the previous breakpoint: the machine as it was just after the last
// instruction before the present one after which a run with these breaks would have
// stopped (the watched address reached with an execution break, or read or written with
// a read or write break; or, with a list, PC at one of its enabled execution
// breakpoints whose condition holds), exactly as a break leaves it there. Nothing moves
// when no such instruction is in the history. The list's watchpoints and hit counts are
// not searched for: what a watchpoint saw is not kept in the history.
ReverseOutcome run_back(const BreakTypes& breaks, const BreakpointList* list = nullptr);
