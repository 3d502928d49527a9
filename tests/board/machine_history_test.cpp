// The machine's history: the coding of differences, replays that give back every tick
// of a BASIC session with keys, typing and tape reads byte for byte, stepping back one
// step at a time, finding the last stop, rewinding, the tape left alone by replays, and
// the memory the history takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/key_port.h"
#include "board/machine_history.h"
#include "board/state_delta.h"
#include "board/state_image.h"
#include "core/headless_host.h"
#include "core/host.h"
#include "devices/key_queue.h"
#include "tests/support/basic_machine.h"

namespace {

using StateBytes = std::vector<std::uint8_t>;

constexpr int kLetterA = 0x41;
constexpr int kReturnKey = 0x0D;
constexpr int kEscapeKey = 0x1B;

// Reads the tape a byte a loop, shows the keys INKEY$ gets, prints what it read.
constexpr const char* kTapeAndKeysProgram =
    "10 A=PEEK(32777):K$=INKEY$\r"
    "20 IF K$<>\"\" THEN PRINT \"<\";K$;\">\";\r"
    "30 S=S+A:PRINT A;:GOTO 10\r";

TEST(StateDeltaTest, DifferencesComeBackExactly) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> base;
        std::vector<std::uint8_t> bytes;
        std::size_t largest_code;
    };
    std::vector<std::uint8_t> zeros(10000, 0);
    std::vector<std::uint8_t> sparse = zeros;
    sparse[0] = 1;
    sparse[5000] = 2;
    sparse[5002] = 3;
    sparse[9999] = 4;
    std::vector<std::uint8_t> noise(10000);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 31 + 7);
    const Case cases[] = {
        {"nothing", {}, {}, 0},
        {"the same bytes", noise, noise, 4},
        {"empty memory against nothing", {}, zeros, 4},
        {"a few changes, at both ends too", zeros, sparse, 20},
        {"everything changed", zeros, noise, 10010},
        {"against nothing", {}, noise, 10010},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> code;
        code_difference(c.bytes, c.base, code);
        EXPECT_LE(code.size(), c.largest_code) << c.what;
        std::vector<std::uint8_t> result =
            c.base.empty() ? std::vector<std::uint8_t>(c.bytes.size()) : c.base;
        ASSERT_TRUE(apply_difference(code, result)) << c.what;
        EXPECT_EQ(result, c.bytes) << c.what;
    }
}

TEST(StateDeltaTest, ACodeThatDoesNotFitIsRefused) {
    std::vector<std::uint8_t> code;
    std::vector<std::uint8_t> bytes(100, 1);
    code_difference(bytes, {}, code);
    std::vector<std::uint8_t> shorter(99);
    EXPECT_FALSE(apply_difference(code, shorter));
    std::vector<std::uint8_t> cut(code.begin(), code.end() - 1);
    std::vector<std::uint8_t> target(100);
    EXPECT_FALSE(apply_difference(cut, target));
    EXPECT_FALSE(apply_difference(std::vector<std::uint8_t>{0x80}, target)) << "a count cut short";
}

// 64-bit FNV-1a: RAM is compared through it at the ticks whose copy is not kept.
std::uint64_t fingerprint(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

struct TickRecord {
    std::uint64_t position;
    std::uint64_t ram;
    Cpu6803 cpu;
    IoRegisters io;
    bool exact_registers;  // no key or jump was pending when the tick ended
};

bool same_cpu(const Cpu6803& a, const Cpu6803& b) {
    return a.a == b.a && a.b == b.b && a.x == b.x && a.sp == b.sp && a.pc == b.pc && a.cc == b.cc;
}

class MachineHistoryTest : public BasicMachine {
  protected:
    void TearDown() override {
        history_stop();
        BasicMachine::TearDown();
    }

    // Runs the session: the program typed, RUN keyed in, keys pressed at chosen ticks
    // while it reads the tape, BREAK, then a line typed again. Every tick is recorded,
    // with the whole state for the ticks in `whole_at`.
    void run_session(int ticks_after_run) {
        mount("data.k7", pattern_bytes(5000));
        record_tick(true);
        type(kTapeAndKeysProgram);
        ticks(3);
        const int run_keys[] = {0x52, 0x55, 0x4E, kReturnKey};  // R U N Return
        for (int key : run_keys) {
            press(key);
            recorded_ticks(2);
        }
        for (int t = 0; t < ticks_after_run; ++t) {
            if (t % 37 == 5) press(kLetterA + t % 26);
            if (t % 53 == 11) {
                press(kLetterA + 1);
                press(kLetterA + 2);  // the second waits in the queue
            }
            recorded_ticks(1);
        }
        press(kEscapeKey);
        recorded_ticks(5);
        load_clipboard_text("PRINT 6*7\r");
        start_simulation();
        while (simulation_state() != SimulationState::idle) recorded_ticks(1, false);
        recorded_ticks(10);
        ASSERT_TRUE(screen_shows(" 42"));
    }

    // Ticks as the main window's timer gives them. Each tick's end is recorded (RAM,
    // registers); some ticks' whole state is recorded too, where a replay to that step
    // must give it back: after everything that came before the tick's first step (the
    // keys pressed, the type-ahead queue's tick), which is what a step's state holds.
    void recorded_ticks(int n, bool exact_registers = true) {
        for (int i = 0; i < n; ++i) {
            key_queue_tick();
            if (records.size() % 25 == 1 && simulation_state() == SimulationState::idle) {
                whole.push_back({history_position(), state_now()});
            }
            emulation_tick();
            record_tick(exact_registers);
        }
    }

    void record_tick(bool exact_registers) {
        records.push_back({history_position(), fingerprint(machine.memory), machine.cpu, machine.io,
                           exact_registers});
        if (records.size() % 25 == 1) ram_copies.push_back({history_position(), machine.memory});
    }

    std::vector<TickRecord> records;
    std::vector<std::pair<std::uint64_t, StateBytes>> whole;
    std::vector<std::pair<std::uint64_t, std::array<std::uint8_t, 0x10000>>> ram_copies;
};

// Replays the whole history forward and checks RAM and registers at every recorded tick.
struct TickChecker {
    const std::vector<TickRecord>* records;
    const std::vector<std::pair<std::uint64_t, std::array<std::uint8_t, 0x10000>>>* copies;
    int checked = 0;
    int checked_copies = 0;
    int mismatches = 0;

    static bool visit(void* context, std::uint64_t step) {
        auto* self = static_cast<TickChecker*>(context);
        return self->check(step);
    }
    // The replay meets the steps segment by segment, the newest segment first.
    bool check(std::uint64_t step) {
        auto record =
            std::lower_bound(records->begin(), records->end(), step,
                             [](const TickRecord& r, std::uint64_t s) { return r.position < s; });
        if (record != records->end() && record->position == step) {
            ++checked;
            if (fingerprint(machine.memory) != record->ram) ++mismatches;
            if (record->exact_registers &&
                (!same_cpu(machine.cpu, record->cpu) || machine.io != record->io)) {
                ++mismatches;
            }
        }
        auto copy = std::lower_bound(copies->begin(), copies->end(), step,
                                     [](const auto& c, std::uint64_t s) { return c.first < s; });
        if (copy != copies->end() && copy->first == step) {
            ++checked_copies;
            if (machine.memory != copy->second) ++mismatches;
        }
        return false;
    }
};

class ReplayTest : public MachineHistoryTest, public ::testing::WithParamInterface<int> {};

// With a kept state every second, and with only the first state kept (every tick then
// replayed from the start through every key, typed character and tape byte).
TEST_P(ReplayTest, ReplayGivesBackRamAndRegistersAtEveryTick) {
    history_start({.window_ms = 10'000'000, .keyframe_ms = GetParam(), .states_per_full = 10});
    run_session(1500);
    ASSERT_GT(records.size(), 1500u);
    StateBytes present = state_now();

    // Steps are replayed in segments from the newest kept state back; each segment is
    // replayed from its state, so every tick is met once.
    TickChecker checker{&records, &ram_copies};
    std::uint64_t found = 0;
    // The checker never stops the replay, so the whole history is walked: it returns the
    // steps it checked through its own count.
    history_find_last_stop(&TickChecker::visit, &checker, found);
    EXPECT_EQ(checker.mismatches, 0);
    EXPECT_EQ(checker.checked + 2, static_cast<int>(records.size()))
        << "every tick but the first (the oldest state itself) and the present";
    EXPECT_EQ(checker.checked_copies + 1, static_cast<int>(ram_copies.size()));
    EXPECT_EQ(state_now(), present) << "searching leaves the machine as it was";

    // A replay to a tick gives back its whole state: memory, registers, screen, queue,
    // keyboard simulation, the tape's place. Latest first: a replay forgets what follows.
    // With a single kept state every replay starts from the beginning: a few suffice.
    const std::size_t first = GetParam() > 1000 ? whole.size() - 3 : 0;
    for (std::size_t k = whole.size(); k-- > first;) {
        ASSERT_TRUE(history_replay_to(whole[k].first)) << k;
        EXPECT_EQ(difference(state_now(), whole[k].second), "the same")
            << "tick at step " << whole[k].first;
    }
}

INSTANTIATE_TEST_SUITE_P(KeptStates, ReplayTest, ::testing::Values(1000, 100'000'000));

TEST_F(MachineHistoryTest, StepBackGivesBackEachEarlierStep) {
    history_start();
    type("10 FOR I=1 TO 3:PRINT I:NEXT\rRUN\r");
    ticks(2);
    // The state before each step, with what reached the machine before the step.
    std::vector<StateBytes> steps;
    for (int i = 0; i < 300; ++i) {
        if (i == 100) put_key_in_port(0x41);  // a key between two steps
        if (i == 200) key_queue_push({0x42, 0});
        steps.push_back(state_now());
        run_cycles(1);
    }
    for (std::size_t k = steps.size(); k-- > 0;) {
        ASSERT_TRUE(history_step_back()) << k;
        ASSERT_EQ(difference(state_now(), steps[k]), "the same") << "step " << k;
    }
}

// What the machine prints again while a replay brings a step back is not printed anew:
// a transcript recording meanwhile would hold it twice.
std::vector<int> printed_codes;

TEST_F(MachineHistoryTest, AReplayPrintsNothingAnew) {
    history_start();
    type("10 FOR I=1 TO 5000:PRINT I:NEXT\rRUN\r");
    printed_codes.clear();
    PrintObserver before = set_print_observer([](int code) { printed_codes.push_back(code); });
    ticks(3);
    std::size_t printed = printed_codes.size();
    ASSERT_GT(printed, 0u);
    ASSERT_TRUE(history_step_back());
    ASSERT_TRUE(history_rewind(100));
    EXPECT_EQ(printed_codes.size(), printed);
    type("PRINT 1\r");
    EXPECT_GT(printed_codes.size(), printed) << "the observer is back once the replay is over";
    set_print_observer(before);
}

TEST_F(MachineHistoryTest, StepBackRefusesAcrossAChangeItDidNotSee) {
    history_start();
    ticks(3);
    for (int i = 0; i < 20; ++i) run_cycles(1);
    machine.memory[0x5000] ^= 0xFF;  // changed by hand, without a cut
    run_cycles(1);
    StateBytes present = state_now();
    EXPECT_FALSE(history_step_back());
    EXPECT_EQ(state_now(), present) << "the machine stays as it was";
    // From the whole state kept then, stepping back works again.
    run_cycles(1);
    EXPECT_TRUE(history_step_back());
    EXPECT_EQ(state_now(), present);
}

struct PcWatch {
    int address;
    static bool at(void* context, std::uint64_t) {
        return machine.cpu.pc == static_cast<PcWatch*>(context)->address;
    }
};

TEST_F(MachineHistoryTest, TheLastStopBeforeThePresentIsFound) {
    history_start({.keyframe_ms = 20});  // several kept states in the way
    const int wait = key_wait_address();
    ticks(30);
    type("PRINT 1\r");
    std::vector<std::uint64_t> at_wait;
    for (int i = 0; i < 20000; ++i) {
        run_cycles(1);
        if (machine.cpu.pc == wait) at_wait.push_back(history_position());
        if (i % 3000 == 0) history_tick_ended();
    }
    ASSERT_GE(at_wait.size(), 2u);
    while (machine.cpu.pc != wait) {  // the present is itself a stop
        run_cycles(1);
        if (machine.cpu.pc == wait) at_wait.push_back(history_position());
    }
    StateBytes present = state_now();
    PcWatch watch{wait};
    std::uint64_t found = 0;
    ASSERT_TRUE(history_find_last_stop(&PcWatch::at, &watch, found));
    EXPECT_EQ(found, at_wait[at_wait.size() - 2]) << "the one before the present";
    EXPECT_EQ(state_now(), present);
    PcWatch nowhere{0x7FFF};
    EXPECT_FALSE(history_find_last_stop(&PcWatch::at, &nowhere, found));
    EXPECT_EQ(state_now(), present);
}

TEST_F(MachineHistoryTest, RewindGoesBackFiveSecondsWithScreenAndTape) {
    history_start();
    mount("data.k7", pattern_bytes(100000));
    type("10 A=PEEK(32777):PRINT A;:GOTO 10\rRUN\r");
    std::vector<std::pair<std::uint64_t, StateBytes>> states;
    for (int t = 0; t < 300; ++t) {  // over 23 s
        tick();
        states.push_back({machine.total_cycles, state_now()});
    }
    for (int rewind = 1; rewind <= 3; ++rewind) {
        const std::uint64_t before = machine.total_cycles;
        const int tape_before = tape.position;
        ASSERT_TRUE(history_rewind(5000)) << rewind;
        EXPECT_LE(machine.total_cycles + 5'000'000, before);
        EXPECT_GE(machine.total_cycles + 6'100'000, before);
        EXPECT_LT(tape.position, tape_before);
        bool matches_a_tick = false;
        for (const auto& [cycles, bytes] : states) {
            if (cycles == machine.total_cycles) matches_a_tick = state_now() == bytes;
        }
        EXPECT_TRUE(matches_a_tick) << "the state of a tick, screen and tape included";
        ticks(1);
    }
}

TEST_F(MachineHistoryTest, RewindGoesToTheOldestStateAndNoFurther) {
    history_start();
    ticks(20);
    const std::uint64_t oldest = history_oldest_cycles();
    ASSERT_TRUE(history_rewind(60000));
    EXPECT_EQ(machine.total_cycles, oldest);
    EXPECT_FALSE(history_rewind(5000)) << "nothing earlier";
}

TEST_F(MachineHistoryTest, ReplaysNeverWriteTheTape) {
    mount("out.k7", pattern_bytes(10), 0);
    history_start();
    type("10 FOR I=1 TO 200:POKE 32777,I:NEXT\rRUN\r");
    ticks(10);
    ASSERT_EQ(tape.length, 200);
    const Bytes written(tape.data.get(), tape.data.get() + tape.length);
    ASSERT_TRUE(history_rewind(500));
    ticks(1);
    ASSERT_TRUE(history_replay_to(history_position() - 100));
    EXPECT_EQ(Bytes(tape.data.get(), tape.data.get() + tape.length), written)
        << "the medium keeps what was written";
    EXPECT_EQ(scratch.read("out.k7"), pattern_bytes(10)) << "and its file is not written";
}

TEST_F(MachineHistoryTest, AReplayBringsBackTheTapeThatWasMounted) {
    history_start();
    mount("first.k7", pattern_bytes(3000));
    type("10 A=PEEK(32777):GOTO 10\rRUN\r");
    ticks(5);
    const std::uint64_t back_then = history_position();
    const int position_then = tape.position;
    tick();  // changes made now would come after step back_then, before the next one
    tape_unload();
    mount("second.k7", Bytes(10, 1), 0);
    tape_write_byte(9);  // a change to write back before the first tape comes in
    ticks(5);
    ASSERT_TRUE(history_replay_to(back_then));
    EXPECT_EQ(tape.file_name, "first.k7");
    EXPECT_EQ(tape.position, position_then);
    EXPECT_EQ(scratch.read("second.k7")[0], 9);
}

TEST_F(MachineHistoryTest, AWaitingMachineAddsNothingToTheHistory) {
    history_start({.keyframe_ms = 1'000'000});  // no state kept meanwhile
    ticks(30);
    set_pause(1);
    const std::size_t paused = history_memory_bytes();
    ticks(2000);  // the timer goes on: the type-ahead queue's tick, the frame presented
    EXPECT_EQ(history_memory_bytes(), paused);
    set_pause(0);
    const std::size_t idle = history_memory_bytes();
    ticks(200);  // the firmware waiting for a key
    EXPECT_EQ(history_memory_bytes(), idle);
}

TEST_F(MachineHistoryTest, SingleStepsThroughTapeReadsLogOnlyTheBytes) {
    mount("data.k7", pattern_bytes(100000));
    type("10 A=PEEK(32777):GOTO 10\rRUN\r");
    ticks(2);
    history_start({.keyframe_ms = 1'000'000});
    const std::size_t before = history_memory_bytes();
    const int position = tape.position;
    for (int i = 0; i < 100000; ++i) run_cycles(1);  // as the debugger's runs go
    const int bytes_read = tape.position - position;
    ASSERT_GT(bytes_read, 200);
    EXPECT_LE(history_memory_bytes() - before, 16u * static_cast<std::size_t>(bytes_read) + 4096);
}

// The memory the history takes: a BASIC program that computes and scrolls the screen,
// and the machine idle at its prompt, each for 70 s of machine time.
TEST_F(MachineHistoryTest, SixtySecondsTakeAFewMegabytesAtMost) {
    struct Case {
        const char* what;
        const char* program;
        std::size_t largest;
    };
    const Case cases[] = {
        {"a BASIC program",
         "10 DIM A(100):FOR I=1 TO 100:A(I)=RND(1)*I:PRINT I;A(I)\r"
         "20 NEXT:S=S+1:PRINT \"PASS\";S:GOTO 10\rRUN\r",
         1'000'000},
        {"idle", "", 400'000},
    };
    for (const Case& c : cases) {
        history_start();
        type(c.program);
        const std::uint64_t start = machine.total_cycles;
        while (machine.total_cycles - start < 70'000'000) tick();
        std::size_t bytes = history_memory_bytes();
        std::printf("[ history  ] %s: %zu bytes for %zu states over %.1f s\n", c.what, bytes,
                    history_state_count(),
                    static_cast<double>(machine.total_cycles - history_oldest_cycles()) / 1e6);
        RecordProperty(c.what, std::to_string(bytes));
        EXPECT_LE(bytes, c.largest) << c.what;
        EXPECT_GE(machine.total_cycles - history_oldest_cycles(), 60'000'000u)
            << "the history reaches 60 s back";
        history_stop();
    }
}

}  // namespace
