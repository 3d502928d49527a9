/*
 * Spends each timer tick's cycle budget on instructions and derives the cursor blink, the refresh
 * and the IRQ from the cycles spent. emulation_tick serves the keyboard simulation first and calls
 * run_cycles only when that is idle and the machine is not paused. The counters live in machine,
 * so a blink or refresh period can span several ticks.
 */
#include "core/run_loop.h"

#include "core/cpu.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/settings.h"
#include "display/terminal.h"
#include "peripherals/keyboard_simulation.h"

namespace {

constexpr int kIllegalOpcodeMessage = 35;
constexpr int kIrqVectorOffset = 8;
constexpr int kBurstsPerTick = 10;

}  // namespace

void run_cycles(int budget) {
    int spent = 0;
    int instructions = 0;
    while (spent < budget) {
        int n = cpu_step();
        // A negative count ends the call whether or not the setting asks for a pause; the cycles
        // spent before it still reach the totals.
        if (n < 0) {
            if (settings.stop_on_invalid_opcode) {
                set_pause(1);
                post_warning(kIllegalOpcodeMessage);
            }
            break;
        }
        spent += n;
        ++instructions;
        machine.blink_counter += n;
        if (machine.blink_counter > machine.blink_period) {
            // Subtracting the period keeps the remainder, so the rate does not drift: with a
            // period of 300,000, a count of 300,004 goes on from 4.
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
    machine.total_cycles += static_cast<unsigned>(spent);
    machine.total_instructions += static_cast<unsigned>(instructions);
}

void emulation_tick() {
    if (simulation_state() == SimulationState::running) {
        for (int i = 0; i < kBurstsPerTick; ++i) simulation_burst();
    }
    // The state is read again, so a simulation that ends during the bursts lets the machine run in
    // this same tick.
    if (simulation_state() != SimulationState::idle) return;
    if (is_paused()) {
        present_frame();
        return;
    }
    // Milliseconds times kHz gives cycles: 78 * 1000 is 78,000 a tick at the default speed.
    run_cycles(kTickMilliseconds * settings.speed_khz);
}
