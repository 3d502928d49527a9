#include "board/run_loop.h"

#include "board/key_port.h"
#include "board/machine_config.h"
#include "board/machine_history.h"
#include "board/rom_images.h"
#include "core/cpu_core.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "core/watch_map.h"
#include "devices/keyboard_simulation.h"
#include "devices/terminal.h"

namespace {

constexpr int kIrqVectorOffset = 8;  // the timer's IRQ through 0xFFF8
constexpr int kCarriageReturn = 13;

InstructionHook instruction_hook;

// The board's clock while a run lasts: the blink and slice counters in locals, written
// back to the machine whenever the loop calls out and at its end.
struct Pacing {
    int blink_counter;
    int blink_period;
    int slice_counter;
    int slice_count;

    explicit Pacing(const Machine& m)
        : blink_counter(m.blink_counter),
          blink_period(m.blink_period),
          slice_counter(m.slice_counter),
          slice_count(m.slice_count) {}

    void store() const {
        machine.blink_counter = blink_counter;
        machine.blink_period = blink_period;
        machine.slice_counter = slice_counter;
        machine.slice_count = slice_count;
    }
};

// The periodic events of the board after an instruction of n cycles: the cursor blink
// and, every kSlicesPerRefresh slices, the frame, the status bar and the IRQ.
template <typename Core>
ZELMORAND_HOT_INLINE void pace(Core& core, Pacing& pacing, int n) {
    pacing.blink_counter += n;
    if (pacing.blink_counter > pacing.blink_period) {
        pacing.blink_counter -= pacing.blink_period;
        cursor_blink_toggle();
    }
    pacing.slice_counter += n;
    if (pacing.slice_counter > kSliceCycles) {
        pacing.slice_counter -= kSliceCycles;
        if (++pacing.slice_count == kSlicesPerRefresh) {
            pacing.slice_count = 0;
            core.store();
            pacing.store();
            present_frame();
            update_status_bar();
            core.load();
            core.interrupt(kIrqVectorOffset);
        }
    }
}

// The loop itself, made three times: without the instruction hook, so that a run without
// one pays nothing for it, and with it, with or without the debugger's watch map.
template <bool kHooked, bool kWatchMap>
RunReport run_loop(const RunRequest& request) {
    static_assert(kHooked || !kWatchMap, "the watch map's hits are read by the hook");
    RunReport report;
    BasicCpuCore<kWatchMap> core(machine);
    Pacing pacing(machine);
    const std::int64_t budget = request.budget;
    const bool paced = request.paced;
    const int stop_address = request.stop_address;
    std::int64_t cycles = 0;
    std::int64_t instructions = 0;
    while (cycles < budget) {
        if (core.cpu.pc == stop_address) {
            report.stop = RunStop::stop_address;
            break;
        }
        int address = core.cpu.pc;
        int n = core.step();
        if (n < 0) {
            report.stop = RunStop::invalid_opcode;
            break;
        }
        cycles += n;
        ++instructions;
        if (paced) pace(core, pacing, n);
        if constexpr (kHooked) {
            core.store();
            pacing.store();
            bool go_on = instruction_hook.after_instruction(instruction_hook.context, address, n);
            core.load();
            if (!go_on) {
                report.stop = RunStop::hook;
                break;
            }
        }
    }
    if (report.stop == RunStop::budget_spent && core.cpu.pc == stop_address) {
        report.stop = RunStop::stop_address;
    }
    core.store();
    pacing.store();
    report.cycles = cycles;
    report.instructions = instructions;
    machine.total_cycles += static_cast<std::uint64_t>(cycles);
    machine.total_instructions += static_cast<std::uint64_t>(instructions);
    if (report.stop == RunStop::invalid_opcode) ++machine.total_invalid_opcodes;
    return report;
}

}  // namespace

InstructionHook set_instruction_hook(const InstructionHook& hook) {
    InstructionHook previous = instruction_hook;
    instruction_hook = hook.after_instruction != nullptr ? hook : InstructionHook{};
    return previous;
}

RunReport run_instructions(const RunRequest& request) {
    history_run_starting(request.paced);
    RunReport report;
    if (instruction_hook.after_instruction == nullptr) {
        report = run_loop<false, false>(request);
    } else {
        report = watch_map.active ? run_loop<true, true>(request) : run_loop<true, false>(request);
    }
    history_run_ended();
    return report;
}

void run_cycles(int budget) {
    RunReport report = run_instructions({.budget = budget});
    if (report.stop == RunStop::invalid_opcode && machine_config.stop_on_invalid_opcode) {
        set_pause(1);
        post_warning(kIllegalOpcodeMessage);
    }
}

namespace {

enum class WaitResult { reached, timed_out, stopped_on_invalid, stopped_by_hook };

// Runs the processor, unpaced, until it is at the key-wait loop, within what is left of
// the burst's budget. An undefined opcode costs a cycle of the budget (a run of them
// costs no cycles but must end) unless the stop switch stops the machine there.
WaitResult run_to_key_wait(std::int64_t& budget) {
    const int key_wait = key_wait_address();
    for (;;) {
        if (machine.cpu.pc == key_wait) return WaitResult::reached;
        if (budget <= 0) return WaitResult::timed_out;
        RunReport report =
            run_instructions({.budget = budget, .paced = false, .stop_address = key_wait});
        budget -= report.cycles;
        if (report.stop == RunStop::hook) return WaitResult::stopped_by_hook;
        if (report.stop == RunStop::invalid_opcode) {
            if (machine_config.stop_on_invalid_opcode) return WaitResult::stopped_on_invalid;
            budget -= 1;
        }
    }
}

}  // namespace

bool simulation_burst() {
    KeyboardSimulation& simulation = keyboard_simulation;
    if (simulation.text == nullptr) {
        simulation.state = SimulationState::idle;
        return true;
    }
    simulation.state = SimulationState::in_burst;
    std::int64_t budget = kSimulationWaitCycles;
    int count = 0;
    for (;;) {
        int taken_from = simulation.read_index;
        int code = simulation_next_code();
        if (code == 0) {
            simulation_end_typing();
            return true;
        }
        WaitResult wait = run_to_key_wait(budget);
        if (wait == WaitResult::stopped_by_hook) {
            // The hook ended the run where it is (a debugger's breakpoint): the key is
            // typed when the next burst comes.
            simulation.read_index = taken_from;
            present_frame();
            simulation.state = SimulationState::running;
            return false;
        }
        if (wait == WaitResult::stopped_on_invalid) {
            // As in the run loop: the machine stops at the fault and the user is told.
            set_pause(1);
            post_warning(kIllegalOpcodeMessage);
            simulation_end_typing();
            return true;
        }
        if (wait == WaitResult::timed_out) {
            simulation.abandoned = 1;
            simulation_end_typing();
            present_frame();
            return true;
        }
        put_key_in_port(code);
        machine.cpu.pc = static_cast<std::uint16_t>(key_read_address());
        if (code == kCarriageReturn || ++count >= simulation.burst_limit) break;
    }
    present_frame();
    simulation.state = SimulationState::running;
    return true;
}

namespace {

void tick() {
    if (simulation_state() == SimulationState::running) {
        for (int i = 0; i < kBurstsPerTick; ++i) {
            if (!simulation_burst()) return;  // a hook ended the run: the tick too
        }
    }
    if (simulation_state() != SimulationState::idle) return;
    if (is_paused()) {
        present_frame();
        return;
    }
    run_cycles(kTickMilliseconds * machine_config.speed_khz);
}

}  // namespace

void emulation_tick() {
    tick();
    history_tick_ended();
}
