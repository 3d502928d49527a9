// Pacing by cycle budgets: counters, the periodic refresh and interrupt, undefined
// opcodes and the timer tick.
#include <gtest/gtest.h>

#include <vector>

#include "board/power.h"
#include "board/run_loop.h"
#include "devices/terminal.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr int kIrqHandler = 0x3000;
// Must stay below 0x100, because the handler's INC instruction has a fixed zero as the high byte
// of its address.
constexpr int kIrqCount = 0x0050;

class RunLoopTest : public MachineTest {
  protected:
    // Some tests call this again in mid-test to get a fresh machine with zeroed counters. The
    // branch offset 0xFC is -4, counted from 0x1005, so the loop goes back to 0x1001 and CLI runs
    // once.
    void SetUp() override {
        MachineTest::SetUp();
        machine.blink_period = kBlinkPeriod;
        // Main program: CLI, then a loop of NOPs; the IRQ handler counts.
        load(kProgram, {0x0E, 0x01, 0x01, 0x20, 0xFC});
        load(kIrqHandler, {0x7C, 0x00, kIrqCount, 0x3B});  // INC kIrqCount; RTI
        rom_word(0xFFF8, kIrqHandler);
    }
};

// The budget is tested before the first instruction, so zero and negative budgets leave the
// program counter at the start.
TEST_F(RunLoopTest, BudgetZeroExecutesNothing) {
    run_cycles(0);
    run_cycles(-5);
    EXPECT_EQ(cpu.pc, kProgram);
    EXPECT_EQ(machine.total_instructions, 0u);
}

// An instruction that has begun is finished even if it costs more than the budget. SWI therefore
// spends 12 cycles of a budget of 1, and the total, slice and blink counters all receive the full
// 12.
TEST_F(RunLoopTest, BudgetOneExecutesExactlyOneInstruction) {
    load(kProgram, {0x3F});  // SWI, 12 cycles
    rom_word(0xFFFA, 0x2000);
    run_cycles(1);
    EXPECT_EQ(cpu.pc, 0x2000);
    EXPECT_EQ(machine.total_instructions, 1u);
    EXPECT_EQ(machine.total_cycles, 12u);
    EXPECT_EQ(machine.slice_counter, 12);
    EXPECT_EQ(machine.blink_counter, 12);
}

TEST_F(RunLoopTest, RefreshAndInterruptEvery51200Cycles) {
    // The loop of NOPs and a branch: 2 + 2 + 3 cycles. 78,000 cycles give one or two
    // refreshes, each raising the interrupt.
    run_cycles(78000);
    int refreshes = headless_host.frames_presented;
    EXPECT_GE(refreshes, 1);
    EXPECT_LE(refreshes, 2);
    EXPECT_EQ(headless_host.status_bar_updates, refreshes);
    // The handler adds one per interrupt, so equality means that no interrupt was lost or served
    // twice.
    EXPECT_EQ(machine.memory[kIrqCount], refreshes);
    EXPECT_GE(machine.total_cycles, 78000u);
    // The last instruction may begin at cycle 77,999 and take up to 12 cycles, which ends the run
    // at 78,011 at the latest.
    EXPECT_LT(machine.total_cycles, 78000u + 12);
}

// With the interrupt mask set the handler cannot run, but the screen and status bar must still be
// refreshed. Sixteen slices are 51,200 cycles, and the extra 100 carry the run past the strict
// comparison that ends the last one.
TEST_F(RunLoopTest, SixteenthSliceRefreshesEvenWhileMasked) {
    load(kProgram, {0x0F, 0x01, 0x01, 0x20, 0xFC});  // SEI instead of CLI
    run_cycles(16 * kSliceCycles + 100);
    EXPECT_EQ(headless_host.frames_presented, 1);
    EXPECT_EQ(headless_host.status_bar_updates, 1);
    EXPECT_EQ(machine.memory[kIrqCount], 0);
}

TEST_F(RunLoopTest, SliceExcessCarriesOver) {
    run_cycles(3201);
    EXPECT_EQ(machine.slice_count, 1);
    // CLI takes 2 cycles and 457 rounds of the loop take 7 each, 3201 in all. The slice ends and 1
    // cycle is left for the next, so that slices do not drift against the total.
    EXPECT_EQ(machine.slice_counter, static_cast<int>(machine.total_cycles) - kSliceCycles);
    // Exactly 3200 does not complete a slice: the comparison is strict.
    SetUp();
    machine.slice_counter = 3198;
    load(kProgram, {0x01});
    run_cycles(1);
    EXPECT_EQ(machine.slice_counter, 3200);
    EXPECT_EQ(machine.slice_count, 0);
}

// The first NOP brings the counter exactly to the period and nothing happens. The second brings it
// to the period plus 2, the phase flips, and the 2 excess cycles stay in the counter.
TEST_F(RunLoopTest, CursorBlinksWhenThePeriodIsPassed) {
    load(kProgram, {0x01, 0x01});
    machine.blink_counter = kBlinkPeriod - 2;
    int phase = terminal.blink_phase;
    run_cycles(1);
    EXPECT_EQ(terminal.blink_phase, phase) << "the comparison is strict";
    EXPECT_EQ(machine.blink_counter, kBlinkPeriod);
    run_cycles(1);
    EXPECT_EQ(terminal.blink_phase, 1 - phase);
    EXPECT_EQ(machine.blink_counter, 2);
}

// The undefined byte is stepped over but not counted as an instruction, and the rest of the 1000
// cycles is given up. That is why the program counter stops before the second NOP. With
// stop_on_invalid_opcode set, the run ends at the same place but also pauses the host and gives
// one warning.
TEST_F(RunLoopTest, UndefinedOpcodeEndsTheBudget) {
    load(kProgram, {0x01, 0x00, 0x01});
    run_cycles(1000);
    EXPECT_EQ(cpu.pc, kProgram + 2);
    EXPECT_EQ(machine.total_instructions, 1u);
    EXPECT_TRUE(headless_host.warnings.empty());
    EXPECT_EQ(headless_host.paused, 0);

    SetUp();
    load(kProgram, {0x01, 0x00, 0x01});
    machine_config.stop_on_invalid_opcode = 1;
    run_cycles(1000);
    EXPECT_EQ(headless_host.paused, 1);
    ASSERT_EQ(headless_host.warnings.size(), 1u);
    EXPECT_EQ(headless_host.warnings[0], 35);
    EXPECT_EQ(cpu.pc, kProgram + 2);
}

// A tick is worth 78 cycles for each kHz of speed: 1000 kHz gives 78,000 cycles and 9999 kHz gives
// 779,922. While paused, a tick runs no cycles but still presents one frame, so the window stays
// drawn.
TEST_F(RunLoopTest, TickRunsTheSpeedBudgetOrOnlyPresents) {
    machine_config.speed_khz = 1000;
    emulation_tick();
    EXPECT_GE(machine.total_cycles, 78000u);
    EXPECT_LT(machine.total_cycles, 78000u + 12);

    SetUp();
    machine_config.speed_khz = 9999;
    emulation_tick();
    EXPECT_GE(machine.total_cycles, 779922u);

    SetUp();
    headless_host.paused = 1;
    emulation_tick();
    EXPECT_EQ(machine.total_cycles, 0u);
    EXPECT_EQ(headless_host.frames_presented, 1);
}

TEST_F(RunLoopTest, ResetRestartsTheBlinkButNotTheSlices) {
    rom_word(0xFFFE, 0x1234);
    run_cycles(5000);
    int slice = machine.slice_counter;
    int count = machine.slice_count;
    // The program counter and condition codes start at 0 so that the reset must visibly set them.
    // The other four registers get recognisable values that it must leave alone.
    cpu = Cpu6803{0x11, 0x22, 0x3344, 0x5566, 0, 0};
    machine_reset();
    EXPECT_EQ(machine.blink_counter, 0);
    EXPECT_EQ(machine.blink_period, kBlinkPeriod);
    EXPECT_EQ(machine.slice_counter, slice);
    EXPECT_EQ(machine.slice_count, count);
    EXPECT_EQ(cpu.pc, 0x1234);
    EXPECT_EQ(cpu.cc, 0xD0);
    EXPECT_EQ(cpu.a, 0x11);
    EXPECT_EQ(cpu.b, 0x22);
    EXPECT_EQ(cpu.x, 0x3344);
    EXPECT_EQ(cpu.sp, 0x5566);
}

}  // namespace

namespace {

// Records every instruction the hook sees and stops the run after `stop_after`.
struct HookRecord {
    std::vector<int> addresses;
    std::size_t stop_after = 0;
    // Static, because a hook is a plain function with a context pointer. Returning true lets the
    // run go on. The address is stored before the comparison, so the instruction that ends the run
    // is recorded too.
    static bool after(void* context, int address, int) {
        auto& record = *static_cast<HookRecord*>(context);
        record.addresses.push_back(address);
        return record.addresses.size() < record.stop_after;
    }
};

TEST_F(RunLoopTest, TheHookSeesEveryInstructionAndCanEndTheRun) {
    HookRecord record;
    record.stop_after = 4;
    // Setting a hook hands back the one it replaces. The test puts that one back afterwards,
    // because the hook is global and would otherwise keep pointing at a local record.
    InstructionHook before = set_instruction_hook({HookRecord::after, &record});
    RunReport report = run_instructions({.budget = 1000});
    InstructionHook ours = set_instruction_hook(before);
    EXPECT_EQ(ours.context, &record);
    EXPECT_EQ(report.stop, RunStop::hook);
    EXPECT_EQ(report.instructions, 4);
    EXPECT_EQ(record.addresses,
              (std::vector<int>{kProgram, kProgram + 1, kProgram + 2, kProgram + 3}));
    EXPECT_EQ(cpu.pc, kProgram + 1) << "the branch went back; the registers are the machine's";

    // Without the hook the same run goes on to its budget.
    report = run_instructions({.budget = 100});
    EXPECT_EQ(report.stop, RunStop::budget_spent);
    EXPECT_EQ(record.addresses.size(), 4u);
}

TEST_F(RunLoopTest, ARunStopsBeforeItsStopAddressAndUnpacedRunsNeitherBlinkNorInterrupt) {
    // NOP NOP BRA: the first pass stops before executing the branch at kProgram + 3.
    RunReport report = run_instructions({.budget = 1000, .stop_address = kProgram + 3});
    EXPECT_EQ(report.stop, RunStop::stop_address);
    EXPECT_EQ(cpu.pc, kProgram + 3);
    EXPECT_EQ(report.cycles, 2 + 2 + 2);

    // A paced run of 200,000 cycles would pass 51,200 three times, so zero frames and zero
    // interrupts can only come from switching the pacing off.
    report = run_instructions({.budget = 200000, .paced = false});
    EXPECT_EQ(report.stop, RunStop::budget_spent);
    EXPECT_EQ(headless_host.frames_presented, 0);
    EXPECT_EQ(machine.memory[kIrqCount], 0);
    EXPECT_EQ(machine.slice_counter, 6) << "unpaced cycles do not count for the board's clock";
    EXPECT_EQ(machine.total_cycles, static_cast<std::uint64_t>(6 + report.cycles));
}

// Counts the instructions and keeps the watch map's hits of the last one.
struct HitRecord {
    int instructions = 0;
    std::vector<std::pair<int, int>> hits;  // address, access
    static bool after(void* context, int, int) {
        auto& record = *static_cast<HitRecord*>(context);
        ++record.instructions;
        // Clearing first means the list describes the last instruction alone, even when that one
        // had no hits.
        record.hits.clear();
        for (int i = 0; i < watch_map.hit_count; ++i) {
            record.hits.emplace_back(watch_map.hits[i].address, watch_map.hits[i].access);
        }
        // Emptying the map is the hook's job. Left alone, the hits of one instruction would be
        // read again with those of the next.
        watch_map.hit_count = 0;
        return true;
    }
};

// The flags choose which accesses to an address are noted. LDX and STX move two bytes, so each
// touches its address and the one after it. INC reads and writes one address, but 0x2002 asks for
// writes and not for reads.
TEST_F(RunLoopTest, TheWatchMapNotesTheAccessesItAsksForOnlyInHookedRuns) {
    // 1000 LDX $2000 / 1003 STX $2001 / 1006 INC $2002 / 1009 BRA $1009
    load(kProgram, {0xFE, 0x20, 0x00, 0xFF, 0x20, 0x01, 0x7C, 0x20, 0x02, 0x20, 0xFE});
    watch_map.flags[0x2000] = kWatchMapRead;
    watch_map.flags[0x2001] = kWatchMapRead | kWatchMapWrite;
    watch_map.flags[0x2002] = kWatchMapWrite | kWatchMapExecute;
    watch_map.flags[kProgram] = kWatchMapExecute;  // the bus leaves reaching to the hook
    watch_map.active = true;

    // Without a hook nothing is noted.
    run_instructions({.budget = 5});
    EXPECT_EQ(watch_map.hit_count, 0);

    struct Case {
        int instructions;
        std::vector<std::pair<int, int>> hits;
    };
    const Case cases[] = {
        {1, {{0x2000, kWatchMapRead}, {0x2001, kWatchMapRead}}},    // LDX reads both bytes
        {2, {{0x2001, kWatchMapWrite}, {0x2002, kWatchMapWrite}}},  // STX writes both
        {3, {{0x2002, kWatchMapWrite}}},  // INC's read of 2002 is not asked for
    };
    cpu.pc = kProgram;
    HitRecord record;
    InstructionHook before = set_instruction_hook({HitRecord::after, &record});
    // A budget of 1 runs exactly one instruction, so each row describes the next one in the
    // program, and the instruction count is a running total.
    for (const Case& c : cases) {
        run_instructions({.budget = 1});
        EXPECT_EQ(record.instructions, c.instructions);
        EXPECT_EQ(record.hits, c.hits) << "instruction " << c.instructions;
    }
    // Off, the map costs nothing and notes nothing.
    watch_map.active = false;
    cpu.pc = kProgram;
    run_instructions({.budget = 1});
    // The hook still runs here and clears the hits left by INC. LDX reads two flagged addresses
    // again, but an inactive map adds nothing.
    EXPECT_TRUE(record.hits.empty());
    set_instruction_hook(before);
}

}  // namespace
