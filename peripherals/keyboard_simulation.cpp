#include "peripherals/keyboard_simulation.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#include "core/cpu.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/settings.h"

KeyboardSimulation keyboard_simulation;
std::string simulation_file_path;

namespace {

constexpr int kRegKeyCode = 0x06;  // 0x8006
constexpr int kRegKeyFlag = 0x07;  // 0x8007
constexpr int kKeyWaiting = 0x80;
constexpr int kIllegalOpcodeMessage = 35;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFirstPrintable = 32;
// The read index is a signed 32-bit number; the text and its NUL must fit below it.
constexpr std::uintmax_t kMaxTextBytes = std::numeric_limits<int>::max() - 1;

KeyboardSimulation& simulation = keyboard_simulation;

std::unique_ptr<std::uint8_t[]> allocate_text(std::size_t size) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size + 1]);
}

void begin_load() {
    simulation.text.reset();
    simulation.read_index = 0;
    simulation.abandoned = 0;
}

// The next code to type, or 0 at the end of the text.
int next_code() {
    const std::uint8_t* text = simulation.text.get();
    for (;;) {
        int index = simulation.read_index++;
        std::uint8_t c = text[index];
        if (c == 0 || c == kCarriageReturn || c >= kFirstPrintable) return c;
        if (c == kLineFeed && (index == 0 || text[index - 1] != kCarriageReturn)) {
            return kCarriageReturn;  // a lone line feed ends a line (LF-only text files)
        }
    }
}

enum class WaitResult { reached, timed_out, stopped_on_invalid };

// Runs the processor until it is at the key-wait loop, within the burst's budget. These
// instructions are not paced by the run loop (no blink, refresh or interrupt) but count
// in the totals.
WaitResult run_to_key_wait(int& budget) {
    std::uint64_t cycles = 0;
    std::uint64_t instructions = 0;
    WaitResult result = WaitResult::reached;
    while (machine.cpu.pc != kKeyWaitAddress) {
        if (budget <= 0) {
            result = WaitResult::timed_out;
            break;
        }
        int n = cpu_step();
        if (n < 0) {
            if (settings.stop_on_invalid_opcode) {
                result = WaitResult::stopped_on_invalid;
                break;
            }
            budget -= 1;  // a run of undefined opcodes costs no cycles but must end
            continue;
        }
        budget -= n;
        cycles += static_cast<unsigned>(n);
        ++instructions;
    }
    machine.total_cycles += cycles;
    machine.total_instructions += instructions;
    return result;
}

void end_typing() {
    simulation.text.reset();
    simulation.state = SimulationState::idle;
}

}  // namespace

int load_text_file() {
    begin_load();
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(simulation_file_path, error);
    if (error || size > kMaxTextBytes) return -1;
    std::FILE* file = std::fopen(simulation_file_path.c_str(), "rb");
    if (file == nullptr) return -1;
    std::unique_ptr<std::uint8_t[]> text = allocate_text(size);
    bool complete = text != nullptr && std::fread(text.get(), 1, size, file) == size;
    std::fclose(file);
    if (!complete) return -1;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == 0) text[i] = ' ';  // a NUL in a file would end the text early
    }
    text[size] = 0;
    simulation.text = std::move(text);
    return 0;
}

int load_clipboard_text(std::string_view text) {
    begin_load();
    text = text.substr(0, text.find('\0'));
    if (text.empty() || text.size() > kMaxTextBytes) return -1;
    std::unique_ptr<std::uint8_t[]> copy = allocate_text(text.size());
    if (copy == nullptr) return -1;
    for (std::size_t i = 0; i < text.size(); ++i) copy[i] = static_cast<std::uint8_t>(text[i]);
    copy[text.size()] = 0;
    simulation.text = std::move(copy);
    return 0;
}

void start_simulation() {
    simulation.state = SimulationState::running;
}

void stop_simulation() {
    simulation.text.reset();
    simulation.read_index = 0;
    simulation.state = SimulationState::idle;
}

void simulation_burst() {
    if (simulation.text == nullptr) {
        simulation.state = SimulationState::idle;
        return;
    }
    simulation.state = SimulationState::in_burst;
    int budget = kSimulationWaitCycles;
    int count = 0;
    for (;;) {
        int code = next_code();
        if (code == 0) {
            end_typing();
            return;
        }
        WaitResult wait = run_to_key_wait(budget);
        if (wait == WaitResult::stopped_on_invalid) {
            // As in the run loop: the machine stops at the fault and the user is told.
            set_pause(1);
            post_warning(kIllegalOpcodeMessage);
            end_typing();
            return;
        }
        if (wait == WaitResult::timed_out) {
            simulation.abandoned = 1;
            end_typing();
            present_frame();
            return;
        }
        machine.io[kRegKeyCode] = static_cast<std::uint8_t>(code);
        machine.io[kRegKeyFlag] = kKeyWaiting;
        machine.cpu.pc = kKeyReadAddress;
        if (code == kCarriageReturn || ++count >= simulation.burst_limit) break;
    }
    present_frame();
    simulation.state = SimulationState::running;
}

SimulationState simulation_state() {
    return simulation.state;
}
