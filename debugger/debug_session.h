// The run rules of the debugger: what Exec does in each run mode, and one tick of a run
// with its execution, read and write breaks. While the debugger is open the machine is
// paused and these are the only way the processor advances (apart from a keyboard
// simulation under way).
#pragma once

#include <string_view>

#include "debugger/listings.h"

enum class RunMode { go = 1, next_step = 2, step_over = 3 };

inline constexpr int kRunTickMilliseconds = 100;
inline constexpr int kRunTickInstructions = 5000;

// The state of one opening of the debugger; the window owns it.
struct DebugSession {
    int saved_pause = 0;  // the machine's pause when the debugger opened
    RunMode run_mode = RunMode::next_step;
    int step_over_target = -1;  // from the last fill of the PC list
};

// The break types ticked in the window, consulted when the run meets the watched
// address.
struct BreakTypes {
    bool exec = false;
    bool read = false;
    bool write = false;
};

// Opening: the pause found is remembered, the machine paused and the run mode reset.
// Called before the window counts as open, so that the pause takes effect.
void debug_session_open(DebugSession& session);

// Closing: the pause found at opening comes back. Called once the window no longer
// counts as open.
void debug_session_close(const DebugSession& session);

// The PC list from PC + offset, remembering its step-over target in the session.
PcListing fill_pc_listing(DebugSession& session, int offset);

struct ExecPlan {
    PcListing listing;  // the PC list, filled before anything runs
    bool start_run;     // true: start the run timer; false: execute one instruction
};

// The Exec button. checked_mode is the run mode whose button is checked, or 0 when none
// is (the mode then stays). The break address is read from the first four characters
// of break_text and becomes the watched address; a step over with a target watches
// the target instead.
ExecPlan exec_command(DebugSession& session, int checked_mode, std::string_view break_text);

// Next step: one instruction, with no break test.
void single_step();

struct TickOutcome {
    bool broke = false;
    int break_at = 0;  // where the PC list starts after a break
    int executed = 0;  // instructions run in this tick
};

// One tick of the run timer: up to limit instructions, each followed by the break
// tests.
TickOutcome run_tick(const BreakTypes& breaks, int limit = kRunTickInstructions);
