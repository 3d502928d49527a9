// The debugger's run rules: the pause around a session, the Exec button in the three
// run modes, and the break tests of the window's break address during a run.
#include "debugger/debug_session.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/settings.h"
#include "debugger/debugger_addresses.h"
#include "tests/support/machine_fixture.h"

namespace {

// As many instructions as one tick of the window's first design ran.
constexpr int kLimit = 5000;

struct Outcome {
    bool broke = false;  // stopped by something other than the limit
    int break_at = 0;    // where the PC list starts after the stop
    int executed = 0;
    StopCause cause = StopCause::none;
};

// Runs the machine as the timer does, in budgets of cycles, until the run stops.
Outcome run_to_stop(DebugRun& run, int limit = kLimit) {
    run.instruction_limit = limit;
    while (run.running) run_cycles(1000);
    Outcome outcome;
    outcome.cause = run.stop.cause;
    outcome.broke = run.stop.cause != StopCause::instruction_limit;
    outcome.break_at = run.stop.list_start;
    outcome.executed = static_cast<int>(run.instructions);
    return outcome;
}

class DebugSessionTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        session.run.first_entry = true;
        session.run.first_entry_types = {};
    }
    // A go with the break types ticked.
    Outcome go(BreakTypes breaks, int limit = kLimit) {
        session.run.first_entry_types = breaks;
        go_command(session);
        return run_to_stop(session.run, limit);
    }
    DebugSession session;
};

TEST_F(DebugSessionTest, OpeningPausesAndClosingRestoresThePause) {
    for (int paused : {0, 1}) {
        headless_host.paused = paused;
        session.run_mode = RunMode::go;
        session.step_over_target = 0x1234;
        debug_session_open(session);
        EXPECT_EQ(headless_host.paused, 1);
        EXPECT_EQ(session.run_mode, RunMode::next_step);
        EXPECT_EQ(session.step_over_target, -1);
        debug_session_close(session);
        EXPECT_EQ(headless_host.paused, paused);
    }
}

TEST_F(DebugSessionTest, ExecDecidesBetweenOneStepAndARun) {
    struct Case {
        const char* name;
        int checked;  // 0: no button checked
        RunMode before;
        std::vector<int> code;  // at PC
        const char* break_text;
        bool start_run;
        int watch;  // expected watched address
        int break_address;
        RunMode after;
    };
    const int pc = kProgram;
    const Case cases[] = {
        {"next step",
         2,
         RunMode::go,
         {0x86, 0x01},
         "c123",
         false,
         0xC123,
         0xC123,
         RunMode::next_step},
        {"go", 1, RunMode::next_step, {0x86, 0x01}, "c123", true, 0xC123, 0xC123, RunMode::go},
        {"go, break text not hexadecimal",
         1,
         RunMode::next_step,
         {0x01},
         "zz",
         true,
         0,
         0,
         RunMode::go},
        {"go, five digits",
         1,
         RunMode::next_step,
         {0x01},
         "12345",
         true,
         0x1234,
         0x1234,
         RunMode::go},
        {"go, negative break text",
         1,
         RunMode::next_step,
         {0x01},
         "-1",
         true,
         0xFFFF,
         0xFFFF,
         RunMode::go},
        {"step over JSR",
         3,
         RunMode::next_step,
         {0xBD, 0x20, 0x00},
         "0040",
         true,
         pc + 3,
         0x40,
         RunMode::step_over},
        {"step over BSR",
         3,
         RunMode::next_step,
         {0x8D, 0x10},
         "0040",
         true,
         pc + 2,
         0x40,
         RunMode::step_over},
        {"step over LSRA",
         3,
         RunMode::next_step,
         {0x44},
         "0040",
         true,
         pc + 1,
         0x40,
         RunMode::step_over},
        {"step over LDAA",
         3,
         RunMode::next_step,
         {0x86, 0x01},
         "0040",
         false,
         0x40,
         0x40,
         RunMode::step_over},
        {"step over RTS",
         3,
         RunMode::next_step,
         {0x39},
         "0040",
         false,
         0x40,
         0x40,
         RunMode::step_over},
        {"none checked keeps go", 0, RunMode::go, {0x01}, "0040", true, 0x40, 0x40, RunMode::go},
        {"none checked keeps next step",
         0,
         RunMode::next_step,
         {0x01},
         "0040",
         false,
         0x40,
         0x40,
         RunMode::next_step},
    };
    for (const Case& c : cases) {
        SetUp();
        int address = pc;
        for (int b : c.code) machine.memory[address++] = static_cast<std::uint8_t>(b);
        session.run_mode = c.before;
        machine.watch_state = 2;
        ExecPlan plan = exec_command(session, c.checked, c.break_text);
        EXPECT_EQ(plan.start_run, c.start_run) << c.name;
        EXPECT_EQ(machine.watch_address, c.watch) << c.name;
        EXPECT_EQ(debugger_addresses.break_address, c.break_address) << c.name;
        EXPECT_EQ(session.run_mode, c.after) << c.name;
        EXPECT_EQ(machine.watch_state, 0) << c.name;
        // The PC list is filled before anything runs.
        EXPECT_EQ(cpu.pc, pc) << c.name;
        EXPECT_EQ(plan.listing.lines.at(0).substr(0, 4), "1000") << c.name;
    }
}

TEST_F(DebugSessionTest, SingleStepRunsOneInstruction) {
    load(kProgram, {0x3F});  // SWI, 12 cycles
    rom_word(0xFFFA, 0x2000);
    single_step(session);
    EXPECT_EQ(cpu.pc, 0x2000);
    single_step(session);
    EXPECT_EQ(cpu.pc, 0x2001);
}

// A loop that reads, reads and writes, and writes memory:
//   1000 LDAA $2000 / 1003 INC $2001 / 1006 STAA $2002 / 1009 BRA $1000
class RunTickTest : public DebugSessionTest {
  protected:
    void SetUp() override {
        DebugSessionTest::SetUp();
        load(kProgram, {0xB6, 0x20, 0x00, 0x7C, 0x20, 0x01, 0xB7, 0x20, 0x02, 0x20, 0xF5});
    }
};

TEST_F(RunTickTest, BreaksByTheTickedTypes) {
    struct Case {
        const char* name;
        int watch;
        BreakTypes breaks;
        bool broke;
        int break_at;
        int pc;
        int executed;
        int state;  // watch_state left by a break
    };
    const int all = kLimit;
    const Case cases[] = {
        {"exec", 0x1003, {true, false, false}, true, 0x1003, 0x1003, 1, 3},
        {"exec unticked", 0x1003, {false, false, false}, false, 0, 0, all, 0},
        {"read by LDAA", 0x2000, {false, true, false}, true, 0x1000, 0x1003, 1, 1},
        {"LDAA does not write", 0x2000, {false, false, true}, false, 0, 0, all, 0},
        {"INC counts as a write", 0x2001, {false, true, false}, false, 0, 0, all, 0},
        {"write by INC", 0x2001, {false, false, true}, true, 0x1003, 0x1006, 2, 2},
        {"write by STAA", 0x2002, {false, false, true}, true, 0x1006, 0x1009, 3, 2},
        {"operand fetch is a read", 0x1001, {false, true, false}, true, 0x1000, 0x1003, 1, 1},
        // STAA ends on 0x1009 (passed over), the fetch of BRA then reads it.
        {"opcode fetch is a read", 0x1009, {false, true, false}, true, 0x1009, 0x1000, 4, 1},
        {"exec first", 0x1003, {true, true, true}, true, 0x1003, 0x1003, 1, 3},
        // PC starts on the address: the instruction there runs before the test.
        {"starting on the address", 0x1000, {true, false, false}, true, 0x1000, 0x1000, 4, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        machine.watch_address = c.watch;
        Outcome outcome = go(c.breaks);
        EXPECT_EQ(outcome.broke, c.broke) << c.name;
        EXPECT_EQ(outcome.executed, c.executed) << c.name;
        EXPECT_EQ(machine.watch_state, c.state) << c.name;
        if (c.broke) {
            EXPECT_EQ(outcome.break_at, c.break_at) << c.name;
            EXPECT_EQ(cpu.pc, c.pc) << c.name;
        }
    }
}

TEST_F(RunTickTest, ReachingTheAddressOutranksTouchingIt) {
    // LDAA $1003 reads the address it then lands on; with Exec unticked that hit is
    // passed over, and the break comes from the next instruction's fetch.
    load(kProgram, {0xB6, 0x10, 0x03, 0x01});
    machine.watch_address = kProgram + 3;
    Outcome outcome = go({false, true, false});
    EXPECT_TRUE(outcome.broke);
    EXPECT_EQ(outcome.executed, 2);
    EXPECT_EQ(outcome.break_at, kProgram + 3);
    EXPECT_EQ(cpu.pc, kProgram + 4);
}

TEST_F(RunTickTest, StaleWatchStateCausesNoBreak) {
    machine.watch_address = 0x3000;  // never touched by the loop
    machine.watch_state = 1;
    Outcome outcome = go({true, true, true});
    EXPECT_FALSE(outcome.broke);
    EXPECT_EQ(machine.watch_state, 0);
}

TEST_F(RunTickTest, LimitEndsTheRun) {
    machine.watch_address = 0x3000;
    EXPECT_EQ(go({true, true, true}, 7).executed, 7);
    EXPECT_EQ(cpu.pc, kProgram + 9);  // the seventh is the second STAA
}

TEST_F(DebugSessionTest, StepOverRunsTheSubroutineWhateverTheExecBoxSays) {
    // 1000 JSR $1010 / 1003 NOP ... 1010 NOP / 1011 NOP / 1012 RTS
    load(kProgram, {0xBD, 0x10, 0x10, 0x01});
    load(kProgram + 0x10, {0x01, 0x01, 0x39});
    for (bool exec : {true, false}) {
        cpu.pc = kProgram;
        cpu.sp = 0x7F00;
        ExecPlan plan = exec_command(session, static_cast<int>(RunMode::step_over), "0000");
        ASSERT_TRUE(plan.start_run);
        session.run.first_entry_types = {exec, false, false};
        begin_exec_run(session);
        Outcome outcome = run_to_stop(session.run);
        EXPECT_TRUE(outcome.broke) << exec;
        EXPECT_EQ(outcome.executed, 4) << exec;
        EXPECT_EQ(cpu.pc, kProgram + 3) << exec;
        EXPECT_EQ(outcome.cause, exec ? StopCause::first_entry_exec : StopCause::step_done);
        EXPECT_EQ(debugger_addresses.break_address, 0);  // the box keeps the break address
    }
}

TEST_F(DebugSessionTest, UndefinedOpcodeDoesNotEndTheRun) {
    machine_config.stop_on_invalid_opcode = 1;
    load(kProgram, {0x00, 0x01, 0x01});
    machine.watch_address = kProgram + 2;
    Outcome outcome = go({true, false, false});
    EXPECT_TRUE(outcome.broke);
    EXPECT_EQ(outcome.cause, StopCause::first_entry_exec);
    EXPECT_EQ(cpu.pc, kProgram + 2);
    // The undefined opcode is no instruction for the counts, as for the machine's totals.
    EXPECT_EQ(outcome.executed, 1);
    EXPECT_EQ(headless_host.warnings, std::vector<int>{35});
}

}  // namespace
