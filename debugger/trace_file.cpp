/*
 * Gathers one text line per executed instruction in a buffer and passes it to the output stream in
 * pieces of about 64 KiB. Lines are taken only between a successful trace_open and trace_close,
 * which writes the rest and then completes or abandons the stream. A failed write sets a flag that
 * stops further lines and makes the close return false.
 */
#include "debugger/trace_file.h"

#include "debugger/history.h"

namespace {

constexpr std::size_t kFlushBytes = 1u << 16;

void flush(TraceFile& trace) {
    if (trace.buffer.empty()) return;
    if (!write_output_stream(trace.stream, trace.buffer.data(), trace.buffer.size())) {
        trace.failed = true;
    }
    trace.buffer.clear();  // keeps its capacity
}

}  // namespace

FileWrite trace_open(TraceFile& trace, const std::string& path) {
    if (trace.open) trace_close(trace);
    FileWrite opened = open_output_stream(path, trace.stream);
    trace.open = opened.ok;
    trace.failed = false;
    trace.lines = 0;
    trace.path = path;
    trace.buffer.clear();
    // The size is tested after a line is added, so the buffer can pass kFlushBytes by almost a
    // line and its line feed; this room spares it from growing.
    trace.buffer.reserve(kFlushBytes + kTraceLineCapacity + 1);
    return opened;
}

void trace_instruction(TraceFile& trace, int address, const InstructionBytes& instruction,
                       const Cpu6803& after, const SymbolTable* symbols) {
    if (!trace.open || trace.failed) return;
    char line[kTraceLineCapacity];
    int length = format_trace_line(line, address, instruction, after, symbols);
    trace.buffer.append(line, static_cast<std::size_t>(length));
    trace.buffer += '\n';
    ++trace.lines;
    if (trace.buffer.size() >= kFlushBytes) flush(trace);
}

bool trace_close(TraceFile& trace) {
    if (!trace.open) return false;
    flush(trace);
    trace.open = false;
    // Tested after the flush above, since that last write can fail too.
    if (trace.failed) {
        abandon_output_stream(trace.stream);
        return false;
    }
    return close_output_stream(trace.stream);
}
