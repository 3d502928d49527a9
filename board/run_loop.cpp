#include "board/run_loop.h"

#include "board/key_port.h"
#include "board/machine_config.h"
#include "board/rom_images.h"
#include "core/cpu.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "devices/keyboard_simulation.h"
#include "devices/terminal.h"

namespace {

constexpr int kIrqVectorOffset = 8;  // the timer's IRQ through 0xFFF8
constexpr int kCarriageReturn = 13;

InstructionHook instruction_hook;

// The periodic events of the board after an instruction of n cycles.
void pace(int n) {
    machine.blink_counter += n;
    if (machine.blink_counter > machine.blink_period) {
        machine.blink_counter -= machine.blink_period;
        cursor_blink_toggle();
    }
    machine.slice_counter += n;
    if (machine.slice_counter > kSliceCycles) {
        machine.slice_counter -= kSliceCycles;
        if (++machine.slice_count == kSlicesPerRefresh) {
            machine.slice_count = 0;
            present_frame();
            update_status_bar();
            cpu_interrupt(kIrqVectorOffset);
        }
    }
}

}  // namespace

void set_instruction_hook(const InstructionHook& hook) {
    instruction_hook = hook.after_instruction != nullptr ? hook : InstructionHook{};
}

RunReport run_instructions(const RunRequest& request) {
    RunReport report;
    while (report.cycles < request.budget) {
        if (machine.cpu.pc == request.stop_address) {
            report.stop = RunStop::stop_address;
            break;
        }
        int address = machine.cpu.pc;
        int n = cpu_step();
        if (n < 0) {
            report.stop = RunStop::invalid_opcode;
            break;
        }
        report.cycles += n;
        ++report.instructions;
        if (request.paced) pace(n);
        if (instruction_hook.after_instruction != nullptr &&
            !instruction_hook.after_instruction(instruction_hook.context, address, n)) {
            report.stop = RunStop::hook;
            break;
        }
    }
    machine.total_cycles += static_cast<std::uint64_t>(report.cycles);
    machine.total_instructions += static_cast<std::uint64_t>(report.instructions);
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

enum class WaitResult { reached, timed_out, stopped_on_invalid };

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
        if (report.stop == RunStop::invalid_opcode) {
            if (machine_config.stop_on_invalid_opcode) return WaitResult::stopped_on_invalid;
            budget -= 1;
        }
    }
}

}  // namespace

void simulation_burst() {
    KeyboardSimulation& simulation = keyboard_simulation;
    if (simulation.text == nullptr) {
        simulation.state = SimulationState::idle;
        return;
    }
    simulation.state = SimulationState::in_burst;
    std::int64_t budget = kSimulationWaitCycles;
    int count = 0;
    for (;;) {
        int code = simulation_next_code();
        if (code == 0) {
            simulation_end_typing();
            return;
        }
        WaitResult wait = run_to_key_wait(budget);
        if (wait == WaitResult::stopped_on_invalid) {
            // As in the run loop: the machine stops at the fault and the user is told.
            set_pause(1);
            post_warning(kIllegalOpcodeMessage);
            simulation_end_typing();
            return;
        }
        if (wait == WaitResult::timed_out) {
            simulation.abandoned = 1;
            simulation_end_typing();
            present_frame();
            return;
        }
        put_key_in_port(code);
        machine.cpu.pc = static_cast<std::uint16_t>(key_read_address());
        if (code == kCarriageReturn || ++count >= simulation.burst_limit) break;
    }
    present_frame();
    simulation.state = SimulationState::running;
}

void emulation_tick() {
    if (simulation_state() == SimulationState::running) {
        for (int i = 0; i < kBurstsPerTick; ++i) simulation_burst();
    }
    if (simulation_state() != SimulationState::idle) return;
    if (is_paused()) {
        present_frame();
        return;
    }
    run_cycles(kTickMilliseconds * machine_config.speed_khz);
}
