// Speed of zelmorand-run against the clock it stands in for, measured in one run:
// - the firmware idling at its prompt for 100 emulated seconds at 1,000 kHz, against
//   those 100 seconds (real_time_ratio), in-process and as the built program;
// - a 200-line listing typed with --type, against the desktop program's timer, which
//   types at most ten lines per 78 ms tick (timer_ratio: the ticks the simulation
//   needed x 78 ms, over the host time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/runner/runner_options.h"
#include "tools/runner/runner_session.h"

namespace {

constexpr double kTickSeconds = 0.078;
constexpr int kListingLines = 200;

void BM_IdleAtPrompt100EmulatedSeconds(benchmark::State& state) {
    RunnerOptions options;
    options.actions.push_back({RunnerAction::Kind::cycles, {}, 100'000'000});
    double emulated_seconds = 0;
    double host_seconds = 0;
    for (auto _ : state) {
        RunResult result = run_machine(options);
        if (result.exit_status != kExitDone) state.SkipWithError(result.message.c_str());
        emulated_seconds += static_cast<double>(result.cycles) / 1e6;  // 1,000 kHz
        host_seconds += result.host_seconds;
    }
    state.counters["real_time_ratio"] = emulated_seconds / host_seconds;
}
BENCHMARK(BM_IdleAtPrompt100EmulatedSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same as a user runs it: the built program, process start and exit included.
void BM_IdleAtPromptProgram(benchmark::State& state) {
    const std::string command = std::string("'") + ZELMORAND_RUN_PATH + "' --cycles 100000000";
    double host_seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int status = std::system(command.c_str());
        host_seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) state.SkipWithError("zelmorand-run failed");
    }
    state.counters["real_time_ratio"] =
        100.0 * static_cast<double>(state.iterations()) / host_seconds;
}
BENCHMARK(BM_IdleAtPromptProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string write_listing() {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("zelmorand-listing-" + std::to_string(getpid()) + ".bas"))
                           .string();
    std::ofstream out(path, std::ios::binary);
    for (int line = 1; line <= kListingLines; ++line) {
        out << line * 10 << " PRINT \"LINE " << line << " OF THE LISTING\";X*" << line << "\r\n";
    }
    return path;
}

void BM_Type200LineListing(benchmark::State& state) {
    std::string listing = write_listing();
    RunnerOptions options;
    options.actions.push_back({RunnerAction::Kind::type_file, listing});
    options.until_prompt = true;
    double timer_seconds = 0;
    double host_seconds = 0;
    for (auto _ : state) {
        RunResult result = run_machine(options);
        if (result.exit_status != kExitDone) state.SkipWithError(result.message.c_str());
        timer_seconds += static_cast<double>(result.typing_ticks) * kTickSeconds;
        host_seconds += result.host_seconds;
        state.counters["typing_ticks"] = static_cast<double>(result.typing_ticks);
    }
    std::filesystem::remove(listing);
    state.counters["timer_ratio"] = timer_seconds / host_seconds;
}
BENCHMARK(BM_Type200LineListing)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
