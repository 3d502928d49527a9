// Speed of the processor core: emulated MHz of run_cycles on a CPU-bound loop, and the
// host time of one timer tick at the highest speed setting.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

#include "board/machine_config.h"
#include "board/power.h"
#include "board/run_loop.h"
#include "core/headless_host.h"
#include "core/machine.h"
#include "debugger/debug_run.h"
#include "tests/support/emulation_reset.h"

namespace {

// A checksum over a 256-byte block with a subroutine call per pass: indexed reads,
// 8- and 16-bit arithmetic, compares, branches and the stack, 3.2 cycles an
// instruction on average in the inner loop.
constexpr int kStart = 0x1000;
const std::initializer_list<int> kChecksumProgram = {
    0xCE, 0x20, 0x00,  // 1000 LDX #$2000
    0x4F,              // 1003 CLRA
    0x5F,              // 1004 CLRB
    0xEB, 0x00,        // 1005 ADDB 0,X
    0x89, 0x00,        // 1007 ADCA #0
    0x08,              // 1009 INX
    0x8C, 0x21, 0x00,  // 100A CPX #$2100
    0x26, 0xF6,        // 100D BNE $1005
    0xDD, 0x80,        // 100F STD $80
    0xBD, 0x10, 0x17,  // 1011 JSR $1017
    0x7E, 0x10, 0x00,  // 1014 JMP $1000
    0x96, 0x81,        // 1017 LDAA $81
    0x97, 0x82,        // 1019 STAA $82
    0x39,              // 101B RTS
};

void load_checksum_program() {
    reset_emulation();
    machine.ram_size = 0x8000;
    machine.rom_map = 1;
    machine.watch_address = -1;
    machine.blink_period = kBlinkPeriod;
    int address = kStart;
    for (int b : kChecksumProgram) machine.memory[address++] = static_cast<std::uint8_t>(b);
    for (int i = 0; i < 256; ++i) machine.memory[0x2000 + i] = static_cast<std::uint8_t>(i * 7);
    machine.cpu.sp = 0x7F00;
    machine.cpu.pc = kStart;
    machine.cpu.cc = 0xD0;  // interrupts masked: the loop is all there is
}

void RunCyclesOnALoop(benchmark::State& state) {
    load_checksum_program();
    const int budget = static_cast<int>(state.range(0));
    for (auto _ : state) {
        run_cycles(budget);
        benchmark::DoNotOptimize(machine.cpu.a);
    }
    double cycles = static_cast<double>(machine.total_cycles);
    state.counters["emulated_MHz"] = benchmark::Counter(cycles / 1e6, benchmark::Counter::kIsRate);
    state.counters["cycles_per_instruction"] =
        cycles / static_cast<double>(machine.total_instructions);
}
BENCHMARK(RunCyclesOnALoop)->Arg(78000)->Arg(779922)->Unit(benchmark::kMicrosecond);

// One tick at 9999 kHz: 78 x 9999 = 779,922 cycles, on the loop and on the 14K BASIC
// idling at its prompt (the key-wait loop, with the periodic interrupt).
void TickAtTopSpeedOnALoop(benchmark::State& state) {
    load_checksum_program();
    machine_config.speed_khz = 9999;
    for (auto _ : state) emulation_tick();
    state.counters["emulated_MHz"] = benchmark::Counter(
        static_cast<double>(machine.total_cycles) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(TickAtTopSpeedOnALoop)->Unit(benchmark::kMillisecond);

void TickAtTopSpeedAtThePrompt(benchmark::State& state) {
    reset_emulation();
    machine_cold_start();
    machine_config.speed_khz = 1000;
    for (int i = 0; i < 20; ++i) emulation_tick();  // boot to the prompt
    machine_config.speed_khz = 9999;
    std::uint64_t before = machine.total_cycles;
    for (auto _ : state) emulation_tick();
    state.counters["emulated_MHz"] = benchmark::Counter(
        static_cast<double>(machine.total_cycles - before) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(TickAtTopSpeedAtThePrompt)->Unit(benchmark::kMillisecond);

// The same loop under a debugger run, as Go runs the machine: the hook after every
// instruction keeping the history, with the watch map off (Arg 0) or on, watching a
// range that the loop never touches (Arg 1).
void RunCyclesUnderTheDebugger(benchmark::State& state) {
    load_checksum_program();
    DebugRun run;
    history_reset(run.history);
    if (state.range(0) != 0) add_breakpoint(run.breakpoints, BreakKind::write, 0x3000, 0x30FF);
    begin_debug_run(run, RunKind::go);
    for (auto _ : state) {
        run_cycles(779922);
        benchmark::DoNotOptimize(machine.cpu.a);
    }
    end_debug_run(run, StopCause::stop_requested);
    state.counters["emulated_MHz"] = benchmark::Counter(
        static_cast<double>(machine.total_cycles) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(RunCyclesUnderTheDebugger)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
