// What keeping the machine's history costs: the host time of a tick of the 14K BASIC
// running a program, without and with the history (at the default speed, where a whole
// state is kept every 13 ticks, and at the highest, where one is kept every tick); the
// memory the last minute takes; and the host time of a step back, a run back over the
// whole history and a rewind.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "board/key_port.h"
#include "board/machine_config.h"
#include "board/machine_history.h"
#include "board/power.h"
#include "board/run_loop.h"
#include "devices/keyboard_simulation.h"
#include "tests/support/emulation_reset.h"

namespace {

constexpr const char* kProgram =
    "10 DIM A(100):FOR I=1 TO 100:A(I)=RND(1)*I:PRINT I;A(I)\r"
    "20 NEXT:S=S+1:PRINT \"PASS\";S:GOTO 10\rRUN\r";

void tick() {
    key_queue_tick();
    emulation_tick();
}

// The 14K BASIC at its prompt, then running the program at speed_khz.
void start_the_program(int speed_khz, bool with_history) {
    reset_emulation();
    keyboard_simulation.burst_limit = kBurstOneLine;
    machine_cold_start();
    for (int i = 0; i < 20; ++i) tick();
    if (with_history) history_start();
    load_clipboard_text(kProgram);
    start_simulation();
    while (simulation_state() != SimulationState::idle) tick();
    machine_config.speed_khz = speed_khz;
}

void TickOfABasicProgram(benchmark::State& state) {
    const bool with_history = state.range(1) != 0;
    start_the_program(static_cast<int>(state.range(0)), with_history);
    for (auto _ : state) tick();
    state.counters["history_bytes"] = static_cast<double>(history_memory_bytes());
    state.counters["states"] = static_cast<double>(history_state_count());
    history_stop();
}
BENCHMARK(TickOfABasicProgram)
    ->ArgNames({"kHz", "history"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({9999, 0})
    ->Args({9999, 1})
    ->Unit(benchmark::kMicrosecond);

// The memory of 70 s of machine time, running the program and idle at the prompt.
void MemoryOfSeventySeconds(benchmark::State& state) {
    for (auto _ : state) {
        reset_emulation();
        machine_cold_start();
        for (int i = 0; i < 20; ++i) tick();
        history_start();
        if (state.range(0) != 0) {
            load_clipboard_text(kProgram);
            start_simulation();
        }
        const std::uint64_t start = machine.total_cycles;
        while (machine.total_cycles - start < 70'000'000) tick();
        state.counters["history_bytes"] = static_cast<double>(history_memory_bytes());
        state.counters["states"] = static_cast<double>(history_state_count());
        history_stop();
    }
}
BENCHMARK(MemoryOfSeventySeconds)
    ->ArgName("program")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void StepBack(benchmark::State& state) {
    start_the_program(1000, true);
    for (int i = 0; i < 100; ++i) tick();
    for (int i = 0; i < 6; ++i) tick();  // half a second after the last kept state
    for (auto _ : state) {
        state.PauseTiming();
        run_cycles(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(history_step_back());
    }
    history_stop();
}
BENCHMARK(StepBack)->Unit(benchmark::kMillisecond);

struct Never {
    static bool stops(void*, std::uint64_t) { return false; }
};

void SearchTheWholeMinute(benchmark::State& state) {
    start_the_program(1000, true);
    for (int i = 0; i < 800; ++i) tick();  // over 60 s
    std::uint64_t found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(history_find_last_stop(&Never::stops, nullptr, found));
    history_stop();
}
BENCHMARK(SearchTheWholeMinute)->Unit(benchmark::kMillisecond);

void RewindFiveSeconds(benchmark::State& state) {
    start_the_program(1000, true);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 80; ++i) tick();
        state.ResumeTiming();
        benchmark::DoNotOptimize(history_rewind(5000));
    }
    history_stop();
}
BENCHMARK(RewindFiveSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
