/*
 * Turns the user's text into conditions and address ranges, keeps the list of breakpoints and
 * spreads the enabled ones over the watch map. What the parsers fill in goes to add_breakpoint,
 * which stores it under a fresh number. The list and the map are separate: a change to an entry
 * reaches the map only when update_watch_map runs again. During a run the map tells cheaply that
 * something was met, and condition_holds then decides whether it counts for an entry.
 */
#include "debugger/breakpoints.h"

#include <algorithm>
#include <cstdio>

#include "core/machine.h"
#include "core/watch_map.h"
#include "debugger/memory_peek.h"
#include "debugger/symbols.h"

namespace {

// The result is a view into the caller's text and must not outlive it. Text of nothing but blanks
// and tabs gives an empty view.
std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Changes only the letters a to z, whatever the locale, so that register names match in either
// case.
std::string capitals(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// One accepted spelling of a register; two rows may share a subject, as S and SP do.
struct SubjectName {
    const char* name;
    ConditionSubject subject;
    int largest;  // the largest value it takes
};

// Names are compared whole, so the order of the rows does not matter here, unlike in kComparisons.
constexpr SubjectName kSubjects[] = {
    {"CC", ConditionSubject::cc, 0xFF}, {"PC", ConditionSubject::pc, 0xFFFF},
    {"A", ConditionSubject::a, 0xFF},   {"B", ConditionSubject::b, 0xFF},
    {"D", ConditionSubject::d, 0xFFFF}, {"X", ConditionSubject::x, 0xFFFF},
    {"S", ConditionSubject::s, 0xFFFF}, {"SP", ConditionSubject::s, 0xFFFF},
};

struct ComparisonName {
    const char* text;
    Comparison comparison;
};

// Two-character forms first, so that "<=" is not taken for "<".
constexpr ComparisonName kComparisons[] = {
    {"==", Comparison::equal},
    {"!=", Comparison::not_equal},
    {"<>", Comparison::not_equal},
    {"<=", Comparison::less_or_equal},
    {">=", Comparison::greater_or_equal},
    {"=", Comparison::equal},
    {"<", Comparison::less},
    {">", Comparison::greater},
};

int subject_value(const BreakCondition& condition) {
    const Cpu6803& cpu = machine.cpu;
    switch (condition.subject) {
        case ConditionSubject::a: return cpu.a;
        case ConditionSubject::b: return cpu.b;
        // A is the high byte: A = 0x12 and B = 0x34 give 0x1234.
        case ConditionSubject::d: return (cpu.a << 8) | cpu.b;
        case ConditionSubject::x: return cpu.x;
        case ConditionSubject::s: return cpu.sp;
        case ConditionSubject::cc: return cpu.cc;
        case ConditionSubject::pc: return cpu.pc;
        case ConditionSubject::memory: return peek_byte(condition.address);
        // condition_holds answers for an empty condition itself and does not get here with one.
        case ConditionSubject::none: return 0;
    }
    return 0;
}

}  // namespace

// Cuts the text at the first comparison character: "X>=4000" gives the subject "X" and the rest
// ">=4000", from which the comparison is taken off before the number is read. On false, condition
// may already be partly filled, so the result has to be looked at first; error is written only on
// failure.
bool parse_condition(std::string_view text, const SymbolTable& symbols, BreakCondition& condition,
                     std::string& error) {
    condition = BreakCondition{};
    text = trimmed(text);
    // The subject is still none here, which condition_holds takes as always true.
    if (text.empty()) return true;
    condition.text = std::string(text);
    std::size_t operator_at = text.find_first_of("=!<>");
    // A comparison at position 0 has no subject before it.
    if (operator_at == std::string_view::npos || operator_at == 0) {
        error = "a condition is a register or [address], a comparison and a value";
        return false;
    }
    std::string_view subject = trimmed(text.substr(0, operator_at));
    // The limit for a memory byte; a register replaces it with its own.
    int largest = 0xFF;
    if (subject.size() >= 2 && subject.front() == '[' && subject.back() == ']') {
        condition.subject = ConditionSubject::memory;
        if (!parse_address(subject.substr(1, subject.size() - 2), symbols, condition.address)) {
            error = "unknown address " + std::string(subject);
            return false;
        }
    } else {
        std::string name = capitals(subject);
        for (const SubjectName& known : kSubjects) {
            if (name == known.name) {
                condition.subject = known.subject;
                largest = known.largest;
            }
        }
        // No row of the table matched, so the subject kept its initial value.
        if (condition.subject == ConditionSubject::none) {
            error = "unknown register " + std::string(subject);
            return false;
        }
    }
    std::string_view rest = text.substr(operator_at);
    bool found = false;
    for (const ComparisonName& known : kComparisons) {
        std::string_view form = known.text;
        if (rest.substr(0, form.size()) == form) {
            condition.comparison = known.comparison;
            rest.remove_prefix(form.size());
            found = true;
            break;
        }
    }
    int value = 0;
    // The limit depends on the subject: "X=1FF" passes, while "A=1FF" is refused because 0x1FF is
    // above 0xFF.
    if (!found || !parse_number(rest, value) || value > largest) {
        error = "the value of " + std::string(subject) + " must be hexadecimal, at most " +
                (largest == 0xFF ? "FF" : "FFFF");
        return false;
    }
    condition.value = value;
    return true;
}

bool condition_holds(const BreakCondition& condition) {
    // Answered before any register or memory byte is read.
    if (condition.subject == ConditionSubject::none) return true;
    int value = subject_value(condition);
    switch (condition.comparison) {
        case Comparison::equal: return value == condition.value;
        case Comparison::not_equal: return value != condition.value;
        case Comparison::less: return value < condition.value;
        case Comparison::less_or_equal: return value <= condition.value;
        case Comparison::greater: return value > condition.value;
        case Comparison::greater_or_equal: return value >= condition.value;
    }
    return false;
}

// Tries each '-' in turn, and the first one with an address on both sides, in rising order, wins:
// "2000-20FF" gives 0x2000 and 0x20FF. If none fits, the whole text is read as a single address.
// The search starts at the second character, so the left half is not empty, and an empty text
// skips the loop.
bool parse_address_range(std::string_view text, const SymbolTable& symbols, int& first, int& last) {
    text = trimmed(text);
    // A '-' parts the two addresses of a range; "NAME-N" alone is a label's offset, which
    // a range whose second half lies below its first cannot be mistaken for.
    for (std::size_t dash = text.find('-', 1); dash != std::string_view::npos;
         dash = text.find('-', dash + 1)) {
        int low = 0;
        int high = 0;
        if (parse_address(text.substr(0, dash), symbols, low) &&
            parse_address(text.substr(dash + 1), symbols, high) && low <= high) {
            first = low;
            last = high;
            return true;
        }
    }
    if (!parse_address(text, symbols, first)) return false;
    last = first;
    return true;
}

int add_breakpoint(BreakpointList& list, BreakKind kind, int first, int last,
                   const BreakCondition& condition, int stop_from_hit) {
    Breakpoint entry;
    // The counter only moves forward, also after removals, so a number in an old stop report
    // cannot come to mean a newer entry.
    entry.number = list.next_number++;
    entry.kind = kind;
    // Masking keeps both ends within the 65,536 flags of the watch map: 0x12345 becomes 0x2345.
    entry.first = first & 0xFFFF;
    entry.last = last & 0xFFFF;
    entry.condition = condition;
    // A count below 1 is taken as 1, which stops at the first hit.
    entry.stop_from_hit = stop_from_hit < 1 ? 1 : stop_from_hit;
    list.entries.push_back(entry);
    return entry.number;
}

// The pointer leads into the vector: adding or removing an entry can invalidate it, so it must not
// be kept across such a call.
Breakpoint* find_breakpoint(BreakpointList& list, int number) {
    for (Breakpoint& entry : list.entries) {
        if (entry.number == number) return &entry;
    }
    return nullptr;
}

// The other entries keep their order and numbers. The watch map still holds the removed entry's
// flags until update_watch_map runs.
bool remove_breakpoint(BreakpointList& list, int number) {
    auto at = std::find_if(list.entries.begin(), list.entries.end(),
                           [number](const Breakpoint& entry) { return entry.number == number; });
    if (at == list.entries.end()) return false;
    list.entries.erase(at);
    return true;
}

// A range that merely contains the address does not match. When several entries fit, the first in
// list order is returned.
Breakpoint* execution_breakpoint_at(BreakpointList& list, int address) {
    for (Breakpoint& entry : list.entries) {
        if (entry.kind == BreakKind::execute && entry.first == address && entry.last == address) {
            return &entry;
        }
    }
    return nullptr;
}

// Rebuilds the flags from nothing instead of clearing single bits, because entries may overlap:
// dropping a watch on 0x2050 must not blind another on 0x2000 to 0x20FF. Hits noted under the old
// flags are dropped too.
void update_watch_map(const BreakpointList& list) {
    watch_map.flags.fill(0);
    watch_map.hit_count = 0;
    bool any = false;
    for (const Breakpoint& entry : list.entries) {
        if (!entry.enabled) continue;
        std::uint8_t flags = 0;
        switch (entry.kind) {
            case BreakKind::execute: flags = kWatchMapExecute; break;
            case BreakKind::read: flags = kWatchMapRead; break;
            case BreakKind::write: flags = kWatchMapWrite; break;
            case BreakKind::access: flags = kWatchMapRead | kWatchMapWrite; break;
        }
        // The counter is an int so that it can pass 0xFFFF and end the loop; a 16-bit one would
        // wrap to 0 when last is 0xFFFF.
        for (int address = entry.first; address <= entry.last; ++address) {
            // Or-ing keeps what other entries asked for: a read and an execute entry on one
            // address give 1 | 4 = 5.
            watch_map.flags[static_cast<std::size_t>(address)] |= flags;
        }
        any = true;
    }
    // With no enabled entry the map stays off and the bus does not consult it.
    watch_map.active = any;
}

// The texts are literals and can be kept. None is longer than the five columns that
// breakpoint_line gives them.
const char* break_kind_text(BreakKind kind) {
    switch (kind) {
        case BreakKind::execute: return "Exec";
        case BreakKind::read: return "Read";
        case BreakKind::write: return "Write";
        case BreakKind::access: return "R/W";
    }
    return "";
}

std::string breakpoint_line(const Breakpoint& entry, const SymbolTable& symbols) {
    char text[64];
    // The padded fields keep the addresses in one column for numbers up to 99.
    std::snprintf(text, sizeof text, "[%c] %-2d %-5s %04X", entry.enabled ? 'x' : ' ', entry.number,
                  break_kind_text(entry.kind), entry.first);
    std::string line = text;
    if (entry.last != entry.first) {
        std::snprintf(text, sizeof text, "-%04X", entry.last);
        line += text;
    }
    // For a range, the label is that of its first address only.
    if (const std::string* label = symbol_at(symbols, entry.first)) line += " (" + *label + ")";
    if (!entry.condition.text.empty()) line += "  if " + entry.condition.text;
    // Hits so far against the hit that stops: "1/3" has been met once and stops at the third.
    std::snprintf(text, sizeof text, "  %d/%d", entry.hits, entry.stop_from_hit);
    line += text;
    return line;
}
