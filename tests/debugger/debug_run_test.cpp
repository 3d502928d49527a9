// Debugger runs through the run loop's hook: the list of breakpoints and watchpoints
// with their conditions and hit counts, step out across nested calls and interrupts,
// run to the cursor, the history ring and the trace file.
#include "debugger/debug_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/watch_map.h"
#include "debugger/symbols.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

// Bounds the runs started through run(). It lies above the longest of them, B's delay loop in
// NestedCallTest with 0x4000 turns of two instructions (32,768), so a stop that never comes shows
// up as a wrong cause instead of a loop without end.
constexpr int kLimit = 100000;

class DebugRunTest : public MachineTest {
  protected:
    // Runs the machine as the timer does, in budgets of cycles, until the run stops.
    StopReport run(RunKind kind, int target = -1) {
        // The limit is set after the run has begun and before the first cycles, so it holds for
        // this run. The kind decides whether target matters; a plain go or step out leaves it at
        // -1.
        begin_debug_run(debug, kind, target);
        debug.instruction_limit = kLimit;
        while (debug.running) run_cycles(10000);
        return debug.stop;
    }
    // Adds an entry; the list may move its entries, so they are found by number.
    int add(BreakKind kind, int first, int last, const std::string& condition = "",
            int from_hit = 1) {
        // The default empty text must parse as well: it yields an entry without a condition, which
        // goes by address and hit count alone.
        BreakCondition parsed;
        std::string error;
        EXPECT_TRUE(parse_condition(condition, table, parsed, error)) << error;
        return add_breakpoint(debug.breakpoints, kind, first, last, parsed, from_hit);
    }
    // The result is dereferenced unchecked, so the number must belong to an entry in the list.
    // Call this again after an add rather than keeping the reference.
    Breakpoint& entry(int number) { return *find_breakpoint(debug.breakpoints, number); }
    DebugRun debug;
    SymbolTable table;
};

// 1000 LDX #$2000 / 1003 LDAA 0,X / 1005 STAA $10,X / 1007 INX / 1008 INCB / 1009 BRA $1003
class BreakpointTest : public DebugRunTest {
  protected:
    // Memory from 2000 holds its own low address byte, so turn n (from 0) loads A=n and stores it
    // at 2010+n. At 1008 in that turn B is still n and X is 2001+n. This holds for the first
    // sixteen turns; from turn 0x10 on the loop reads back what it has stored itself. The expected
    // values below follow from this.
    void SetUp() override {
        DebugRunTest::SetUp();
        load(kProgram, {0xCE, 0x20, 0x00, 0xA6, 0x00, 0xA7, 0x10, 0x08, 0x5C, 0x20, 0xF8});
        for (int i = 0; i < 0x40; ++i) machine.memory[0x2000 + i] = static_cast<std::uint8_t>(i);
    }
};

// An execute entry stops before the instruction at its address, a read or write entry after the
// instruction that made the access. For the latter, PC is already one instruction further while
// the PC list starts at the accessing one.
TEST_F(BreakpointTest, EntriesStopTheRunWhereTheirAddressIsMet) {
    struct Case {
        const char* name;
        BreakKind kind;
        int first, last;
        int pc;          // after the stop
        int list_start;  // the PC list's first line
        int access_address;
        int b;  // turns of the loop done (INCB)
    };
    // Address 2012 tells the kinds apart: STAA writes it in turn 2 and LDAA reads it only in turn
    // 0x12, so a read entry must let the earlier write pass. In the last case INX merely lands on
    // 1008; the read comes with the fetch of INCB, which is then complete, hence B=1.
    const Case cases[] = {
        {"exec", BreakKind::execute, 0x1007, 0x1007, 0x1007, 0x1007, -1, 0},
        {"exec range", BreakKind::execute, 0x1008, 0x1009, 0x1008, 0x1008, -1, 0},
        {"read", BreakKind::read, 0x2005, 0x2005, 0x1005, 0x1003, 0x2005, 5},
        {"read not a write", BreakKind::read, 0x2012, 0x2012, 0x1005, 0x1003, 0x2012, 0x12},
        {"write", BreakKind::write, 0x2012, 0x2012, 0x1007, 0x1005, 0x2012, 2},
        {"write range", BreakKind::write, 0x2014, 0x20FF, 0x1007, 0x1005, 0x2014, 4},
        {"either", BreakKind::access, 0x2012, 0x2012, 0x1007, 0x1005, 0x2012, 2},
        {"fetch is a read", BreakKind::read, 0x1008, 0x1008, 0x1009, 0x1008, 0x1008, 1},
    };
    for (const Case& c : cases) {
        // SetUp restores the program and the memory the last case has overwritten, but debug
        // belongs to this fixture and lives on. Without emptying the list, an earlier entry could
        // stop the run first.
        SetUp();
        debug.breakpoints = {};
        int number = add(c.kind, c.first, c.last);
        StopReport stop = run(RunKind::go);
        EXPECT_EQ(stop.cause, StopCause::breakpoint) << c.name;
        EXPECT_EQ(stop.breakpoint, number) << c.name;
        EXPECT_EQ(cpu.pc, c.pc) << c.name;
        EXPECT_EQ(stop.list_start, c.list_start) << c.name;
        EXPECT_EQ(stop.access_address, c.access_address) << c.name;
        EXPECT_EQ(cpu.b, c.b) << c.name;
        // The watch map is global, so a run that left it active would reach into whatever runs
        // next.
        EXPECT_FALSE(watch_map.active) << "the run is over: " << c.name;
    }
}

// The condition is tested first, and a pass that fails it is not counted as a hit.
TEST_F(BreakpointTest, ConditionsAndHitCountsDecideWhichHitStops) {
    struct Case {
        const char* name;
        const char* condition;
        int from_hit;
        int b;     // turns done when it stops at 1008
        int hits;  // counted by then
    };
    // At 1008 the INCB of the turn is still to come, so B!=0 first holds in turn 1. X>=$2006 holds
    // in turn 5, where INX has made X 2006. For A>4 the turns 5, 6 and 7 are the hits, so the
    // third stops with B=7 and a count of 3, not 8.
    const Case cases[] = {
        {"always", "", 1, 0, 1},
        {"register", "A==3", 1, 3, 1},
        {"not equal", "B!=0", 1, 1, 1},
        {"16-bit register", "X>=$2006", 1, 5, 1},
        {"memory byte", "[2015]=05", 1, 5, 1},  // the sixth turn writes 05 there
        {"third hit", "", 3, 2, 3},
        {"third hit of the condition", "A>4", 3, 7, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        debug.breakpoints = {};
        int number = add(BreakKind::execute, 0x1008, 0x1008, c.condition, c.from_hit);
        StopReport stop = run(RunKind::go);
        EXPECT_EQ(stop.cause, StopCause::breakpoint) << c.name;
        EXPECT_EQ(cpu.pc, 0x1008) << c.name;
        EXPECT_EQ(cpu.b, c.b) << c.name;
        EXPECT_EQ(entry(number).hits, c.hits) << c.name;
    }
}

TEST_F(BreakpointTest, DisabledEntriesAndOtherKindsPassAndEachCountsItsOwnHits) {
    int disabled = add(BreakKind::execute, 0x1003, 0x1003);
    entry(disabled).enabled = false;
    // 2015 is written on the sixth turn and read only on the twenty-second.
    int read_only = add(BreakKind::read, 0x2015, 0x2015);
    // A first stopping hit of 1000 is out of reach in this run, so the entry only counts.
    int counter = add(BreakKind::execute, 0x1007, 0x1007, "", 1000);
    // The fetch of LDX's operand reads both bytes: one hit.
    int word = add(BreakKind::read, 0x1001, 0x1002, "", 1000);
    // INCB makes B 6 in the sixth turn, so 1009 is met with a true condition once, after 1007 has
    // been met six times. The five earlier passes over 1009 leave this entry's count alone.
    int stopper = add(BreakKind::execute, 0x1009, 0x1009, "B=6");
    StopReport stop = run(RunKind::go);
    EXPECT_EQ(stop.breakpoint, stopper);
    EXPECT_EQ(entry(disabled).hits, 0);
    EXPECT_EQ(entry(read_only).hits, 0);
    EXPECT_EQ(entry(counter).hits, 6);
    EXPECT_EQ(entry(word).hits, 1);
    EXPECT_EQ(entry(stopper).hits, 1);

    // Going on from the stop passes the breakpoint under PC first.
    entry(stopper).condition = {};
    // With its condition gone the entry would stop at once if the instruction under PC were tested
    // before running. Instead BRA runs, and the next arrival at 1009 comes a turn later with B=7.
    stop = run(RunKind::go);
    EXPECT_EQ(cpu.pc, 0x1009);
    EXPECT_EQ(cpu.b, 7);
}

TEST_F(BreakpointTest, ConditionTextsAreCheckedWhenGiven) {
    std::string error;
    ASSERT_TRUE(add_symbol_map(table, "FLAG $2010\n", error));
    struct Case {
        const char* text;
        bool ok;
        ConditionSubject subject;
        Comparison comparison;
        int value;
    };
    // Numbers are hexadecimal with or without the $, names may be in either case, and blanks
    // around the comparison are allowed. The limit follows the subject: 100 is too large for A,
    // while D takes 1234.
    const Case cases[] = {
        {"a=1f", true, ConditionSubject::a, Comparison::equal, 0x1F},
        {"CC <> D0", true, ConditionSubject::cc, Comparison::not_equal, 0xD0},
        {"sp<=$7F00", true, ConditionSubject::s, Comparison::less_or_equal, 0x7F00},
        {"D>1234", true, ConditionSubject::d, Comparison::greater, 0x1234},
        {"[FLAG]>=80", true, ConditionSubject::memory, Comparison::greater_or_equal, 0x80},
        {"PC<C000", true, ConditionSubject::pc, Comparison::less, 0xC000},
        {"A=100", false, ConditionSubject::none, Comparison::equal, 0},  // A holds a byte
        {"Q=1", false, ConditionSubject::none, Comparison::equal, 0},
        {"[NOWHERE]=1", false, ConditionSubject::none, Comparison::equal, 0},
        {"A 1", false, ConditionSubject::none, Comparison::equal, 0},
        {"A=", false, ConditionSubject::none, Comparison::equal, 0},
    };
    for (const Case& c : cases) {
        BreakCondition condition;
        EXPECT_EQ(parse_condition(c.text, table, condition, error), c.ok) << c.text;
        // For a refused text only the result counts; the subject and value in its row are fillers.
        if (!c.ok) continue;
        EXPECT_EQ(condition.subject, c.subject) << c.text;
        EXPECT_EQ(condition.comparison, c.comparison) << c.text;
        EXPECT_EQ(condition.value, c.value) << c.text;
        if (c.subject == ConditionSubject::memory) {
            EXPECT_EQ(condition.address, 0x2010);
        }
    }
    int first = 0;
    int last = 0;
    // A minus sign can separate two addresses or belong to a label's offset. FLAG-8 is taken as
    // the one address 2010-8=2008, so first and last are equal, whereas FLAG-FLAG+3 spans 2010 to
    // 2013. An end below the start is refused.
    EXPECT_TRUE(parse_address_range("2000-20ff", table, first, last));
    EXPECT_EQ(first, 0x2000);
    EXPECT_EQ(last, 0x20FF);
    EXPECT_TRUE(parse_address_range("FLAG-8", table, first, last)) << "a label's offset";
    EXPECT_EQ(first, 0x2008);
    EXPECT_EQ(last, 0x2008);
    EXPECT_TRUE(parse_address_range("FLAG-FLAG+3", table, first, last));
    EXPECT_EQ(last, 0x2013);
    EXPECT_FALSE(parse_address_range("2100-2000", table, first, last));
}

// main: 1000 JSR A / 1003 NOP / 1004 BRA 1004
// A:    1100 JSR B / 1103 NOP / 1104 RTS
// B:    1200 LDX #$4000 / 1203 DEX / 1204 BNE 1203 / 1206 RTS   (long enough for an IRQ)
// IRQ:  3000 INC $50 / 3003 RTI
class NestedCallTest : public DebugRunTest {
  protected:
    // The vector at FFF8 sends interrupts to 3000, where INC counts them at 0050. B's loop runs
    // 0x4000 turns to give them time to arrive.
    void SetUp() override {
        DebugRunTest::SetUp();
        machine.blink_period = kBlinkPeriod;
        load(kProgram, {0xBD, 0x11, 0x00, 0x01, 0x20, 0xFE});
        load(0x1100, {0xBD, 0x12, 0x00, 0x01, 0x39});
        load(0x1200, {0xCE, 0x40, 0x00, 0x09, 0x26, 0xFD, 0x39});
        load(0x3000, {0x7C, 0x00, 0x50, 0x3B});
        rom_word(0xFFF8, 0x3000);
    }
};

// A step out may not end at the first RTS or RTI it meets: returns of deeper calls and of
// interrupts come by before the routine's own.
TEST_F(NestedCallTest, StepOutReturnsToTheCallerWhateverRunsInBetween) {
    struct Case {
        const char* name;
        int stop_at;  // run to here first
        int returns_to;
        int sp;
    };
    // Each JSR pushes two bytes, so SP is 7EFE within A and 7EFC within B. Returning from B gives
    // 7EFE, returning from A 7F00. In the first case B's RTS lands on 1103 with 7EFE, which is
    // still inside A and must not end the step.
    const Case cases[] = {
        {"from the outer routine, past the nested call", 0x1100, 0x1003, 0x7F00},
        {"from the nested routine", 0x1200, 0x1103, 0x7EFE},
        {"from its loop, past the interrupts", 0x1204, 0x1103, 0x7EFE},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(run(RunKind::to_cursor, c.stop_at).cause, StopCause::step_done) << c.name;
        ASSERT_EQ(cpu.pc, c.stop_at);
        StopReport stop = run(RunKind::step_out);
        EXPECT_EQ(stop.cause, StopCause::step_done) << c.name;
        EXPECT_EQ(cpu.pc, c.returns_to) << c.name;
        EXPECT_EQ(cpu.sp, c.sp) << c.name;
        EXPECT_EQ(stop.list_start, c.returns_to) << c.name;
    }
    // Without an interrupt the last case would pass without having stepped past one.
    EXPECT_GT(machine.memory[0x50], 0) << "interrupts came during the nested routine";
}

TEST_F(NestedCallTest, StepOutOfAnInterruptReturnsWhereItCameIn) {
    ASSERT_EQ(run(RunKind::to_cursor, 0x3000).cause, StopCause::step_done);
    // An interrupt stacks seven bytes: PC and X with two each, then A, B and CC. RTI takes them
    // off again, so SP must end seven above its value at the handler's first instruction.
    std::uint16_t interrupted_sp = static_cast<std::uint16_t>(cpu.sp + 7);
    run(RunKind::step_out);
    EXPECT_EQ(cpu.sp, interrupted_sp);
    // The exact moment of the interrupt is not fixed here, so any return address from the DEX to
    // the RTS of B will do.
    EXPECT_GE(cpu.pc, 0x1203);
    EXPECT_LE(cpu.pc, 0x1206);
    EXPECT_EQ(machine.memory[0x50], 1);
}

TEST_F(NestedCallTest, StepOverAndRunToCursorStopEarlierAtABreakpoint) {
    // Step over the call in main runs both routines and comes back after the call.
    StopReport stop = run(RunKind::step_over, 0x1003);
    EXPECT_EQ(stop.cause, StopCause::step_done);
    EXPECT_EQ(cpu.pc, 0x1003);
    EXPECT_EQ(cpu.sp, 0x7F00);

    SetUp();
    int inner = add(BreakKind::execute, 0x1206, 0x1206);
    stop = run(RunKind::to_cursor, 0x1004);
    EXPECT_EQ(stop.cause, StopCause::breakpoint);
    EXPECT_EQ(stop.breakpoint, inner);
    EXPECT_EQ(cpu.pc, 0x1206);
    // The entry at 1206 is still in the list, but a run starting on it passes it, and B is not
    // called again before the cursor is reached.
    stop = run(RunKind::to_cursor, 0x1004);
    EXPECT_EQ(stop.cause, StopCause::step_done);
    EXPECT_EQ(cpu.pc, 0x1004);
}

TEST_F(NestedCallTest, StepOverARecursiveCallStopsAtItsOwnDepth) {
    // 1000 JSR 1100 / 1003 NOP;  1100 TSTB / 1101 BEQ 1107 / 1103 DECB / 1104 JSR 1100 / 1107 RTS
    // The deeper calls return to 1107 too; only the outer one's return to 1003 counts.
    load(0x1100, {0x5D, 0x27, 0x04, 0x5A, 0xBD, 0x11, 0x00, 0x39});
    cpu.b = 3;
    // The first arrival at 1104 is in the outermost call, after its DECB, so B is 2 and SP is
    // 7EFE.
    ASSERT_EQ(run(RunKind::to_cursor, 0x1104).cause, StopCause::step_done);
    std::uint16_t depth = cpu.sp;
    // PC meets 1107 four times: by the branch with SP=7EF8, then after returns with 7EFA, 7EFC and
    // 7EFE. The address alone would stop at the first; the step must wait until SP is back at the
    // depth it started from.
    StopReport stop = run(RunKind::step_over, 0x1107);
    EXPECT_EQ(stop.cause, StopCause::step_done);
    EXPECT_EQ(cpu.pc, 0x1107);
    EXPECT_EQ(cpu.sp, depth) << "not one of the deeper returns";
    EXPECT_EQ(cpu.b, 0);
}

TEST_F(DebugRunTest, TheHistoryKeepsTheLastInstructionsInOrder) {
    load(kProgram, {0x4C, 0x20, 0xFD});  // 1000 INCA / 1001 BRA 1000
    // Five places for twelve instructions make the ring wrap, so the oldest entries are
    // overwritten.
    history_reset(debug.history, 5);
    begin_debug_run(debug, RunKind::go);
    debug.instruction_limit = 12;
    while (debug.running) run_cycles(1000);
    ASSERT_EQ(debug.history.count, 5u);
    // The last five of twelve: INCA (A=6), BRA, INCA (A=7), BRA, INCA... ending on a BRA.
    std::vector<int> addresses;
    std::vector<int> a;
    // Index 0 is the oldest entry kept. Instructions 8 to 12 remain, beginning with the BRA after
    // the fourth INCA, and the registers are those after each instruction: A is 4, 5, 5, 6, 6.
    for (std::size_t i = 0; i < debug.history.count; ++i) {
        addresses.push_back(history_at(debug.history, i).address);
        a.push_back(history_at(debug.history, i).after.a);
    }
    EXPECT_EQ(addresses, (std::vector<int>{0x1001, 0x1000, 0x1001, 0x1000, 0x1001}));
    EXPECT_EQ(a, (std::vector<int>{4, 5, 5, 6, 6}));
    EXPECT_EQ(history_at(debug.history, 4).instruction.bytes[0], 0x20);
    EXPECT_EQ(history_at(debug.history, 4).instruction.length, 2);

    // A step is kept too, and the ring of the debugger holds 100,000.
    history_reset(debug.history);
    EXPECT_EQ(debug.history.ring.size(), 100000u);
    begin_debug_run(debug, RunKind::step);
    // A budget of one cycle still runs a whole instruction. The count of 1 below also shows that a
    // new run does not carry on the twelve from before.
    run_cycles(1);
    end_debug_run(debug, StopCause::step_done);
    EXPECT_EQ(debug.history.count, 1u);
    EXPECT_EQ(debug.instructions, 1u);
}

TEST_F(DebugRunTest, TheTraceHasALinePerInstructionWithLabelsAndRegisters) {
    std::string error;
    ASSERT_TRUE(add_symbol_map(table, "START $1000\nVALUE $0080\n", error));
    debug.symbols = &table;
    // 1000 LDAA #$41 / 1002 STAA /VALUE / 1004 LDX #$5678 / 1007 BRA START
    load(kProgram, {0x86, 0x41, 0x97, 0x80, 0xCE, 0x56, 0x78, 0x20, 0xF7});
    // Distinct values make a swapped column visible. CC stays D0 because $41 and $5678 are neither
    // zero nor negative, so the loads leave N, Z and V clear.
    cpu.b = 0x34;
    cpu.sp = 0x00FF;
    cpu.cc = 0xD0;
    ScratchFolder folder;
    ASSERT_TRUE(trace_open(debug.trace, folder.file("run.trace")).ok);
    begin_debug_run(debug, RunKind::go);
    debug.instruction_limit = 5;
    while (debug.running) run_cycles(1000);
    // The trace is closed before the file is read, so that everything written is in it. Each line
    // shows the registers after its instruction: A is 41 on the first line, X changes on the
    // third.
    EXPECT_TRUE(trace_close(debug.trace));
    Bytes bytes = folder.read("run.trace");
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text,
              "1000 8641      LDAA  #$41     A=41 B=34 X=0000 S=00FF CC=D0\n"
              "1002 9780      STAA  /VALUE   A=41 B=34 X=0000 S=00FF CC=D0\n"
              "1004 CE5678    LDX   #$5678   A=41 B=34 X=5678 S=00FF CC=D0\n"
              "1007 20F7      BRA   START    A=41 B=34 X=5678 S=00FF CC=D0\n"
              "1000 8641      LDAA  #$41     A=41 B=34 X=5678 S=00FF CC=D0\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"run.trace"});
}

// A plain open of a FIFO for writing waits until a reader comes, which would hang the debugger and
// this test. The refusal must also leave the FIFO itself in place.
TEST_F(DebugRunTest, ATraceIntoAFifoWithoutReaderIsRefusedAtOnce) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    FileWrite opened = trace_open(debug.trace, folder.file("pipe"));
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.problem, FileWriteProblem::no_reader);
    EXPECT_FALSE(debug.trace.open);
    EXPECT_EQ(path_kind(folder.file("pipe")), PathKind::fifo);
}

TEST_F(DebugRunTest, TheRunCountsItsCyclesAndInstructionsAndGivesTheHookBack) {
    load(kProgram, {0x01, 0x01, 0x01, 0x20, 0xFB});  // NOP NOP NOP BRA (2+2+2+3 cycles)
    // This hook is there to be recognised by its address once the run has given it back.
    struct Other {
        static bool after(void*, int, int) { return true; }
    };
    InstructionHook before = set_instruction_hook({Other::after, nullptr});
    add_breakpoint(debug.breakpoints, BreakKind::execute, 0x1003, 0x1003);
    begin_debug_run(debug, RunKind::go);
    run_cycles(100);
    EXPECT_FALSE(debug.running);
    EXPECT_EQ(debug.instructions, 3u);
    EXPECT_EQ(debug.cycles, 6u);
    // Setting a hook returns the one in place, which is the way to look at it here; the same call
    // puts the earlier hook back for the rest of the test.
    InstructionHook after = set_instruction_hook(before);
    EXPECT_EQ(after.after_instruction, &Other::after) << "the replaced hook is back";

    // The user's Stop ends a run under way, with the PC list at PC.
    begin_debug_run(debug, RunKind::go);
    // No cycles have run since the begin, so PC is still at the breakpoint's 1003, and ending from
    // outside must restore the hook just as a breakpoint does.
    end_debug_run(debug, StopCause::stop_requested);
    EXPECT_EQ(debug.stop.cause, StopCause::stop_requested);
    EXPECT_EQ(debug.stop.list_start, 0x1003);
    EXPECT_EQ(set_instruction_hook({}).after_instruction, nullptr);
}

}  // namespace
