/*
 * Turns the debugger window's commands into runs of the machine, with one DebugSession as their
 * shared state. Opening pauses the machine and closing puts the earlier pause back. Exec works in
 * two steps: exec_command fills the PC list and says whether a run is needed, then begin_exec_run
 * picks the kind of run from the mode and target left in the session. The other commands begin
 * their run directly.
 */
#include "debugger/debug_session.h"

#include "core/host.h"
#include "core/machine.h"
#include "debugger/debugger_addresses.h"

namespace {

constexpr int kAddressChars = 4;

}  // namespace

void debug_session_open(DebugSession& session) {
    // Read before set_pause(1), or closing would put back the debugger's own pause.
    session.saved_pause = is_paused();
    set_pause(1);
    session.run_mode = RunMode::next_step;
    session.step_over_target = -1;
    session.run.first_entry = true;
    // Points into the session itself, so the session has to stay where it is in memory while the
    // run uses it.
    session.run.symbols = &session.symbols;
    history_reset(session.run.history);
}

void debug_session_close(DebugSession& session) {
    // The run ends before its trace is closed, since the hook that feeds the trace stays installed
    // until then.
    end_debug_run(session.run, StopCause::stop_requested);
    trace_close(session.run.trace);
    set_pause(session.saved_pause);
}

void load_session_symbols(DebugSession& session, const std::vector<std::string>& map_files,
                          std::vector<std::string>& problems) {
    // Emptied in place, so a reload drops the old labels while run.symbols still points at the
    // table.
    session.symbols = SymbolTable{};
    for (const std::string& file : map_files) {
        std::string error;
        if (!add_symbol_file(session.symbols, file, error)) problems.push_back(file + ": " + error);
    }
    add_firmware_symbols(session.symbols);
}

PcListing fill_pc_listing(DebugSession& session, int offset) {
    PcListing listing = pc_listing(offset, &session.symbols);
    // With a nonzero offset this target belongs to the first listed instruction, not the one at
    // PC, so exec_command and step_over_command fill again with offset 0 before they use it.
    session.step_over_target = listing.step_over_target;
    return listing;
}

void take_break_address(DebugSession& session, std::string_view break_text) {
    // Only the low 16 bits can ever be met by the bus, and they are what the box shows
    // afterwards: "-1" watches ffff rather than an address that never matches.
    debugger_addresses.break_address =
        read_address_box(break_text, session.symbols, kAddressChars) & 0xFFFF;
    machine.watch_address = debugger_addresses.break_address;
    machine.watch_state = kWatchNothing;
}

ExecPlan exec_command(DebugSession& session, int checked_mode, std::string_view break_text) {
    if (checked_mode >= static_cast<int>(RunMode::go) &&
        checked_mode <= static_cast<int>(RunMode::step_over)) {
        session.run_mode = static_cast<RunMode>(checked_mode);
    }
    take_break_address(session, break_text);

    ExecPlan plan{fill_pc_listing(session, 0), false};
    switch (session.run_mode) {
        case RunMode::next_step: break;
        case RunMode::step_over:
            // Address 0 is a valid target, as after a two-byte call at fffe; only -1 means there
            // is none.
            if (session.step_over_target >= 0) {
                machine.watch_address = session.step_over_target;
                plan.start_run = true;
            }
            break;
        case RunMode::go: plan.start_run = true; break;
    }
    return plan;
}

void begin_exec_run(DebugSession& session) {
    if (session.run_mode == RunMode::step_over && session.step_over_target >= 0) {
        begin_debug_run(session.run, RunKind::step_over, session.step_over_target);
    } else {
        begin_debug_run(session.run, RunKind::go);
    }
}

void single_step(DebugSession& session) {
    begin_debug_run(session.run, RunKind::step);
    run_cycles(1);
    end_debug_run(session.run, StopCause::step_done);
}

bool step_over_command(DebugSession& session) {
    fill_pc_listing(session, 0);
    if (session.step_over_target < 0) {
        single_step(session);
        return false;
    }
    begin_debug_run(session.run, RunKind::step_over, session.step_over_target);
    return true;
}

void step_out_command(DebugSession& session) {
    begin_debug_run(session.run, RunKind::step_out);
}

void run_to_command(DebugSession& session, int address) {
    begin_debug_run(session.run, RunKind::to_cursor, address);
}

void go_command(DebugSession& session) {
    begin_debug_run(session.run, RunKind::go);
}
