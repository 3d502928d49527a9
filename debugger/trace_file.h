// The trace of a debugger run: one line for every executed instruction, as the history
// list shows it, written into a file as the run goes (through the file-system module's
// output stream, so that a regular file is replaced only when the trace ends and a FIFO
// or a device is written into, never replaced).
#pragma once

#include <cstdint>
#include <string>

#include "core/file_system.h"
#include "core/machine.h"
#include "debugger/disassembler.h"

struct SymbolTable;

struct TraceFile {
    OutputStream stream;
    std::string buffer;  // lines not written yet, flushed in large pieces
    std::string path;
    bool open = false;
    bool failed = false;  // a write failed: the trace goes on in memory no more
    std::uint64_t lines = 0;
};

// Starts a trace into path; the FileWrite says why it could not start.
FileWrite trace_open(TraceFile& trace, const std::string& path);

// Adds the line of an executed instruction (a trace not open takes nothing).
void trace_instruction(TraceFile& trace, int address, const InstructionBytes& instruction,
                       const Cpu6803& after, const SymbolTable* symbols);

// Ends the trace; the file then holds every line. False when anything could not be
// written (a regular file then keeps what it held before the trace).
bool trace_close(TraceFile& trace);
