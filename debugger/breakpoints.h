// The debugger's list of breakpoints and watchpoints: execution breakpoints at addresses
// (or ranges), read and write watchpoints on single addresses or ranges, each enabled or
// not, with an optional condition on a register or a memory byte, and a hit count from
// which on it stops the run. The window's break address with its Exec, Read and Write
// boxes stays apart from the list, as its first entry (debug_run.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SymbolTable;

enum class BreakKind { execute, read, write, access };  // access: read or write

// What a condition looks at after the instruction: a register or a memory byte.
enum class ConditionSubject { none, a, b, d, x, s, cc, pc, memory };
enum class Comparison { equal, not_equal, less, less_or_equal, greater, greater_or_equal };

struct BreakCondition {
    ConditionSubject subject = ConditionSubject::none;  // none: always true
    int address = 0;                                    // of the memory byte
    Comparison comparison = Comparison::equal;
    int value = 0;
    std::string text;  // as the user wrote it, for the list
};

struct Breakpoint {
    int number = 0;  // shown in the list and in stop reports; never reused
    BreakKind kind = BreakKind::execute;
    int first = 0;
    int last = 0;  // the same as first for a single address
    bool enabled = true;
    BreakCondition condition;
    int stop_from_hit = 1;  // the run stops at this hit and every later one
    int hits = 0;           // times the address was met with the condition true
};

struct BreakpointList {
    std::vector<Breakpoint> entries;
    int next_number = 1;
};

// Reads a condition: a register (A, B, D, X, S, CC or PC) or a memory byte ([ADDR], a
// label allowed), a comparison (=, ==, !=, <>, <, <=, >, >=) and a hexadecimal value
// ("A=0D", "X>=$4000", "[KBD_FLAG]!=0"). An empty text is no condition. False with a
// message when the text is none of these.
bool parse_condition(std::string_view text, const SymbolTable& symbols, BreakCondition& condition,
                     std::string& error);

// Whether the condition holds for the machine as it is now (the memory byte is read
// without side effects).
bool condition_holds(const BreakCondition& condition);

// Reads "ADDR" or "ADDR-ADDR" (labels allowed) into first and last; false when the
// text is not one, or the range runs backwards.
bool parse_address_range(std::string_view text, const SymbolTable& symbols, int& first, int& last);

// Adds an entry with the next number and returns the number.
int add_breakpoint(BreakpointList& list, BreakKind kind, int first, int last,
                   const BreakCondition& condition = {}, int stop_from_hit = 1);

// The entry with that number, or nullptr.
Breakpoint* find_breakpoint(BreakpointList& list, int number);
bool remove_breakpoint(BreakpointList& list, int number);

// The enabled execution breakpoint at exactly address, or nullptr: what F9 toggles.
Breakpoint* execution_breakpoint_at(BreakpointList& list, int address);

// Sets the watch map's flags from the enabled entries and turns it on when any entry
// needs the bus (reads and writes) or the hook (execution).
void update_watch_map(const BreakpointList& list);

// The entry as the list shows it: "[x] 2  Write  2000-20FF (BUFFER)  if A=0D  1/3".
std::string breakpoint_line(const Breakpoint& entry, const SymbolTable& symbols);

// The word for an entry's kind: "Exec", "Read", "Write", "R/W".
const char* break_kind_text(BreakKind kind);
