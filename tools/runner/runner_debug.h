// zelmorand-run as a scriptable debugger: the symbols it knows (the firmware's maps and
// those of --symbols), the breakpoints and watchpoints that end the run, the trace of
// every instruction, and the registers and memory it prints at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/debug_run.h"
#include "debugger/symbols.h"
#include "tools/runner/runner_options.h"

struct RunnerDebug {
    SymbolTable symbols;
    DebugRun run;
    int dump_first = -1;  // the --dump address, once read
    bool active = false;  // the hook watches the run
};

// After the cold start: reads the maps, reads the addresses of --break, --watch and
// --dump, opens the trace and, when anything is to be watched or traced, starts the
// debugger's run. False with a one-line message on a map that cannot be read, an
// address that is neither a number nor a known label, or a trace that cannot be written
// (or that names one of the run's inputs).
bool start_runner_debug(const RunnerOptions& options, RunnerDebug& debug, std::string& error);

// True once a breakpoint or watchpoint has ended the run.
bool runner_broke(const RunnerDebug& debug);

// Where the run broke: "break at C123 (LOOP)", and for a watchpoint the instruction and
// the access, "break at 1006: write of 2002 (COUNT)".
std::string break_message(const RunnerDebug& debug);

// The hook goes and the trace is closed; false with a message when the trace could not
// all be written.
bool finish_runner_debug(RunnerDebug& debug, std::string& error);

// "PC=XXXX A=XX B=XX X=XXXX S=XXXX CC=XX".
void print_registers(std::FILE* out);

// The debugger's dump lines (as copied from it: blanks for tabs) of length bytes from
// first, one line per 16 bytes.
void print_dump(std::FILE* out, int first, std::uint64_t length);
