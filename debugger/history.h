// The last instructions a debugger run executed, kept in a ring: each one's address,
// bytes and the registers after it, for the history list shown after a stop. The ring
// is made once, so keeping a record costs no allocation.
#pragma once

#include <cstddef>
#include <vector>

#include "core/machine.h"
#include "debugger/disassembler.h"

struct SymbolTable;

inline constexpr std::size_t kHistoryLength = 100000;

struct HistoryRecord {
    std::uint16_t address = 0;
    InstructionBytes instruction;
    Cpu6803 after;  // the registers once it had run
};

struct History {
    std::vector<HistoryRecord> ring;  // empty: nothing is kept
    std::size_t next = 0;             // where the next record goes
    std::size_t count = 0;            // records kept, at most the ring's size
};

// Makes the ring for length records (kept only once), emptied.
void history_reset(History& history, std::size_t length = kHistoryLength);

void history_add(History& history, int address, const InstructionBytes& instruction,
                 const Cpu6803& after);

// Record index, 0 the oldest kept, count - 1 the last.
const HistoryRecord& history_at(const History& history, std::size_t index);

// Room for a trace line: the listing line, a blank and the registers.
inline constexpr int kTraceLineCapacity = 128;

// An executed instruction as the trace file and the history list show it: the
// instruction's line as the debugger lists it (labels included), then the registers
// after it, "A=12 B=34 X=5678 S=00FF CC=D0". Returns the length written into text.
int format_trace_line(char* text, int address, const InstructionBytes& instruction,
                      const Cpu6803& after, const SymbolTable* symbols);
