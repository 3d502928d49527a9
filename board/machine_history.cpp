/*
 * Keeps a log of the machine's recent past and takes the machine back in it. Kept states, coded
 * whole or as differences, are the places a return can start from; the entries between them hold
 * what reached the machine from outside a run, and a separate list holds the tape accesses made
 * inside runs. Going back restores a kept state and, except for a rewind, runs the processor
 * again, applying the entries at their steps and answering tape reads from the list. Entries and
 * tape accesses are numbered absolutely, so the numbers stay valid when the front is dropped.
 */
#include "board/machine_history.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "board/machine_config.h"
#include "board/run_loop.h"
#include "board/state_codec.h"
#include "board/state_delta.h"
#include "board/state_restore.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "devices/key_queue.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "devices/terminal.h"

namespace {

// A state entry carries no bytes: it marks where among the entries a kept state was taken, so that
// a replay can start right behind it. The other kinds are changes that a replay has to apply from
// the log.
enum class EntryKind : std::uint8_t { state, registers, pacing, key_queue, simulation, tape_place };

using Text = std::shared_ptr<const std::vector<std::uint8_t>>;

// One thing that happened, in the order it happened, after step `position`.
struct Entry {
    // An entry at position 100 is applied after step 100 and before step 101; entries with the
    // same position are applied in log order.
    std::uint64_t position = 0;
    EntryKind kind = EntryKind::state;
    std::vector<std::uint8_t> bytes;  // the record as the state codec writes it
    Text text;                        // simulation: its text, or none
};

// One point to return to. A state that is not whole can be rebuilt only from the nearest whole one
// before it, through the differences between, so the front of the deque has to be a whole state.
struct KeptState {
    std::uint64_t position = 0;
    std::uint64_t cycles = 0;
    std::uint64_t entry = 0;          // the number of its entry
    std::uint64_t tape_accesses = 0;  // tape accesses logged before it
    bool paced = true;
    bool whole = true;  // coded against nothing; else against the state before
    std::size_t size = 0;
    std::vector<std::uint8_t> coded;
};

// One byte moved during a recorded run, read or written alike. In a replay the value answers a
// read, and position_after moves the replay's own record of the tape's place.
struct TapeAccess {
    std::int32_t position_after;
    std::uint8_t value;
};

// What the entries said last, to tell a change from no change.
struct Logged {
    Cpu6803 cpu;
    IoRegisters io{};
    std::vector<std::uint8_t> key_queue;
    std::vector<std::uint8_t> simulation;
    std::vector<std::uint8_t> tape_place;
    // Used for comparison only and never followed, since the text it points to may have been freed
    // in the meantime.
    const std::uint8_t* text = nullptr;
    // Tells a new text from the old one when it happens to lie at the same address.
    std::uint64_t text_loads = 0;
    Text text_copy;
    bool paced = true;
};

struct History {
    bool recording = false;
    bool replaying = false;
    bool in_run = false;
    HistoryLimits limits;
    std::deque<Entry> entries;
    std::uint64_t first_entry = 0;  // the number of entries.front()
    std::deque<KeptState> states;
    std::deque<TapeAccess> tape_accesses;
    std::uint64_t first_tape_access = 0;
    // The next difference is coded against these bytes, so they must belong to states.back(). A
    // rewind puts in those of the state it lands on; a replay that cuts the log is followed by a
    // whole state, which does not need them.
    std::vector<std::uint8_t> newest_state;  // the newest kept state, whole
    int states_in_group = 0;
    Logged logged;
    std::vector<std::uint8_t> scratch;
};

History history;

// A replay under way: the tape as the log says it is, the next tape access of the log,
// the pacing of the runs, and the stop test with what it found.
struct Replay {
    TapeImage tape_place;
    std::uint64_t tape_cursor = 0;
    bool paced = true;
    bool diverged = false;
    std::uint64_t run_start = 0;  // the steps taken when the present run began
    std::uint64_t run_steps = 0;  // steps of the present run
    std::uint64_t steps_left = 0;
    HistoryStopTest stops = nullptr;
    void* context = nullptr;
    bool stopped = false;
    std::uint64_t last_stop = 0;
    // The text last copied into the simulation, known by its address, so that successive entries
    // sharing one text have it copied once.
    const std::vector<std::uint8_t>* applied_text = nullptr;
};

Replay replay;

// Machine time at the present speed (kHz: cycles per millisecond).
std::uint64_t cycles_of(int milliseconds) {
    // Negative times count as 0 and speeds below 1 as 1. The factors are widened first, so the
    // product is formed in 64 bits: 5,000 ms at 1,000 kHz are 5,000,000 cycles.
    return static_cast<std::uint64_t>(std::max(milliseconds, 0)) *
           static_cast<std::uint64_t>(std::max(machine_config.speed_khz, 1));
}

bool same_cpu(const Cpu6803& a, const Cpu6803& b) {
    return a.a == b.a && a.b == b.b && a.x == b.x && a.sp == b.sp && a.pc == b.pc && a.cc == b.cc;
}

void encode_registers_and_io(std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    StateWriter out(bytes);
    encode_registers(out, machine.cpu);
    out.bytes(machine.io);
}

void decode_registers_and_io(const std::vector<std::uint8_t>& bytes) {
    StateReader in(bytes);
    decode_registers(in, machine.cpu);
    in.bytes(machine.io);
}

template <typename Encode>
void encode_into(std::vector<std::uint8_t>& bytes, Encode encode) {
    bytes.clear();
    StateWriter out(bytes);
    encode(out);
}

// The copy leaves out the terminating zero, which apply puts back. It is shared, so the entries
// that follow the progress through one text hold the same copy instead of one each.
Text copy_of_simulation_text() {
    const std::uint8_t* text = keyboard_simulation.text.get();
    if (text == nullptr) return nullptr;
    const std::uint8_t* end = text;
    while (*end != 0) ++end;
    return std::make_shared<const std::vector<std::uint8_t>>(text, end);
}

bool simulation_text_changed() {
    return keyboard_simulation.text.get() != history.logged.text ||
           simulation_text_loads != history.logged.text_loads;
}

// What the entries say from now on is what the machine holds now.
void note_present() {
    // Without this, the next log_changes after a restore would log the restored values as changes
    // from outside. The pacing is not touched here; forget_after sets it separately.
    Logged& logged = history.logged;
    logged.cpu = machine.cpu;
    logged.io = machine.io;
    encode_into(logged.key_queue, [](StateWriter& out) { encode_key_queue(out, key_queue); });
    encode_into(logged.simulation,
                [](StateWriter& out) { encode_simulation_progress(out, keyboard_simulation); });
    encode_into(logged.tape_place, [](StateWriter& out) { encode_tape_place(out, tape); });
    if (simulation_text_changed()) logged.text_copy = copy_of_simulation_text();
    logged.text = keyboard_simulation.text.get();
    logged.text_loads = simulation_text_loads;
}

void add_entry(EntryKind kind, std::vector<std::uint8_t> bytes, Text text = nullptr) {
    history.entries.push_back({history_position(), kind, std::move(bytes), std::move(text)});
}

// Logs what changed since the entries last said it.
void log_changes() {
    // Each part is compared with its last record and logged on its own, so a key press does not
    // write the tape's place again, and a second call with nothing changed adds no entry.
    Logged& logged = history.logged;
    std::vector<std::uint8_t>& scratch = history.scratch;
    if (!same_cpu(machine.cpu, logged.cpu) || machine.io != logged.io) {
        encode_registers_and_io(scratch);
        add_entry(EntryKind::registers, scratch);
        logged.cpu = machine.cpu;
        logged.io = machine.io;
    }
    encode_into(scratch, [](StateWriter& out) { encode_key_queue(out, key_queue); });
    if (scratch != logged.key_queue) {
        logged.key_queue = scratch;
        add_entry(EntryKind::key_queue, scratch);
    }
    bool new_text = simulation_text_changed();
    if (new_text) {
        logged.text_copy = copy_of_simulation_text();
        logged.text = keyboard_simulation.text.get();
        logged.text_loads = simulation_text_loads;
    }
    encode_into(scratch,
                [](StateWriter& out) { encode_simulation_progress(out, keyboard_simulation); });
    // A new text needs an entry even when the progress encodes to the same bytes, or a replay
    // would go on with the old text.
    if (new_text || scratch != logged.simulation) {
        logged.simulation = scratch;
        add_entry(EntryKind::simulation, scratch, logged.text_copy);
    }
    encode_into(scratch, [](StateWriter& out) { encode_tape_place(out, tape); });
    if (scratch != logged.tape_place) {
        logged.tape_place = scratch;
        add_entry(EntryKind::tape_place, scratch);
    }
}

std::uint64_t tape_access_count() {
    return history.first_tape_access + history.tape_accesses.size();
}

// Forgets the oldest group of states (a whole one and its differences) while the next
// group alone still reaches back over the window.
void forget_the_oldest() {
    auto& states = history.states;
    const std::uint64_t window = cycles_of(history.limits.window_ms);
    const std::uint64_t now = machine.total_cycles;
    for (;;) {
        // next finds the whole state that begins the second group. With one group left the loop
        // ends, so a way back remains however old it is. The std::min gives age 0 to a state whose
        // cycle count lies above now. With a window of 60,000 ms at 1,000 kHz, the first group
        // goes once the second group's whole state is 60,000,000 cycles old.
        std::size_t next = 1;
        while (next < states.size() && !states[next].whole) ++next;
        if (next >= states.size() || now - std::min(now, states[next].cycles) < window) break;
        states.erase(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(next));
    }
    if (states.empty()) return;
    // A replay starts at a kept state, so entries and tape accesses from before the first
    // remaining one are of no more use. first_entry and first_tape_access move on by the number
    // erased, which keeps the absolute numbers right.
    std::uint64_t first = states.front().entry;
    history.entries.erase(
        history.entries.begin(),
        history.entries.begin() + static_cast<std::ptrdiff_t>(first - history.first_entry));
    history.first_entry = first;
    std::uint64_t accesses = states.front().tape_accesses;
    history.tape_accesses.erase(
        history.tape_accesses.begin(),
        history.tape_accesses.begin() +
            static_cast<std::ptrdiff_t>(accesses - history.first_tape_access));
    history.first_tape_access = accesses;
}

void keep_state(bool whole) {
    // Changes from outside go into the log before the state's own entry: a replay from this state
    // starts behind that entry, and one from an earlier state needs them to arrive at the same
    // machine.
    log_changes();
    std::vector<std::uint8_t> bytes;
    encode_machine_state(bytes);
    // A difference needs a state of the same size before it, as kept_state_bytes refuses a change
    // of size within a group. With states_per_full at 5, a whole state is followed by four
    // differences and the sixth state is whole again.
    whole = whole || history.states.empty() || history.newest_state.size() != bytes.size() ||
            history.states_in_group >= history.limits.states_per_full;
    KeptState kept;
    kept.position = history_position();
    kept.cycles = machine.total_cycles;
    // This is the number the state entry added below will get, so it has to be taken before
    // add_entry.
    kept.entry = history.first_entry + history.entries.size();
    kept.tape_accesses = tape_access_count();
    kept.paced = history.logged.paced;
    kept.whole = whole;
    kept.size = bytes.size();
    code_difference(bytes, whole ? std::span<const std::uint8_t>{} : history.newest_state,
                    kept.coded);
    history.states.push_back(std::move(kept));
    add_entry(EntryKind::state, {});
    history.states_in_group = whole ? 1 : history.states_in_group + 1;
    // Swapped only now, because code_difference still needed the bytes of the state before.
    history.newest_state.swap(bytes);
    note_present();
    forget_the_oldest();
}

// The whole bytes of kept state index.
bool kept_state_bytes(std::size_t index, std::vector<std::uint8_t>& bytes) {
    std::size_t start = index;
    while (!history.states[start].whole) --start;
    // The whole state is applied onto zeros and the differences onto the result. For state 7 with
    // its whole state at 5, the codings of 5, 6 and 7 are applied in turn.
    bytes.assign(history.states[index].size, 0);
    for (std::size_t k = start; k <= index; ++k) {
        if (history.states[k].size != bytes.size() ||
            !apply_difference(history.states[k].coded, bytes)) {
            return false;
        }
    }
    return true;
}

bool decode_kept_state(std::size_t index, StateImage& image, std::vector<std::uint8_t>& bytes) {
    return kept_state_bytes(index, bytes) &&
           decode_machine_state(bytes, image) == StateProblem::none;
}

// The latest kept state at or before position, or -1.
long long latest_state_at(std::uint64_t position) {
    // The search goes from the newest state down, so that the replay from the one found has the
    // least to run.
    for (std::size_t k = history.states.size(); k-- > 0;) {
        if (history.states[k].position <= position) return static_cast<long long>(k);
    }
    return -1;
}

// The replay's instruction hook: counts the steps of the run and asks the stop test.
// The machine's totals count a run's steps only at its end, hence the count here.
bool replay_step(void*, int, int) {
    ++replay.run_steps;
    const std::uint64_t step = replay.run_start + replay.run_steps;
    // A later hit overwrites an earlier one, so last_stop ends up as the latest step of the replay
    // at which the test held.
    if (replay.stops != nullptr && replay.stops(replay.context, step)) {
        replay.stopped = true;
        replay.last_stop = step;
    }
    // False ends the run at the exact step: from position 100 to target 120, steps_left is 20 and
    // the twentieth call returns false.
    return replay.run_steps < replay.steps_left;
}

// Runs the processor on until it has taken `target` steps. An undefined opcode ends a
// run after its step; the stop test is asked after it too.
void run_to(std::uint64_t target) {
    // A run can end early at an undefined opcode, so runs are started until the target is reached.
    // The budget is the largest there is, which leaves it to the hook to end the run.
    while (history_position() < target) {
        replay.run_start = history_position();
        replay.run_steps = 0;
        replay.steps_left = target - replay.run_start;
        RunReport report = run_instructions({.budget = std::numeric_limits<std::int64_t>::max(),
                                             .paced = replay.paced,
                                             .stop_address = -1});
        if (report.stop == RunStop::invalid_opcode && replay.stops != nullptr &&
            replay.stops(replay.context, history_position())) {
            replay.stopped = true;
            replay.last_stop = history_position();
        }
    }
}

void apply(const Entry& entry) {
    switch (entry.kind) {
        case EntryKind::state: break;
        case EntryKind::registers: decode_registers_and_io(entry.bytes); break;
        case EntryKind::pacing: replay.paced = entry.bytes[0] != 0; break;
        case EntryKind::key_queue: {
            StateReader in(entry.bytes);
            decode_key_queue(in, key_queue);
            break;
        }
        case EntryKind::simulation: {
            StateReader in(entry.bytes);
            decode_simulation_progress(in, keyboard_simulation);
            if (entry.text.get() != replay.applied_text) {
                replay.applied_text = entry.text.get();
                keyboard_simulation.text.reset();
                if (entry.text != nullptr) {
                    const std::vector<std::uint8_t>& text = *entry.text;
                    keyboard_simulation.text.reset(new (std::nothrow)
                                                       std::uint8_t[text.size() + 1]);
                    // Without memory for the text the replay cannot follow the recording, so it is
                    // marked as diverged and run_replay returns false.
                    if (keyboard_simulation.text == nullptr) {
                        replay.diverged = true;
                        break;
                    }
                    std::copy(text.begin(), text.end(), keyboard_simulation.text.get());
                    keyboard_simulation.text[text.size()] = 0;
                }
            }
            break;
        }
        case EntryKind::tape_place: {
            StateReader in(entry.bytes);
            decode_tape_place(in, replay.tape_place);
            break;
        }
    }
}

struct ReplayEnd {
    std::uint64_t entries = 0;  // entries applied, counted from the first kept
    std::uint64_t tape_accesses = 0;
};

// Restores kept state `from` and replays the log after it up to step target. The
// host hears nothing meanwhile, and the instruction hook in place is put back. The tape
// follows the log's only at the end, and only with place_tape.
bool run_replay(std::size_t from, std::uint64_t target, ReplayEnd& end, bool place_tape = true) {
    auto image = std::make_unique<StateImage>();
    std::vector<std::uint8_t> bytes;
    // Decoding works on copies, so a state that cannot be rebuilt returns here before the machine
    // is changed.
    if (!decode_kept_state(from, *image, bytes)) return false;
    const KeptState& kept = history.states[from];
    const TapeImage& saved_tape = image->get<TapeImage>();
    replay.tape_place.loaded = saved_tape.loaded;
    replay.tape_place.write_protected = saved_tape.write_protected;
    replay.tape_place.position = saved_tape.position;
    replay.tape_place.length = saved_tape.length;
    replay.tape_place.folder = saved_tape.folder;
    replay.tape_place.file_name = saved_tape.file_name;
    replay.tape_cursor = kept.tape_accesses;
    replay.paced = kept.paced;
    replay.diverged = false;
    replay.stopped = false;
    replay.applied_text = nullptr;
    restore_machine_state(*image, {.tape = false, .speed = false});

    // What the machine prints again while it replays is not printed anew (a transcript
    // would get it twice).
    Host host = installed_host();
    install_host({});
    PrintObserver observer = set_print_observer(nullptr);
    InstructionHook previous = set_instruction_hook({replay_step, nullptr});
    history.replaying = true;
    // The + 1 steps over the state's own entry. Entries at target itself are applied too, so the
    // machine ends up with the changes made from outside after that step.
    std::size_t next = static_cast<std::size_t>(kept.entry - history.first_entry) + 1;
    for (; next < history.entries.size() && history.entries[next].position <= target; ++next) {
        run_to(history.entries[next].position);
        apply(history.entries[next]);
    }
    run_to(target);
    history.replaying = false;
    set_instruction_hook(previous);
    set_print_observer(observer);
    install_host(host);

    if (place_tape) restore_tape_place(replay.tape_place);
    end.entries = next;
    end.tape_accesses = replay.tape_cursor;
    return !replay.diverged;
}

// Forgets what the log holds after a replay's end and goes on recording from there.
void forget_after(const ReplayEnd& end) {
    // end.entries counts from the front of the deque, while a state's entry number is absolute,
    // hence first_entry in the test below. With first_entry at 40 and 10 entries left, the states
    // with entry 50 or above are dropped.
    history.entries.resize(static_cast<std::size_t>(end.entries));
    while (!history.states.empty() &&
           history.states.back().entry >= history.first_entry + end.entries) {
        history.states.pop_back();
    }
    history.tape_accesses.resize(
        static_cast<std::size_t>(end.tape_accesses - history.first_tape_access));
    history.logged.paced = replay.paced;
    note_present();
}

void restore_bytes(const std::vector<std::uint8_t>& bytes) {
    auto image = std::make_unique<StateImage>();
    if (decode_machine_state(bytes, *image) != StateProblem::none) return;
    restore_machine_state(*image, {.speed = false});
}

}  // namespace

std::uint64_t history_position() {
    // Undefined opcodes have a counter of their own, so both are added to get a position that also
    // counts their steps.
    return machine.total_instructions + machine.total_invalid_opcodes;
}

void history_start(const HistoryLimits& limits) {
    // history_clear passes history.limits itself as the argument. That works because history_stop
    // puts the limits back after emptying the rest, before they are read here.
    history_stop();
    history.limits = limits;
    // Both limits are raised to at least 1, so a keyframe interval of 0 or less cannot ask for a
    // state when no time has passed.
    history.limits.keyframe_ms = std::max(history.limits.keyframe_ms, 1);
    history.limits.states_per_full = std::max(history.limits.states_per_full, 1);
    history.recording = true;
    keep_state(true);
}

void history_stop() {
    HistoryLimits limits = history.limits;
    history = History{};
    history.limits = limits;
}

bool history_recording() {
    return history.recording;
}

void history_clear() {
    if (history.recording) {
        history_start(history.limits);
    } else {
        history_stop();
    }
}

void history_cut() {
    if (history.recording && !history.replaying) keep_state(false);
}

std::size_t history_memory_bytes() {
    std::size_t total = history.newest_state.capacity() + history.scratch.capacity() +
                        history.tape_accesses.size() * sizeof(TapeAccess);
    for (const KeptState& kept : history.states) total += sizeof kept + kept.coded.capacity();
    const std::vector<std::uint8_t>* last_text = nullptr;
    for (const Entry& entry : history.entries) {
        total += sizeof entry + entry.bytes.capacity();
        // Entries share their text, so its bytes are added when it turns up and not again for the
        // following entries that hold the same one.
        if (entry.text != nullptr && entry.text.get() != last_text) {
            last_text = entry.text.get();
            total += entry.text->capacity();
        }
    }
    return total;
}

std::size_t history_state_count() {
    return history.states.size();
}

std::uint64_t history_oldest_cycles() {
    return history.states.empty() ? 0 : history.states.front().cycles;
}

void history_run_starting(bool paced) {
    if (!history.recording || history.replaying) return;
    // What changed since the last run belongs before the first step of this one, so it must be
    // logged while history_position still gives that place.
    log_changes();
    if (paced != history.logged.paced) {
        history.logged.paced = paced;
        add_entry(EntryKind::pacing, {static_cast<std::uint8_t>(paced ? 1 : 0)});
    }
    history.in_run = true;
}

void history_run_ended() {
    if (!history.recording || history.replaying) return;
    history.in_run = false;
    // What the run did to the registers and ports is taken over without an entry, because a replay
    // gets the same values by taking the same steps.
    history.logged.cpu = machine.cpu;
    history.logged.io = machine.io;
    // Where the run left the tape, the log of its accesses tells; only a move from
    // outside (a seek, another tape) makes an entry.
    encode_into(history.scratch, [](StateWriter& out) { encode_tape_place(out, tape); });
    if (history.scratch != history.logged.tape_place) history.logged.tape_place = history.scratch;
}

void history_tick_ended() {
    if (!history.recording || history.replaying || history.states.empty()) return;
    log_changes();
    const KeptState& newest = history.states.back();
    // With keyframe_ms at 1,000 and a speed of 1,000 kHz the limit is 1,000,000 cycles; ticks of
    // 78,000 cycles reach it at the thirteenth, with 1,014,000.
    if (machine.total_cycles - std::min(machine.total_cycles, newest.cycles) >=
        cycles_of(history.limits.keyframe_ms)) {
        keep_state(false);
    }
}

bool history_replaying() {
    return history.replaying;
}

void history_tape_accessed(int value) {
    // Accesses outside a run are left out, since a replay would not repeat them and the cursor
    // would fall out of step; a move they cause is logged as a tape_place entry instead.
    if (!history.recording || history.replaying || !history.in_run) return;
    history.tape_accesses.push_back(
        {static_cast<std::int32_t>(tape.position), static_cast<std::uint8_t>(value)});
}

int history_replayed_tape_read() {
    std::uint64_t index = replay.tape_cursor - history.first_tape_access;
    // Running past the log means the replay has taken another course than the recording. The flag
    // makes run_replay report that, and the 0 lets the run come to its end.
    if (index >= history.tape_accesses.size()) {
        replay.diverged = true;
        return 0;
    }
    const TapeAccess& access = history.tape_accesses[static_cast<std::size_t>(index)];
    replay.tape_place.position = access.position_after;
    ++replay.tape_cursor;
    return access.value;
}

void history_replayed_tape_write() {
    // A write uses up one logged access just as a read does; the byte written is not compared with
    // the logged one.
    history_replayed_tape_read();
}

bool history_rewind(int milliseconds) {
    if (!history.recording || history.states.empty()) return false;
    log_changes();
    const std::uint64_t now = machine.total_cycles;
    const std::uint64_t back = cycles_of(milliseconds);
    const std::uint64_t present = history_position();
    long long chosen = -1;
    // The newest state at least the asked time back is chosen, and nothing is replayed from it, so
    // the rewind can go further back than asked. With now at 12,000,000 cycles and 5,000,000 to go
    // back, states at 6,000,000 and 7,014,000 give the first, as the second would need 12,014,000.
    for (std::size_t k = history.states.size(); k-- > 0;) {
        if (history.states[k].cycles + back <= now) {
            chosen = static_cast<long long>(k);
            break;
        }
    }
    // When the history does not reach that far, its oldest state serves, provided it lies before
    // the present step.
    if (chosen < 0 && history.states.front().position < present) chosen = 0;
    if (chosen < 0) return false;
    std::size_t index = static_cast<std::size_t>(chosen);

    auto image = std::make_unique<StateImage>();
    std::vector<std::uint8_t> bytes;
    if (!decode_kept_state(index, *image, bytes)) return false;
    // Asked before the restore, so that a refusal returns with the machine not yet restored and
    // the log not yet cut.
    if (!make_way_for_tape(image->get<TapeImage>())) {
        post_warning(kTapeOpenErrorMessage);
        return false;
    }
    restore_machine_state(*image, {.speed = false});
    const KeptState& kept = history.states[index];
    // forget_after takes the pacing from replay, and no replay has set it on this path. The + 1
    // below keeps the state's own entry, and with it the state.
    replay.paced = kept.paced;
    forget_after({kept.entry - history.first_entry + 1, kept.tape_accesses});
    history.newest_state.swap(bytes);
    // The next difference joins the group of the state landed on, so the group's count is taken
    // again, back to its whole state: a whole state and two differences give 3.
    history.states_in_group = 0;
    for (std::size_t k = history.states.size(); k-- > 0;) {
        ++history.states_in_group;
        if (history.states[k].whole) break;
    }
    return true;
}

bool history_replay_to(std::uint64_t position) {
    if (!history.recording) return false;
    log_changes();
    if (position > history_position()) return false;
    long long from = latest_state_at(position);
    if (from < 0) return false;
    ReplayEnd end;
    bool exact = run_replay(static_cast<std::size_t>(from), position, end);
    forget_after(end);
    // Whole, because newest_state may hold the bytes of a state that forget_after has just
    // dropped, and a difference against them could not be rebuilt.
    keep_state(true);
    return exact;
}

bool history_step_back() {
    if (!history.recording) return false;
    log_changes();
    const std::uint64_t present = history_position();
    if (present == 0) return false;
    // A state kept at the present step lies past the place wanted, so the search starts one step
    // earlier.
    long long from = latest_state_at(present - 1);
    if (from < 0) return false;

    std::vector<std::uint8_t> now_bytes;
    encode_machine_state(now_bytes);
    std::vector<std::uint8_t> check;
    ReplayEnd end;
    // The log is first tried out: a replay to the present must give the same bytes as the machine
    // holds now. Only then does a second replay from the same state stop one step short.
    bool exact = run_replay(static_cast<std::size_t>(from), present, end);
    if (exact) {
        encode_machine_state(check);
        exact = check == now_bytes;
    }
    if (!exact) {
        // On a mismatch the present is put back and the log is not cut. The whole state kept here
        // lets replays to later steps start after the stretch that could not be repeated.
        restore_bytes(now_bytes);
        note_present();
        keep_state(true);
        return false;
    }
    run_replay(static_cast<std::size_t>(from), present - 1, end);
    forget_after(end);
    keep_state(true);
    return true;
}

bool history_find_last_stop(HistoryStopTest stops, void* context, std::uint64_t& found) {
    if (!history.recording) return false;
    log_changes();
    const std::uint64_t present = history_position();
    const int watch_state = machine.watch_state;
    std::vector<std::uint8_t> now_bytes;
    encode_machine_state(now_bytes);

    bool any = false;
    // The stretches between states are searched from the newest back, and the first with a hit
    // holds the last stop. With states at 0, 100 and 250 and the present at 300, the replays test
    // steps 251 to 299, then 101 to 250, then 1 to 100.
    std::uint64_t bound = present;  // stops count before this step only
    for (std::size_t k = history.states.size(); k-- > 0 && !any;) {
        const std::uint64_t start = history.states[k].position;
        if (start >= bound) continue;
        ReplayEnd end;
        replay.stops = stops;
        replay.context = context;
        run_replay(k, bound - 1, end, false);
        // Cleared after each stretch, so that a later replay for a step back or a move does not
        // ask this test.
        replay.stops = nullptr;
        if (replay.stopped) {
            any = true;
            found = replay.last_stop;
        }
        // The step at which this state was kept has not been tested yet; the + 1 makes it the last
        // step of the next stretch.
        bound = start + 1;
    }
    // The search leaves the log uncut and only the machine has moved, so putting back the saved
    // bytes and noting them as the present is enough to go on recording.
    restore_bytes(now_bytes);
    machine.watch_state = watch_state;
    note_present();
    return any;
}
