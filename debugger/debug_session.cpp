#include "debugger/debug_session.h"

#include "board/machine_config.h"
#include "board/run_loop.h"
#include "core/host.h"
#include "core/machine.h"
#include "debugger/debugger_addresses.h"
#include "debugger/hex_field.h"

namespace {

constexpr int kAddressChars = 4;

}  // namespace

void debug_session_open(DebugSession& session) {
    session.saved_pause = is_paused();
    set_pause(1);
    session.run_mode = RunMode::next_step;
    session.step_over_target = -1;
}

void debug_session_close(const DebugSession& session) {
    set_pause(session.saved_pause);
}

PcListing fill_pc_listing(DebugSession& session, int offset) {
    PcListing listing = pc_listing(offset);
    session.step_over_target = listing.step_over_target;
    return listing;
}

ExecPlan exec_command(DebugSession& session, int checked_mode, std::string_view break_text) {
    if (checked_mode >= static_cast<int>(RunMode::go) &&
        checked_mode <= static_cast<int>(RunMode::step_over)) {
        session.run_mode = static_cast<RunMode>(checked_mode);
    }
    // Only the low 16 bits can ever be met by the bus, and they are what the box shows
    // afterwards: "-1" watches ffff rather than an address that never matches.
    debugger_addresses.break_address = read_hex_field(break_text, kAddressChars) & 0xFFFF;
    machine.watch_address = debugger_addresses.break_address;
    machine.watch_state = kWatchNothing;

    ExecPlan plan{fill_pc_listing(session, 0), false};
    switch (session.run_mode) {
        case RunMode::next_step: break;
        case RunMode::step_over:
            if (session.step_over_target >= 0) {
                machine.watch_address = session.step_over_target;
                plan.start_run = true;
            }
            break;
        case RunMode::go: plan.start_run = true; break;
    }
    return plan;
}

void single_step() {
    run_cycles(1);
}

TickOutcome run_tick(const BreakTypes& breaks, int limit) {
    TickOutcome outcome;
    while (outcome.executed < limit) {
        int previous = machine.cpu.pc & 0xFFFF;
        machine.watch_state = kWatchNothing;
        run_cycles(1);
        ++outcome.executed;
        // Reaching the address outranks a read or write of it by the same instruction.
        bool wanted = false;
        int at = previous;
        if ((machine.cpu.pc & 0xFFFF) == machine.watch_address) {
            machine.watch_state = kWatchReached;
            wanted = breaks.exec;
            at = machine.watch_address;
        } else if (machine.watch_state == kWatchRead) {
            wanted = breaks.read;
        } else if (machine.watch_state == kWatchWritten) {
            wanted = breaks.write;
        }
        if (wanted) {
            outcome.broke = true;
            outcome.break_at = at;
            return outcome;
        }
        machine.watch_state = kWatchNothing;
    }
    return outcome;
}
