/*
 * Keeps executed instructions in a ring and formats one as text. history_add writes at next, over
 * the oldest record once the ring is full, and history_at undoes that rotation for readers.
 */
#include "debugger/history.h"

#include <cstdio>

#include "debugger/listings.h"

void history_reset(History& history, std::size_t length) {
    // A ring that already has the right size is reused; its stale records are out of reach because
    // count is 0.
    if (history.ring.size() != length) history.ring.assign(length, HistoryRecord{});
    history.next = 0;
    history.count = 0;
}

void history_add(History& history, int address, const InstructionBytes& instruction,
                 const Cpu6803& after) {
    if (history.ring.empty()) return;
    HistoryRecord& record = history.ring[history.next];
    record.address = static_cast<std::uint16_t>(address);
    record.instruction = instruction;
    record.after = after;
    if (++history.next == history.ring.size()) history.next = 0;
    if (history.count < history.ring.size()) ++history.count;
}

const HistoryRecord& history_at(const History& history, std::size_t index) {
    // In a full ring next is the oldest slot: after 6 records in a ring of 4, next is 2, so index
    // 0 reads slot 2 and index 3 slot 1. index must be below count, which also rules out an empty
    // ring.
    std::size_t oldest = history.count < history.ring.size() ? 0 : history.next;
    return history.ring[(oldest + index) % history.ring.size()];
}

int format_trace_line(char* text, int address, const InstructionBytes& instruction,
                      const Cpu6803& after, const SymbolTable* symbols) {
    char line[kListingLineCapacity];
    int length = format_listing_line(line, address, instruction, symbols);
    // The listing line ends in blanks up to its 30th character; a longer one (a long
    // label) gets one blank before the registers.
    const char* gap = length > kDisassemblyLineLength ? " " : "";
    return std::snprintf(text, kTraceLineCapacity, "%s%sA=%02X B=%02X X=%04X S=%04X CC=%02X", line,
                         gap, after.a, after.b, after.x, after.sp, after.cc);
}
