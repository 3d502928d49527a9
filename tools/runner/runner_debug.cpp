/*
 * Turns the debugger options, still text, into breakpoints, a trace and a dump address, and
 * reports what they caught. The start step fills a RunnerDebug that the session then polls after
 * its ticks, and the finish step detaches the debugger and closes the trace. The two printers need
 * none of that state: they show the machine as the run left it.
 */
#include "tools/runner/runner_debug.h"

#include "core/file_system.h"
#include "core/machine.h"
#include "core/watch_map.h"
#include "debugger/disassembler.h"

namespace {

constexpr int kDumpLineBytes = 16;

}  // namespace

bool start_runner_debug(const RunnerOptions& options, RunnerDebug& debug, std::string& error) {
    const RunnerDebugOptions& asked = options.debug;
    for (const std::string& file : asked.symbol_files) {
        std::string why;
        if (!add_symbol_file(debug.symbols, file, why)) {
            error = "cannot read the symbol map " + file + ": " + why;
            return false;
        }
    }
    // All symbols must be in the table before the first address below is read, since each address
    // may be a label.
    add_firmware_symbols(debug.symbols);

    for (const std::string& text : asked.breaks) {
        int address = 0;
        if (!parse_address(text, debug.symbols, address)) {
            error = "--break: '" + text + "' is neither an address nor a known label";
            return false;
        }
        // A single address is a range whose ends are equal.
        add_breakpoint(debug.run.breakpoints, BreakKind::execute, address, address);
    }
    for (const RunnerWatch& watch : asked.watches) {
        int first = 0;
        int last = 0;
        if (!parse_address_range(watch.range, debug.symbols, first, last)) {
            error = "--watch: '" + watch.range + "' is neither an address range nor a known label";
            return false;
        }
        // "rw" gives access and "r" gives read. The last case can assume write, because
        // parse_watch refuses a watch with neither.
        BreakKind kind = watch.read && watch.write ? BreakKind::access
                         : watch.read              ? BreakKind::read
                                                   : BreakKind::write;
        add_breakpoint(debug.run.breakpoints, kind, first, last);
    }
    if (!asked.dump_address.empty() &&
        !parse_address(asked.dump_address, debug.symbols, debug.dump_first)) {
        error = "--dump: '" + asked.dump_address + "' is neither an address nor a known label";
        return false;
    }
    // The trace is opened last, so no bad address above can return with it open.
    if (!asked.trace_path.empty()) {
        FileWrite opened = trace_open(debug.run.trace, asked.trace_path);
        if (!opened.ok) {
            error = "cannot write the trace " + asked.trace_path + ": " +
                    file_write_problem_description(opened);
            return false;
        }
    }

    // The run points into this same object, so debug must stay in place until the run is finished.
    debug.run.symbols = &debug.symbols;
    // A trace alone is enough to need the hook; symbols or a dump address alone are not.
    debug.active = !debug.run.breakpoints.entries.empty() || debug.run.trace.open;
    if (debug.active) begin_debug_run(debug.run, RunKind::go);
    return true;
}

bool runner_broke(const RunnerDebug& debug) {
    return debug.active && debug.run.stop.cause == StopCause::breakpoint;
}

std::string break_message(const RunnerDebug& debug) {
    const StopReport& stop = debug.run.stop;
    std::string message = "break at " + address_with_label(stop.list_start, debug.symbols);
    if (stop.access_address >= 0) {
        message += stop.access == kWatchMapRead ? ": read of " : ": write of ";
        message += address_with_label(stop.access_address, debug.symbols);
    }
    return message;
}

bool finish_runner_debug(RunnerDebug& debug, std::string& error) {
    end_debug_run(debug.run, StopCause::stop_requested);
    if (!debug.run.trace.open) return true;
    // The path is copied first, so the message does not depend on what closing leaves in the
    // trace.
    std::string path = debug.run.trace.path;
    if (trace_close(debug.run.trace)) return true;
    error = "cannot write the trace " + path;
    return false;
}

void print_registers(std::FILE* out) {
    const Cpu6803& cpu = machine.cpu;
    std::fprintf(out, "PC=%04X A=%02X B=%02X X=%04X S=%04X CC=%02X\n", cpu.pc, cpu.a, cpu.b, cpu.x,
                 cpu.sp, cpu.cc);
}

void print_dump(std::FILE* out, int first, std::uint64_t length) {
    char line[kDumpLineLength + 1];
    // Lines are whole: a length of 20 prints two of them, at first and first + 16.
    for (std::uint64_t offset = 0; offset < length; offset += kDumpLineBytes) {
        dump_line(line, first + static_cast<int>(offset));
        for (char& c : line) {
            if (c == '\t') c = ' ';
        }
        std::fprintf(out, "%s\n", line);
    }
}
