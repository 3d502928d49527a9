// Keyboard simulation: loading texts, the burst rules, the bound on the wait for the
// firmware, and its place in the timer tick. The machine runs a tiny key routine of its
// own at the firmware's fixed addresses, which stores every key it reads from 0x2000 on,
// so the tests do not depend on what the BASIC does with the keys.
#include <gtest/gtest.h>

#include <string>

#include "board/machine_config.h"
#include "board/rom_images.h"
#include "board/run_loop.h"
#include "core/cpu.h"
#include "core/headless_host.h"
#include "core/host.h"
#include "core/machine.h"
#include "devices/keyboard_simulation.h"
#include "tests/support/emulation_reset.h"
#include "tests/support/key_recorder.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr int kStart = 0xC800;
constexpr int kKeyBuffer = 0x2000;
constexpr int kBusyLoop = 0x1000;

class KeyboardSimulationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        keyboard_simulation.burst_limit = kBurstOneLine;
        machine.ram_size = 0x8000;
        machine.rom_map = 1;
        machine.watch_address = -1;
        machine.blink_period = kBlinkPeriod;
        machine.cpu.sp = 0x7F00;
        // C800 LDX #KEY_BUFFER; JMP KEY_WAIT
        rom(kStart, {0xCE, kKeyBuffer >> 8, kKeyBuffer & 0xFF, 0x7E, 0xC9, 0xCD});
        install_key_recording_routine();
        machine.cpu.pc = kStart;
        machine.memory[kBusyLoop] = 0x20;  // BRA *
        machine.memory[kBusyLoop + 1] = 0xFE;
    }
    void TearDown() override { stop_simulation(); }

    static void rom(int address, std::initializer_list<int> bytes) {
        for (int b : bytes)
            machine.rom_window[address++ - kRomWindowBase] = static_cast<std::uint8_t>(b);
    }

    // The keys the routine has stored so far, after letting it take the last one.
    static std::string typed() {
        for (int i = 0; i < 20 && machine.cpu.pc != key_wait_address(); ++i) cpu_step();
        std::string keys;
        for (int a = kKeyBuffer; a < machine.cpu.x; ++a)
            keys += static_cast<char>(machine.memory[a]);
        return keys;
    }

    // Bursts until the text is typed; returns how many bursts typed something.
    static int type_all() {
        start_simulation();
        int bursts = 0;
        for (int i = 0; i < 10000 && simulation_state() == SimulationState::running; ++i) {
            int before = headless_host.frames_presented;
            simulation_burst();
            bursts += headless_host.frames_presented - before;
        }
        return bursts;
    }

    void load_file(const std::string& content) {
        scratch.write_text("typed.txt", content);
        simulation_file_path = scratch.file("typed.txt");
        ASSERT_EQ(load_text_file(), 0);
    }

    ScratchFolder scratch;
};

TEST_F(KeyboardSimulationTest, FixedPointsAgreeWithTheFirmwareSymbols) {
    EXPECT_EQ(rom_symbol(RomId::basic14k, "KEY_WAIT"), key_wait_address());
    EXPECT_EQ(rom_symbol(RomId::basic14k, "KEY_READ"), key_read_address());
}

struct TextCase {
    const char* name;
    bool from_file;  // else from the clipboard
    std::string text;
    std::string typed;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class SimulationTextTest : public KeyboardSimulationTest,
                           public ::testing::WithParamInterface<TextCase> {};

TEST_P(SimulationTextTest, TypesWhatAUserWouldKeyIn) {
    const TextCase& c = GetParam();
    if (c.from_file) {
        load_file(c.text);
    } else {
        ASSERT_EQ(load_clipboard_text(c.text), 0);
    }
    type_all();
    EXPECT_EQ(typed(), c.typed);
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_EQ(keyboard_simulation.text, nullptr) << "the text is released at its end";
}

const TextCase kTextCases[] = {
    {"CrLfTypesOneReturn", true, "10 A\r\n20 B\r\n", "10 A\r20 B\r"},
    {"LoneLineFeedEndsALine", true, "10 A\n20 B\n", "10 A\r20 B\r"},
    {"LineFeedFirst", true, "\nX", "\rX"},
    {"BlankLinesStay", true, "A\n\nB\r\n\r\nC", "A\r\rB\r\rC"},
    {"LoneCarriageReturn", true, "A\rB", "A\rB"},
    {"TabsAndControlBytesDropped", true, "A\tB\x01\x1b\x7f", "AB\x7f"},
    {"HighBytesTypedUnchanged", true, "\x80\xc1\xff", "\x80\xc1\xff"},
    {"NulInAFileIsASpace", true, std::string("A\0B", 3), "A B"},
    {"NulEndsTheClipboardText", false, std::string("A\0B", 3), "A"},
    {"ClipboardLineEnds", false, "X\r\nY\nZ", "X\rY\rZ"},
};

INSTANTIATE_TEST_SUITE_P(Rules, SimulationTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardSimulationTest, LongLineTakesBurstsOfForty) {
    const std::string line(100, 'K');
    ASSERT_EQ(load_clipboard_text(line + "\r"), 0);
    start_simulation();
    const std::size_t expected[] = {40, 80, 101};
    for (std::size_t count : expected) {
        simulation_burst();
        EXPECT_EQ(simulation_state(), SimulationState::running);
        EXPECT_EQ(typed().size(), count);
    }
    EXPECT_EQ(headless_host.frames_presented, 3);
    simulation_burst();
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_EQ(headless_host.frames_presented, 3) << "the end of the text presents nothing";
    EXPECT_EQ(typed(), line + "\r");
}

TEST_F(KeyboardSimulationTest, EveryReturnEndsABurst) {
    ASSERT_EQ(load_clipboard_text("A\rBB\rCCC\r"), 0);
    EXPECT_EQ(type_all(), 3);
}

TEST_F(KeyboardSimulationTest, BurstLimitOnePresentsEveryKey) {
    keyboard_simulation.burst_limit = kBurstOneKey;
    ASSERT_EQ(load_clipboard_text("ABC\r"), 0);
    EXPECT_EQ(type_all(), 4);
    EXPECT_EQ(typed(), "ABC\r");
}

TEST_F(KeyboardSimulationTest, EmptyFileGoesBackToIdleWithoutPresenting) {
    load_file("");
    start_simulation();
    simulation_burst();
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_EQ(headless_host.frames_presented, 0);
}

TEST_F(KeyboardSimulationTest, NothingToLoadTypesNothing) {
    simulation_file_path = scratch.file("missing.txt");
    EXPECT_EQ(load_text_file(), -1);
    EXPECT_EQ(load_clipboard_text(""), -1);
    EXPECT_EQ(load_clipboard_text(std::string("\0A", 2)), -1);
    start_simulation();
    simulation_burst();
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_EQ(typed(), "");
    EXPECT_TRUE(headless_host.warnings.empty());
}

TEST_F(KeyboardSimulationTest, ANewLoadStartsFromItsBeginning) {
    ASSERT_EQ(load_clipboard_text("FIRST\rUNTYPED\r"), 0);
    EXPECT_EQ(keyboard_simulation.length, 14);
    start_simulation();
    simulation_burst();
    EXPECT_EQ(keyboard_simulation.read_index, 6);
    ASSERT_EQ(load_clipboard_text("SECOND\r"), 0);
    EXPECT_EQ(keyboard_simulation.length, 7);
    EXPECT_EQ(keyboard_simulation.read_index, 0);
    type_all();
    EXPECT_EQ(typed(), "FIRST\rSECOND\r");
    // The length outlives the text, for the progress shown; a failed load clears it.
    EXPECT_EQ(keyboard_simulation.text, nullptr);
    EXPECT_EQ(keyboard_simulation.length, 7);
    EXPECT_EQ(load_clipboard_text(""), -1);
    EXPECT_EQ(keyboard_simulation.length, 0);
}

TEST_F(KeyboardSimulationTest, StoppingDiscardsTheRest) {
    ASSERT_EQ(load_clipboard_text("ONE\rTWO\r"), 0);
    start_simulation();
    simulation_burst();
    stop_simulation();
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    simulation_burst();
    EXPECT_EQ(typed(), "ONE\r");
}

TEST_F(KeyboardSimulationTest, BurstInstructionsCountInTheTotalsButNotThePacing) {
    ASSERT_EQ(load_clipboard_text("AB"), 0);
    type_all();
    EXPECT_GT(machine.total_cycles, 0u);
    EXPECT_GT(machine.total_instructions, 0u);
    EXPECT_EQ(machine.blink_counter, 0);
    EXPECT_EQ(machine.slice_counter, 0);
}

TEST_F(KeyboardSimulationTest, TickTypesTenLinesAndRunsNothingElse) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "L\r";
    ASSERT_EQ(load_clipboard_text(text), 0);
    start_simulation();
    emulation_tick();
    EXPECT_EQ(typed().size(), 20u);
    EXPECT_EQ(simulation_state(), SimulationState::running);
    EXPECT_EQ(machine.blink_counter, 0) << "no timed run while typing";

    emulation_tick();  // two lines, the end of the text, then the normal run
    EXPECT_EQ(typed().size(), 24u);
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_GT(machine.blink_counter, 0);
}

TEST_F(KeyboardSimulationTest, AFirmwareThatNeverWaitsEndsTheTypingWithinTheBound) {
    machine.cpu.pc = kBusyLoop;
    ASSERT_EQ(load_clipboard_text("LOST\r"), 0);
    start_simulation();
    simulation_burst();

    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_EQ(keyboard_simulation.abandoned, 1);
    EXPECT_EQ(keyboard_simulation.text, nullptr);
    EXPECT_GE(machine.total_cycles, static_cast<std::uint64_t>(kSimulationWaitCycles));
    EXPECT_LT(machine.total_cycles, static_cast<std::uint64_t>(kSimulationWaitCycles) + 16);
    EXPECT_EQ(machine.cpu.pc, kBusyLoop);
    EXPECT_EQ(headless_host.frames_presented, 1);

    ASSERT_EQ(load_clipboard_text("X"), 0);
    EXPECT_EQ(keyboard_simulation.abandoned, 0) << "a new load starts afresh";
}

// A key routine that takes about 1.4 million cycles after each key before it waits
// again: four keys fit in one burst's budget of kSimulationWaitCycles, the fifth does
// not. With one key per burst each burst has its own budget and every key goes in.
struct SlowRoutineCase {
    const char* name;
    int burst_limit;
    std::string typed;
    int abandoned;
};

void PrintTo(const SlowRoutineCase& c, std::ostream* os) {
    *os << c.name;
}

class SlowKeyRoutineTest : public KeyboardSimulationTest,
                           public ::testing::WithParamInterface<SlowRoutineCase> {};

TEST_P(SlowKeyRoutineTest, TheWaitBoundIsOneBudgetPerBurst) {
    const SlowRoutineCase& c = GetParam();
    constexpr int kBackToWait = 0xC9D8;  // the routine's BRA KEY_WAIT after each key
    constexpr int kDelay = 0xCA00;
    rom(kBackToWait, {0x7E, kDelay >> 8, kDelay & 0xFF});  // JMP DELAY instead
    rom(kDelay, {
                    0x86, 0x03,        // CA00 DELAY  LDAA #3
                    0xB7, 0x30, 0x00,  // CA02        STAA $3000   (the outer count)
                    0xCC, 0x00, 0x00,  // CA05 OUTER  LDD #0
                    0x83, 0x00, 0x01,  // CA08 INNER  SUBD #1      (65536 x 7 cycles)
                    0x26, 0xFB,        // CA0B        BNE INNER
                    0x7A, 0x30, 0x00,  // CA0D        DEC $3000
                    0x26, 0xF3,        // CA10        BNE OUTER
                    0x7E, 0xC9, 0xCD,  // CA12        JMP KEY_WAIT
                });
    keyboard_simulation.burst_limit = c.burst_limit;
    ASSERT_EQ(load_clipboard_text("ABCDE"), 0);
    type_all();

    EXPECT_EQ(typed(), c.typed);
    EXPECT_EQ(keyboard_simulation.abandoned, c.abandoned);
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    if (c.abandoned) {
        EXPECT_GE(machine.total_cycles, static_cast<std::uint64_t>(kSimulationWaitCycles));
        EXPECT_LT(machine.total_cycles, static_cast<std::uint64_t>(kSimulationWaitCycles) + 16);
    }
}

const SlowRoutineCase kSlowRoutineCases[] = {
    {"OneLineBurstGivesUpAtTheFifthKey", kBurstOneLine, "ABCD", 1},
    {"OneKeyBurstsTypeEveryKey", kBurstOneKey, "ABCDE", 0},
};

INSTANTIATE_TEST_SUITE_P(Budget, SlowKeyRoutineTest, ::testing::ValuesIn(kSlowRoutineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardSimulationTest, UndefinedOpcodesAreSkippedWhileWaiting) {
    // C800 is replaced by two undefined opcodes before the jump to the wait loop.
    rom(kStart, {0x00, 0x00, 0xCE, kKeyBuffer >> 8, kKeyBuffer & 0xFF, 0x7E, 0xC9, 0xCD});
    ASSERT_EQ(load_clipboard_text("OK"), 0);
    type_all();
    EXPECT_EQ(typed(), "OK");
    EXPECT_TRUE(headless_host.warnings.empty());
}

TEST_F(KeyboardSimulationTest, AnEndlessRunOfUndefinedOpcodesStillEnds) {
    machine.cpu.pc = 0x0100;  // zeroed RAM: undefined opcodes all the way round
    machine.ram_size = 0x8000;
    for (int a = kRomWindowBase; a < 0x10000; ++a) machine.rom_window[a - kRomWindowBase] = 0;
    ASSERT_EQ(load_clipboard_text("A"), 0);
    start_simulation();
    simulation_burst();
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_EQ(keyboard_simulation.abandoned, 1);
}

TEST_F(KeyboardSimulationTest, StopOnInvalidOpcodePausesAndWarns) {
    machine_config.stop_on_invalid_opcode = 1;
    rom(kStart, {0x00});
    ASSERT_EQ(load_clipboard_text("A\r"), 0);
    start_simulation();
    simulation_burst();
    EXPECT_EQ(simulation_state(), SimulationState::idle);
    EXPECT_EQ(is_paused(), 1);
    EXPECT_EQ(headless_host.warnings, std::vector<int>{35});
    EXPECT_EQ(machine.cpu.pc, kStart + 1);
}

// Stops the run once, at the STAA that stores the second key (a debugger's breakpoint).
struct StopAtSecondStore {
    int stores = 0;
    bool stopped = false;
    static bool after(void* context, int address, int) {
        auto& hook = *static_cast<StopAtSecondStore*>(context);
        if (hook.stopped || address != 0xC9D5 || ++hook.stores < 2) return true;
        hook.stopped = true;
        return false;
    }
};

TEST_F(KeyboardSimulationTest, AHookThatEndsTheRunEndsTheBurstAndTheTickWithoutLosingAKey) {
    ASSERT_EQ(load_clipboard_text("ABC\rDEF\r"), 0);
    start_simulation();
    StopAtSecondStore hook;
    InstructionHook before = set_instruction_hook({StopAtSecondStore::after, &hook});
    emulation_tick();
    ASSERT_TRUE(hook.stopped);
    // Stopped just after the second key was stored (before its INX): the tick typed
    // nothing more.
    EXPECT_EQ(machine.cpu.pc, 0xC9D7);
    EXPECT_EQ(machine.cpu.x, kKeyBuffer + 1);
    EXPECT_EQ(machine.memory[kKeyBuffer + 1], 'B');
    EXPECT_EQ(simulation_state(), SimulationState::running);
    EXPECT_EQ(keyboard_simulation.abandoned, 0);
    EXPECT_EQ(machine.blink_counter, 0) << "no timed run after the stop";

    set_instruction_hook(before);
    type_all();
    EXPECT_EQ(typed(), "ABC\rDEF\r") << "the key taken for the stopped wait is typed later";
}

}  // namespace
