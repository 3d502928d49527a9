// The debugger's reverse steps on a small loop in RAM: step back through every step,
// run back to the previous execution and write break, nothing found, a patch made by
// hand, and no history at all.
#include "debugger/reverse_step.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/machine_history.h"
#include "board/run_loop.h"
#include "debugger/memory_views.h"
#include "tests/support/machine_fixture.h"

namespace {

// Steps a three-instruction loop forward, noting the state after each instruction, then goes back
// and compares the machine with those notes. The loop raises two counters, so moments with the
// same PC still differ in memory. The history has to be running before the steps are taken, and
// history_position tells which moment the machine is at. Tests that run back find the expected
// moment by searching the notes, not by asking run_back.
constexpr int kCounter = 0x2000;
// INC with a 16-bit address takes three bytes, which puts the second INC at +3 and the BRA at +6.
constexpr int kSecondInc = kProgram + 3;
constexpr int kBranch = kProgram + 6;

struct Moment {
    std::uint64_t step;
    Cpu6803 cpu;
    std::uint8_t first, second;
};

class ReverseStepTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        // INC $2000; INC $2001; BRA back
        load(kProgram, {0x7C, 0x20, 0x00, 0x7C, 0x20, 0x01, 0x20, 0xF8});
        cpu.cc = kFlagI;
        // Started last, so that the oldest state it can return to already holds the program and
        // the flags.
        history_start();
    }
    void TearDown() override {
        // Also reached after the test that has stopped the history itself, so a second stop must
        // do no harm.
        history_stop();
        MachineTest::TearDown();
    }

    static Moment now() {
        return {history_position(), machine.cpu, machine.memory[kCounter],
                machine.memory[kCounter + 1]};
    }
    // A, B, X and SP are not compared, as INC on memory and BRA leave them alone.
    static void expect_at(const Moment& m) {
        EXPECT_EQ(history_position(), m.step);
        EXPECT_EQ(machine.cpu.pc, m.cpu.pc);
        EXPECT_EQ(machine.cpu.cc, m.cpu.cc);
        EXPECT_EQ(machine.memory[kCounter], m.first);
        EXPECT_EQ(machine.memory[kCounter + 1], m.second);
    }
    // Runs single steps as the debugger's Next step does (one instruction through the run
    // loop), keeping every moment after one.
    std::vector<Moment> steps(int n) {
        std::vector<Moment> after;
        for (int i = 0; i < n; ++i) {
            run_cycles(1);
            after.push_back(now());
        }
        return after;
    }
};

TEST_F(ReverseStepTest, StepBackUndoesOneInstructionAtATime) {
    std::vector<Moment> before{now()};
    for (const Moment& m : steps(60)) before.push_back(m);
    // The last entry is the present, which no step back can lead to. Sixty earlier moments remain,
    // the first being the start.
    before.pop_back();
    // The test comes before the decrement, so k runs from 59 to 0 and the unsigned index is never
    // used after wrapping.
    for (std::size_t k = before.size(); k-- > 0;) {
        ASSERT_TRUE(step_back()) << k;
        expect_at(before[k]);
    }
    EXPECT_FALSE(step_back()) << "nothing before the first state";
    expect_at(before[0]);
}

TEST_F(ReverseStepTest, RunBackStopsWhereAnExecutionBreakWouldHave) {
    std::vector<Moment> after = steps(40);
    machine.watch_address = kSecondInc;
    const Moment* last = nullptr;
    for (const Moment& m : after) {
        // The present is left out because running back has to move. After 40 steps, 13 turns and
        // one instruction, PC is again at the second INC, so the moment expected is the one after
        // step 37.
        if (m.cpu.pc == kSecondInc && m.step < history_position()) last = &m;
    }
    ASSERT_NE(last, nullptr);
    ReverseOutcome outcome = run_back({.exec = true});
    ASSERT_TRUE(outcome.moved);
    expect_at(*last);
    EXPECT_EQ(outcome.break_at, kSecondInc);
    EXPECT_EQ(machine.watch_state, kWatchReached);
    // Again: the one before that.
    ReverseOutcome again = run_back({.exec = true});
    ASSERT_TRUE(again.moved);
    EXPECT_EQ(history_position(), last->step - 3) << "one turn of the three-instruction loop";
}

TEST_F(ReverseStepTest, RunBackStopsAtAnExecutionBreakpointOfTheListWhoseConditionHolds) {
    std::vector<Moment> after = steps(40);
    // With no watch address, a stop can come from the list alone.
    machine.watch_address = kNoWatch;
    BreakpointList list;
    BreakCondition odd_second;  // the second counter odd: every other turn of the loop
    odd_second.subject = ConditionSubject::memory;
    odd_second.address = kCounter + 1;
    odd_second.comparison = Comparison::equal;
    const Moment* last = nullptr;
    for (const Moment& m : after) {
        if (m.cpu.pc == kBranch && m.second == 5 && m.step < history_position()) last = &m;
    }
    ASSERT_NE(last, nullptr);
    // The second counter reaches 5 in the fifth turn, so the run has to pass later visits to the
    // branch and stop after step 14.
    odd_second.value = 5;
    add_breakpoint(list, BreakKind::execute, kBranch, kBranch, odd_second);
    // Were it enabled, this breakpoint would stop the run much sooner, after step 37.
    find_breakpoint(list, add_breakpoint(list, BreakKind::execute, kSecondInc, kSecondInc))
        ->enabled = false;
    ReverseOutcome outcome = run_back({}, &list);
    ASSERT_TRUE(outcome.moved);
    expect_at(*last);
}

TEST_F(ReverseStepTest, RunBackStopsAfterTheInstructionThatWroteTheWatchedAddress) {
    std::vector<Moment> after = steps(31);
    machine.watch_address = kCounter + 1;
    const Moment* last = nullptr;
    for (const Moment& m : after) {
        // The second INC writes the counter and leaves PC at the branch, so the moment after the
        // write is the one with PC there. Of 31 steps that is step 29.
        if (m.cpu.pc == kBranch && m.step < history_position()) last = &m;
    }
    ASSERT_NE(last, nullptr);
    ReverseOutcome outcome = run_back({.exec = true, .write = true});
    ASSERT_TRUE(outcome.moved);
    expect_at(*last);
    EXPECT_EQ(outcome.break_at, kSecondInc) << "the list starts at the writing instruction";
    EXPECT_EQ(machine.watch_state, kWatchWritten);
}

TEST_F(ReverseStepTest, RunBackWithoutABreakInTheHistoryMovesNothing) {
    steps(20);
    const Moment present = now();
    machine.watch_address = 0x3000;
    EXPECT_FALSE(run_back({.exec = true, .read = true, .write = true}).moved);
    expect_at(present);
    // The loop does execute this address, so what keeps the machine still now is the empty set of
    // break types.
    machine.watch_address = kSecondInc;
    EXPECT_FALSE(run_back({}).moved) << "no break type ticked";
    expect_at(present);
}

TEST_F(ReverseStepTest, StepBackStopsAtAPatchMadeByHand) {
    steps(10);
    // The loop never touches 0x2100, so the 55 there can come from the patch alone.
    modify_memory("2100", "55");
    EXPECT_FALSE(step_back()) << "the past before the patch cannot be replayed";
    EXPECT_EQ(machine.memory[0x2100], 0x55);
    const Moment patched = now();
    run_cycles(1);
    ASSERT_TRUE(step_back());
    expect_at(patched);
    EXPECT_EQ(machine.memory[0x2100], 0x55);
}

TEST_F(ReverseStepTest, WithoutAHistoryNothingMoves) {
    history_stop();
    // The loop still runs forward without a history, so there are steps that could have been
    // undone.
    steps(5);
    const Moment present = now();
    EXPECT_FALSE(step_back());
    machine.watch_address = kSecondInc;
    EXPECT_FALSE(run_back({.exec = true}).moved);
    expect_at(present);
}

}  // namespace
