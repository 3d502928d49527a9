// The processor against single-instruction cases recorded on an independent core of the
// 6801 family (data/cpu6803-reference.jsonl.gz, one JSON object a line). Each case
// puts the bytes it reads into memory, sets the registers, runs one cpu_step and
// compares the registers, the writes (in bus order), the addresses read and the
// cycles. Where this machine's own rules differ from that core's, the expected values
// follow the machine: see the three rules below. Differences are reported by opcode, a
// few cases each.
//
// This program builds the processor and its bus alone, with the bus trace on; the I/O
// registers are never reached (every case lies in RAM).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/cpu.h"
#include "core/machine.h"
#include "core/opcodes.h"

namespace {

struct Access {
    int address = 0;
    int value = 0;
    bool operator==(const Access&) const = default;
};

std::vector<Access> traced_reads;
std::vector<Access> traced_writes;

}  // namespace

void bus_trace_read(int address) {
    traced_reads.push_back({address, 0});
}
void bus_trace_write(int address, int value) {
    traced_writes.push_back({address, value});
}

namespace {

struct Registers {
    int a = 0, b = 0, x = 0, sp = 0, pc = 0, cc = 0;
};

struct ReferenceCase {
    int opcode = 0;
    Registers in, out;
    std::vector<Access> reads, writes;
    int cycles = 0;
};

// ---- reading the file -----------------------------------------------------------------

std::string read_gzip_file(const char* path, bool& ok) {
    std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path, "rb"), gzclose);
    std::string text;
    ok = file != nullptr;
    if (!ok) return text;
    char chunk[1 << 16];
    int n;
    while ((n = gzread(file.get(), chunk, sizeof chunk)) > 0) text.append(chunk, n);
    ok = n == 0;
    return text;
}

// A cursor over one line of the fixed format: objects of known keys, decimal numbers,
// arrays of [address,value] pairs, and the opcode as a two-digit hex string. Each step
// says whether the text was what it expected.
struct Cursor {
    std::string_view text;

    bool take(char c) {
        if (text.empty() || text.front() != c) return false;
        text.remove_prefix(1);
        return true;
    }

    bool number(int& value, int max) {
        value = 0;
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            value = value * 10 + (text[digits] - '0');
            if (value > max) return false;
            ++digits;
        }
        text.remove_prefix(digits);
        return digits > 0;
    }

    bool quoted(std::string_view& word) {
        if (!take('"')) return false;
        std::size_t end = text.find('"');
        if (end == std::string_view::npos) return false;
        word = text.substr(0, end);
        text.remove_prefix(end + 1);
        return true;
    }

    bool key(std::string_view& word) { return quoted(word) && take(':'); }
};

bool parse_hex_byte(std::string_view digits, int& value) {
    if (digits.size() != 2) return false;
    value = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        value = value * 16 + d;
    }
    return true;
}

bool parse_registers(Cursor& cursor, Registers& r) {
    if (!cursor.take('{')) return false;
    int seen = 0;
    do {
        std::string_view name;
        if (!cursor.key(name)) return false;
        struct Field {
            std::string_view name;
            int* value;
            int max;
        };
        const Field fields[] = {{"a", &r.a, 0xFF},     {"b", &r.b, 0xFF},     {"x", &r.x, 0xFFFF},
                                {"sp", &r.sp, 0xFFFF}, {"pc", &r.pc, 0xFFFF}, {"cc", &r.cc, 0xFF}};
        int index = 0;
        while (index < 6 && fields[index].name != name) ++index;
        if (index == 6 || !cursor.number(*fields[index].value, fields[index].max)) return false;
        seen |= 1 << index;
    } while (cursor.take(','));
    return cursor.take('}') && seen == 0x3F;
}

bool parse_accesses(Cursor& cursor, std::vector<Access>& accesses) {
    accesses.clear();
    if (!cursor.take('[')) return false;
    if (cursor.take(']')) return true;
    do {
        Access access;
        if (!cursor.take('[') || !cursor.number(access.address, 0xFFFF) || !cursor.take(',') ||
            !cursor.number(access.value, 0xFF) || !cursor.take(']')) {
            return false;
        }
        accesses.push_back(access);
    } while (cursor.take(','));
    return cursor.take(']');
}

// The keys of a case; bit n of the mask of keys seen stands for kKeys[n].
constexpr std::string_view kKeys[] = {"op", "in", "out", "reads", "writes", "cycles"};
constexpr int kKeyCount = 6;

bool parse_field(Cursor& cursor, int key, ReferenceCase& c) {
    std::string_view op;
    switch (key) {
        case 0: return cursor.quoted(op) && parse_hex_byte(op, c.opcode);
        case 1: return parse_registers(cursor, c.in);
        case 2: return parse_registers(cursor, c.out);
        case 3: return parse_accesses(cursor, c.reads);
        case 4: return parse_accesses(cursor, c.writes);
        case 5: return cursor.number(c.cycles, 255);
        default: return false;
    }
}

bool parse_case(std::string_view line, ReferenceCase& c) {
    Cursor cursor{line};
    if (!cursor.take('{')) return false;
    int seen = 0;
    do {
        std::string_view name;
        if (!cursor.key(name)) return false;
        int key = 0;
        while (key < kKeyCount && kKeys[key] != name) ++key;
        if (!parse_field(cursor, key, c)) return false;
        seen |= 1 << key;
    } while (cursor.take(','));
    return cursor.take('}') && cursor.text.empty() && seen == (1 << kKeyCount) - 1;
}

// ---- this machine's own rules -----------------------------------------------------------

constexpr int kTap = 0x06;
constexpr int kDaa = 0x19;
constexpr int kRti = 0x3B;
constexpr int kWai = 0x3E;
constexpr int kSwi = 0x3F;

// Cycles: JMP extended takes 4 and LDS and STS extended 6 here, one more than the
// reference core counts.
int machine_cycles(int opcode, int reference_cycles) {
    switch (opcode) {
        case 0x7E: return 4;  // JMP extended
        case 0xBE: return 6;  // LDS extended
        case 0xBF: return 6;  // STS extended
        default: return reference_cycles;
    }
}

// The CC bits compared. TAP and RTI load the whole byte here, where the reference core
// keeps bits 6 and 7 set: those two are not compared after them. V after DAA is left
// open by the processor's documentation and is this processor's own choice.
int compared_cc_bits(int opcode) {
    constexpr int kUnusedBits = 0xC0;
    if (opcode == kTap || opcode == kRti) return 0xFF & ~kUnusedBits;
    if (opcode == kDaa) return 0xFF & ~kFlagV;
    return 0xFF;
}

// DAA's documented rule decides A and C (and so N and Z); the reference core adjusts
// some values that are not valid BCD differently. The low digit is adjusted when H is
// set or it is above 9; the high digit when C is set or, after the first step, it is
// above 9. C is kept, or set by a carry out of the adjustment.
void apply_daa_rule(const Registers& in, Registers& out) {
    int t = in.a;
    if ((in.cc & kFlagH) || (in.a & 0x0F) > 9) t += 0x06;
    if ((in.cc & kFlagC) || (t & 0xF0) > 0x90) t += 0x60;
    out.a = t & 0xFF;
    int carry = (in.cc & kFlagC) | ((t >> 8) & 1);
    int flags = (out.a & 0x80 ? kFlagN : 0) | (out.a == 0 ? kFlagZ : 0) | carry;
    out.cc = (out.cc & ~(kFlagN | kFlagZ | kFlagC)) | flags;
}

// ---- running a case -------------------------------------------------------------------

// What memory holds where a case sets nothing: a pattern, so that a read from the wrong
// address gets a byte that has nothing to do with the case.
std::uint8_t background(int address) {
    return static_cast<std::uint8_t>((address * 0x9D) ^ (address >> 8) ^ 0x5A);
}

std::string hex(int value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string registers_text(const Registers& r) {
    return "A=" + hex(r.a, 2) + " B=" + hex(r.b, 2) + " X=" + hex(r.x, 4) + " SP=" + hex(r.sp, 4) +
           " PC=" + hex(r.pc, 4) + " CC=" + hex(r.cc, 2);
}

std::string accesses_text(const std::vector<Access>& accesses, bool values) {
    std::string text = "[";
    for (const Access& access : accesses) {
        char item[12];
        if (values) {
            std::snprintf(item, sizeof item, "%04X=%02X", access.address, access.value);
        } else {
            std::snprintf(item, sizeof item, "%04X", access.address);
        }
        if (text.size() > 1) text += ' ';
        text += item;
    }
    return text + "]";
}

// The reads in bus order must be the reference core's, except that this processor
// skips the offset byte of a branch not taken; so they must be the reference reads, or
// those reads without some of them, in the same order.
bool reads_agree(const std::vector<Access>& reads, const std::vector<Access>& reference) {
    std::size_t next = 0;
    for (const Access& read : reads) {
        while (next < reference.size() && reference[next].address != read.address) ++next;
        if (next == reference.size()) return false;
        ++next;
    }
    return true;
}

// Runs one case; returns what differs, or nothing.
std::string run_case(const ReferenceCase& c) {
    for (const Access& read : c.reads)
        machine.memory[read.address] = static_cast<std::uint8_t>(read.value);
    Cpu6803& cpu = machine.cpu;
    cpu = Cpu6803{static_cast<std::uint8_t>(c.in.a),   static_cast<std::uint8_t>(c.in.b),
                  static_cast<std::uint16_t>(c.in.x),  static_cast<std::uint16_t>(c.in.sp),
                  static_cast<std::uint16_t>(c.in.pc), static_cast<std::uint8_t>(c.in.cc)};
    traced_reads.clear();
    traced_writes.clear();
    int cycles = cpu_step();
    const std::vector<Access>* touched_lists[] = {&c.reads, &traced_reads, &traced_writes};
    for (const std::vector<Access>* touched : touched_lists) {
        for (const Access& access : *touched) {
            machine.memory[access.address] = background(access.address);
        }
    }

    Registers expected = c.out;
    if (c.opcode == kDaa) apply_daa_rule(c.in, expected);
    const Registers got{cpu.a, cpu.b, cpu.x, cpu.sp, cpu.pc, cpu.cc};
    const int cc_mask = compared_cc_bits(c.opcode);
    const int expected_cycles = machine_cycles(c.opcode, c.cycles);

    std::string found;
    if (got.a != expected.a || got.b != expected.b || got.x != expected.x ||
        got.sp != expected.sp || got.pc != expected.pc ||
        (got.cc & cc_mask) != (expected.cc & cc_mask)) {
        found += " registers " + registers_text(got) + ", expected " + registers_text(expected);
        if (cc_mask != 0xFF) found += " (CC under mask " + hex(cc_mask, 2) + ")";
        found += ";";
    }
    if (traced_writes != c.writes) {
        found += " writes " + accesses_text(traced_writes, true) + ", expected " +
                 accesses_text(c.writes, true) + ";";
    }
    if (!reads_agree(traced_reads, c.reads)) {
        found += " reads " + accesses_text(traced_reads, false) + ", expected " +
                 accesses_text(c.reads, false) + ";";
    }
    if (cycles != expected_cycles) {
        found += " cycles " + std::to_string(cycles) + ", expected " +
                 std::to_string(expected_cycles) + ";";
    }
    if (found.empty()) return found;
    return "from " + registers_text(c.in) + ":" + found;
}

struct OpcodeFindings {
    int cases = 0;
    int differing = 0;
    std::vector<std::string> first;
};

constexpr std::size_t kShownPerOpcode = 3;
constexpr std::size_t kShownOpcodes = 12;

TEST(CpuReferenceTest, EveryCaseOfTheReferenceCoreAgrees) {
    bool read_ok = false;
    const std::string text = read_gzip_file(CPU_REFERENCE_CASES, read_ok);
    ASSERT_TRUE(read_ok) << "cannot read " << CPU_REFERENCE_CASES;

    machine = Machine{};
    machine.ram_size = 0x10000;  // every address is RAM: the cases never reach I/O
    machine.watch_address = -1;
    for (int address = 0; address < 0x10000; ++address) {
        machine.memory[address] = background(address);
    }
    traced_reads.reserve(16);
    traced_writes.reserve(16);

    std::map<int, OpcodeFindings> by_opcode;
    ReferenceCase c;
    int line_number = 0;
    int unreadable = 0;
    std::string first_unreadable;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++line_number;
        if (line.empty()) continue;
        if (!parse_case(line, c)) {
            if (unreadable++ == 0) first_unreadable = std::to_string(line_number);
            continue;
        }
        OpcodeFindings& findings = by_opcode[c.opcode];
        ++findings.cases;
        std::string difference = run_case(c);
        if (difference.empty()) continue;
        if (findings.differing++ < static_cast<int>(kShownPerOpcode)) {
            findings.first.push_back(std::move(difference));
        }
    }
    EXPECT_EQ(unreadable, 0) << "unreadable lines, the first at line " << first_unreadable;

    // The file covers every defined opcode but WAI and SWI.
    for (int opcode = 0; opcode < 256; ++opcode) {
        bool expected = opcode_defined(opcode) && opcode != kWai && opcode != kSwi;
        EXPECT_EQ(by_opcode.count(opcode) == 1, expected) << "cases of opcode " << hex(opcode, 2);
    }

    std::ostringstream report;
    std::size_t opcodes_differing = 0;
    for (const auto& [opcode, findings] : by_opcode) {
        if (findings.differing == 0) continue;
        if (++opcodes_differing > kShownOpcodes) continue;
        report << "\nopcode " << hex(opcode, 2) << " " << kOpcodeTable[opcode].mnemonic << ": "
               << findings.differing << " of " << findings.cases << " cases differ";
        for (const std::string& difference : findings.first) report << "\n  " << difference;
    }
    EXPECT_EQ(opcodes_differing, 0u) << "opcodes whose cases differ" << report.str();
}

}  // namespace
