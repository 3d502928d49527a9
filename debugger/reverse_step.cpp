/*
 * Moves the machine backwards by means of its recorded history. step_back leaves it all to the
 * history; run_back has the history replayed with BreakSearch::stops as the test, goes to just
 * before the last stop found and runs that instruction again. The global watch_state carries what
 * a step touched, so it is cleared around each use.
 */
#include "debugger/reverse_step.h"

#include "board/machine_history.h"
#include "board/run_loop.h"
#include "core/machine.h"

namespace {

// The break tests of a run, after every replayed step.
struct BreakSearch {
    BreakTypes breaks;
    const BreakpointList* list;

    // Without a list there are no breakpoints, and only the watch address can stop the search.
    bool at_execution_breakpoint(int pc) const {
        if (list == nullptr) return false;
        for (const Breakpoint& entry : list->entries) {
            if (entry.enabled && entry.kind == BreakKind::execute && pc >= entry.first &&
                pc <= entry.last && condition_holds(entry.condition)) {
                return true;
            }
        }
        return false;
    }

    static bool stops(void* context, std::uint64_t) {
        const BreakSearch& search = *static_cast<BreakSearch*>(context);
        const int pc = machine.cpu.pc & 0xFFFF;
        bool wanted = false;
        // Reaching the watch address is tested first: with exec off, a read or write by the same
        // step is then not considered.
        if (pc == machine.watch_address) {
            wanted = search.breaks.exec;
        } else if (machine.watch_state == kWatchRead) {
            wanted = search.breaks.read;
        } else if (machine.watch_state == kWatchWritten) {
            wanted = search.breaks.write;
        }
        // Cleared after each step, or one access would count for all the later ones.
        machine.watch_state = kWatchNothing;
        return wanted || search.at_execution_breakpoint(pc);
    }
};

}  // namespace

bool step_back() {
    return history_step_back();
}

ReverseOutcome run_back(const BreakTypes& breaks, const BreakpointList* list) {
    ReverseOutcome outcome;
    // The search overwrites watch_state, so it is saved and put back in case nothing is found.
    const int watch_state = machine.watch_state;
    machine.watch_state = kWatchNothing;
    BreakSearch search{breaks, list};
    std::uint64_t found = 0;
    bool any = history_find_last_stop(&BreakSearch::stops, &search, found);
    machine.watch_state = watch_state;
    // With a stop after step 12 the replay ends at 11, and run_cycles below runs the twelfth.
    if (!any || !history_replay_to(found - 1)) return outcome;

    // The stopping instruction runs again as the run did, so that the machine is as a
    // break leaves it, before anything that reached it afterwards.
    const int address = machine.cpu.pc & 0xFFFF;
    machine.watch_state = kWatchNothing;
    run_cycles(1);
    outcome.moved = true;
    outcome.break_at = address;
    if ((machine.cpu.pc & 0xFFFF) == machine.watch_address) {
        machine.watch_state = kWatchReached;
        outcome.break_at = machine.watch_address;
    }
    return outcome;
}
