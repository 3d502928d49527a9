/*
 * Drives a debugger run from the machine's instruction hook. begin_debug_run arms the hook and the
 * watch map, debug_after_instruction judges the machine after an instruction, and end_debug_run
 * ends a run from outside. The tests share one StopReport in which the first cause stays, so the
 * order of their calls decides what is reported. The hook holds a pointer to the DebugRun, which
 * must therefore stay in place while hooked.
 */
#include "debugger/debug_run.h"

#include "core/machine.h"
#include "core/watch_map.h"
#include "debugger/memory_peek.h"

namespace {

constexpr int kOpcodeRts = 0x39;
constexpr int kOpcodeRti = 0x3B;

void remove_hook(DebugRun& run) {
    // Without this test a second call would install the emptied previous hook over whatever is set
    // by then.
    if (!run.hooked) return;
    set_instruction_hook(run.previous);
    run.previous = {};
    run.hooked = false;
    watch_map.active = false;
    watch_map.hit_count = 0;
}

// The first cause found wins; later ones do not replace it.
void note_stop(StopReport& stop, StopCause cause, int list_start) {
    if (stop.cause != StopCause::none) return;
    stop.cause = cause;
    stop.list_start = list_start & 0xFFFF;
}

// The window's break address, as its run tick always tested it.
void test_first_entry(DebugRun& run, int address, StopReport& stop) {
    // Reaching the address is looked at before a read or write noted by the same instruction. The
    // report's address is the watch address when reached, otherwise that of the instruction that
    // made the access.
    int pc = machine.cpu.pc;
    StopCause cause = StopCause::none;
    int at = address;
    if (pc == machine.watch_address) {
        machine.watch_state = kWatchReached;
        if (run.first_entry_types.exec) cause = StopCause::first_entry_exec;
        at = machine.watch_address;
    } else if (machine.watch_state == kWatchRead) {
        if (run.first_entry_types.read) cause = StopCause::first_entry_read;
    } else if (machine.watch_state == kWatchWritten) {
        if (run.first_entry_types.write) cause = StopCause::first_entry_write;
    }
    if (cause == StopCause::none) {
        // Cleared so that the next instruction is judged by its own accesses; when a cause was
        // found, the state stays as it is.
        machine.watch_state = kWatchNothing;
        return;
    }
    note_stop(stop, cause, at);
}

// Compares with the target and stack pointer that begin_debug_run recorded. The 6803 stack grows
// downwards, so a higher SP means a shallower call depth.
void test_temporary_stop(const DebugRun& run, int address, StopReport& stop) {
    const Cpu6803& cpu = machine.cpu;
    switch (run.kind) {
        case RunKind::step_over:
            // Back at the instruction after the call, at the call's own depth: a
            // recursive call that passes the same address deeper does not count.
            if (cpu.pc == run.target && cpu.sp >= run.stack)
                note_stop(stop, StopCause::step_done, cpu.pc);
            break;
        case RunKind::to_cursor:
            if (cpu.pc == run.target) note_stop(stop, StopCause::step_done, cpu.pc);
            break;
        case RunKind::step_out: {
            // The routine's return takes the stack above where it stood when the run
            // began; calls and interrupts inside it come back no higher.
            int opcode = peek_byte(address);
            // Both tests are needed, since PULA or TXS can raise SP without returning. With SP at
            // 0x01FD at the start, an RTS that leaves 0x01FF ends the run.
            if ((opcode == kOpcodeRts || opcode == kOpcodeRti) && cpu.sp > run.stack) {
                note_stop(stop, StopCause::step_done, cpu.pc);
            }
            break;
        }
        case RunKind::go:
        case RunKind::step: break;
    }
}

bool access_wanted(BreakKind kind, std::uint8_t access) {
    switch (kind) {
        case BreakKind::read: return access == kWatchMapRead;
        case BreakKind::write: return access == kWatchMapWrite;
        case BreakKind::access: return true;
        case BreakKind::execute: return false;
    }
    return false;
}

// A hit of an entry: it counts, and stops the run from its chosen hit on.
void hit(Breakpoint& entry, StopReport& stop, int list_start, int access_address, int access) {
    // The condition comes first, so an access that fails it is not counted.
    if (!condition_holds(entry.condition)) return;
    ++entry.hits;
    // The count rises even when another cause has already stopped the run, but the report then
    // keeps the details of that cause. With stop_from_hit at 3, hits 1 and 2 pass and hit 3 stops.
    if (entry.hits < entry.stop_from_hit || stop.cause != StopCause::none) return;
    note_stop(stop, StopCause::breakpoint, list_start);
    stop.breakpoint = entry.number;
    stop.access_address = access_address;
    stop.access = access;
}

void test_breakpoints(DebugRun& run, int address, StopReport& stop) {
    int pc = machine.cpu.pc;
    bool reached = (watch_map.flags[static_cast<std::size_t>(pc)] & kWatchMapExecute) != 0;
    int hits = watch_map.hit_count;
    // Emptied before any return, so that hits do not carry over to the next instruction.
    watch_map.hit_count = 0;
    // Spares the walk through the list for instructions that met nothing.
    if (!reached && hits == 0) return;
    for (Breakpoint& entry : run.breakpoints.entries) {
        if (!entry.enabled) continue;
        if (entry.kind == BreakKind::execute) {
            // The flag may come from another entry, so this one's range is tested too. The -1 and
            // 0 stand for no access.
            if (reached && pc >= entry.first && pc <= entry.last) hit(entry, stop, pc, -1, 0);
            continue;
        }
        // One hit per instruction, however many bytes of the range it touched.
        for (int i = 0; i < hits; ++i) {
            const WatchHit& access = watch_map.hits[static_cast<std::size_t>(i)];
            if (access.address >= entry.first && access.address <= entry.last &&
                access_wanted(entry.kind, access.access)) {
                hit(entry, stop, address, access.address, access.access);
                break;
            }
        }
    }
}

}  // namespace

// Reads the bytes from memory as it is after the instruction has run. The length includes the
// opcode, so the loop starts at 1.
InstructionBytes executed_instruction(int address) {
    InstructionBytes instruction;
    instruction.bytes[0] = static_cast<std::uint8_t>(peek_byte(address));
    instruction.length = instruction_length(instruction.bytes[0]);
    for (int i = 1; i < instruction.length; ++i) {
        instruction.bytes[i] = static_cast<std::uint8_t>(peek_byte(address + i));
    }
    return instruction;
}

void begin_debug_run(DebugRun& run, RunKind kind, int target) {
    // An earlier hook of this run goes first; otherwise it would be saved as previous and put back
    // at the end.
    remove_hook(run);
    run.kind = kind;
    run.target = target & 0xFFFF;
    // The depth that step over and step out measure against. Hit counts of the breakpoints are not
    // reset and go on from run to run.
    run.stack = machine.cpu.sp;
    run.cycles = 0;
    run.instructions = 0;
    run.stop = StopReport{};
    run.running = true;
    if (run.first_entry) machine.watch_state = kWatchNothing;
    update_watch_map(run.breakpoints);
    run.previous = set_instruction_hook({debug_after_instruction, &run});
    run.hooked = true;
}

void end_debug_run(DebugRun& run, StopCause cause) {
    // Done before the running test, so the hook goes even when the run is already over; such a run
    // keeps its stop report.
    remove_hook(run);
    if (!run.running) return;
    run.running = false;
    note_stop(run.stop, cause, machine.cpu.pc);
}

bool debug_after_instruction(void* context, int address, int cycles) {
    DebugRun& run = *static_cast<DebugRun*>(context);
    run.cycles += static_cast<std::uint64_t>(cycles);
    ++run.instructions;
    // The bytes are fetched only when the history or an open trace will take them.
    if (!run.history.ring.empty() || run.trace.open) {
        InstructionBytes instruction = executed_instruction(address);
        history_add(run.history, address, instruction, machine.cpu);
        trace_instruction(run.trace, address, instruction, machine.cpu, run.symbols);
    }
    if (run.kind == RunKind::step) {
        // A step neither tests nor counts breakpoints. It leaves running set, so a later
        // end_debug_run can still note the cause.
        watch_map.hit_count = 0;
        return true;  // one instruction, whatever it meets
    }

    StopReport stop;
    if (run.first_entry) test_first_entry(run, address, stop);
    test_temporary_stop(run, address, stop);
    test_breakpoints(run, address, stop);
    // A limit of zero or less means none. Tested last, it gives way to any other cause found at
    // the same instruction.
    if (run.instruction_limit > 0 &&
        run.instructions >= static_cast<std::uint64_t>(run.instruction_limit)) {
        note_stop(stop, StopCause::instruction_limit, machine.cpu.pc);
    }
    if (stop.cause == StopCause::none) return true;

    run.stop = stop;
    run.running = false;
    // The hook goes before on_stop is called, so a callback that begins a new run keeps the hook
    // it sets.
    remove_hook(run);
    if (run.on_stop != nullptr) run.on_stop(run.stop_context);
    return false;
}

// Takes the watch state now and, if keep is set, puts it back when the scope ends, by whatever way
// it is left.
WatchStateKeeper::WatchStateKeeper(bool keep) : keep_(keep), state_(machine.watch_state) {}

WatchStateKeeper::~WatchStateKeeper() {
    if (keep_) machine.watch_state = state_;
}
