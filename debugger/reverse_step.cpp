#include "debugger/reverse_step.h"

#include "board/machine_history.h"
#include "board/run_loop.h"
#include "core/machine.h"

namespace {

// The break tests of run_tick, after every replayed step.
struct BreakSearch {
    BreakTypes breaks;

    static bool stops(void* context, std::uint64_t) {
        const BreakTypes& breaks = static_cast<BreakSearch*>(context)->breaks;
        bool wanted = false;
        if ((machine.cpu.pc & 0xFFFF) == machine.watch_address) {
            wanted = breaks.exec;
        } else if (machine.watch_state == kWatchRead) {
            wanted = breaks.read;
        } else if (machine.watch_state == kWatchWritten) {
            wanted = breaks.write;
        }
        machine.watch_state = kWatchNothing;
        return wanted;
    }
};

}  // namespace

bool step_back() {
    return history_step_back();
}

ReverseOutcome run_back(const BreakTypes& breaks) {
    ReverseOutcome outcome;
    const int watch_state = machine.watch_state;
    machine.watch_state = kWatchNothing;
    BreakSearch search{breaks};
    std::uint64_t found = 0;
    bool any = history_find_last_stop(&BreakSearch::stops, &search, found);
    machine.watch_state = watch_state;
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
