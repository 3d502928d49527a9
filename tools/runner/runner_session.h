// One run of zelmorand-run: the machine cold-started from the options, the actions
// performed tick by tick, and how the run ended.
#pragma once

#include <cstdint>
#include <string>

#include "tools/runner/runner_options.h"

enum RunnerExitStatus {
    kExitDone = 0,
    kExitUsage = 2,  // bad usage, or a file that cannot be read or written
    kExitCycleBound = 3,
    kExitInvalidOpcode = 4,
    kExitBreak = 5,  // a breakpoint or watchpoint ended the run
};

struct RunResult {
    int exit_status = kExitDone;
    std::string message;       // one line for standard error, or empty
    bool ran = false;          // false when the run could not start (bad file)
    std::uint64_t cycles = 0;  // executed by this run, keyboard simulation included
    std::uint64_t instructions = 0;
    double host_seconds = 0;
    std::uint64_t ticks = 0;         // timer ticks of the run
    std::uint64_t typing_ticks = 0;  // of which the keyboard simulation was typing
    int dump_first = -1;             // the --dump address, once read
};

// Runs the machine as the options say. The machine, the tape and the host records are
// left as the run ended, for the output to read; a transcript asked for is still
// recording (write_transcript ends it).
RunResult run_machine(const RunnerOptions& options);
