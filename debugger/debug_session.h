// The run rules of the debugger window: the pause around its opening, what Exec does in
// each run mode, and the newer commands (go, step over, step out, run to the cursor),
// each of which starts a debugger run (debug_run.h). While the debugger is open the
// machine is paused; a run lets the machine go at its own speed until the run stops.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "debugger/debug_run.h"
#include "debugger/listings.h"
#include "debugger/symbols.h"

enum class RunMode { go = 1, next_step = 2, step_over = 3 };

// The state of one opening of the debugger; the window owns it.
struct DebugSession {
    int saved_pause = 0;  // the machine's pause when the debugger opened
    RunMode run_mode = RunMode::next_step;
    int step_over_target = -1;  // from the last fill of the PC list
    SymbolTable symbols;
    DebugRun run;
};

// Opening: the pause found is remembered, the machine paused and the run mode reset;
// the history ring is made and the window's break address becomes the run's first
// entry. Called before the window counts as open, so that the pause takes effect.
void debug_session_open(DebugSession& session);

// Closing: a run under way ends, a trace is closed, and the pause found at opening
// comes back. Called once the window no longer counts as open.
void debug_session_close(DebugSession& session);

// The symbols: the map files in order (the first has the first say on labels), then
// the firmware's own maps. Each file that cannot be read adds "FILE: why" to problems.
void load_session_symbols(DebugSession& session, const std::vector<std::string>& map_files,
                          std::vector<std::string>& problems);

// The PC list from PC + offset, remembering its step-over target in the session.
PcListing fill_pc_listing(DebugSession& session, int offset);

// The break box read as Exec reads it (its first four characters, or a label): it
// becomes the break address and the watched address, the watch state is cleared.
void take_break_address(DebugSession& session, std::string_view break_text);

struct ExecPlan {
    PcListing listing;  // the PC list, filled before anything runs
    bool start_run;     // true: start a run (begin_exec_run); false: execute one instruction
};

// The Exec button. checked_mode is the run mode whose button is checked, or 0 when none
// is (the mode then stays). A step over with a target watches the target instead of the
// break address.
ExecPlan exec_command(DebugSession& session, int checked_mode, std::string_view break_text);

// The run an Exec plan starts: go, or a step over to the session's target (which stops
// there whatever the Exec box says).
void begin_exec_run(DebugSession& session);

// Next step: one instruction, with no break test; kept in the history and the trace.
void single_step(DebugSession& session);

// Step over the instruction at PC: a run to the instruction after it when it calls a
// routine (its mnemonic holds "SR"), else one step. True when a run was started.
bool step_over_command(DebugSession& session);

// Until the routine PC is in returns to its caller.
void step_out_command(DebugSession& session);

// Until PC reaches address.
void run_to_command(DebugSession& session, int address);

// Until a break.
void go_command(DebugSession& session);
