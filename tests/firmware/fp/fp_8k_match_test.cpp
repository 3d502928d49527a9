// The 8K BASIC assembles the floating-point package with smaller, slower variants of
// some routines; every entry point must still leave what the 14K BASIC's leaves, bit for
// bit: the same outcome, the number in FAC (with its rounding byte where the entry defines
// it), the registers it returns a result in, and ARG, which the binary entries keep. Each entry
// runs on the same many inputs in both BASICs: exponent differences across the whole alignment
// window, mantissas of zeros and ones, equal and nearly equal operands, opposite signs, whole
// numbers, and exponents that overflow and underflow.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/machine.h"
#include "tests/firmware/fp/fp_harness.h"

namespace {

// An unpacked number as it stands in the direct page: exponent, four mantissa bytes, the
// rounding byte, the sign byte.
struct Raw {
    std::uint8_t exp = 0;
    std::array<std::uint8_t, 5> m{};  // FAC_M0..FAC_M3 and FAC_EXT (ARG_M0..ARG_EXT)
    std::uint8_t sgn = 0;
};

enum class Inputs {
    two_numbers,   // ARG and FAC packed, loaded by FP_LDARG and FP_LDFAC
    two_extended,  // the same, then FAC_EXT and ARG_EXT set (FP_MULX, FP_DIVX)
    one_number,    // FAC packed
    fac_to_arg,    // FAC packed, ARG part of the result
    unnormalised,  // FAC's 40 bits written directly, the top ones possibly 0
    whole,         // D
};

struct Entry {
    const char* name;
    Inputs inputs;
    bool extended_result;  // FAC_EXT is part of the result
    bool result_in_a;      // A and the flags N, Z, V are part of the result
    bool result_in_d;      // D is part of the result
};

constexpr Entry kEntries[] = {
    {"FP_ADD", Inputs::two_numbers, false, false, false},
    {"FP_SUB", Inputs::two_numbers, false, false, false},
    {"FP_MUL", Inputs::two_numbers, false, false, false},
    {"FP_MULX", Inputs::two_extended, true, false, false},
    {"FP_DIV", Inputs::two_numbers, false, false, false},
    {"FP_DIVX", Inputs::two_extended, true, false, false},
    {"FP_CMP", Inputs::two_numbers, false, true, false},
    {"FP_INT", Inputs::one_number, false, false, false},
    {"FP_TOINT", Inputs::one_number, false, false, true},
    {"FP_TOADDR", Inputs::one_number, false, false, true},
    {"FP_SGN", Inputs::one_number, false, false, false},
    {"FP_SIGN", Inputs::one_number, false, true, false},
    {"FP_NEG", Inputs::one_number, false, false, false},
    {"FP_ABS", Inputs::one_number, false, false, false},
    {"FP_FAC2ARG", Inputs::fac_to_arg, false, false, false},
    {"FP_ARG2FAC", Inputs::two_numbers, false, false, false},
    {"FP_NORM40", Inputs::unnormalised, true, false, false},
    {"FP_NORMALIZE", Inputs::unnormalised, false, false, false},
    {"FP_ROUND", Inputs::unnormalised, false, false, false},
    {"FP_FROMD", Inputs::whole, false, false, false},
    {"FP_FROMU", Inputs::whole, false, false, false},
};

struct Case {
    Packed arg{};
    Packed fac{};
    std::uint8_t arg_ext = 0;
    std::uint8_t fac_ext = 0;
    Raw raw;
    int d = 0;
};

struct Result {
    Outcome outcome = Outcome::timeout;
    std::array<std::uint8_t, 7> fac{};  // exponent, mantissa, rounding byte, sign
    std::array<std::uint8_t, 6> arg{};  // ARG: kept by a binary entry, set by FP_FAC2ARG
    int a = 0;
    int nzv = 0;
    int d = 0;
    bool operator==(const Result&) const = default;
};

class Cases {
  public:
    std::vector<Case> make(int count) {
        std::vector<Case> cases;
        for (int i = 0; i < count; ++i) cases.push_back(one(i));
        return cases;
    }

  private:
    std::mt19937 rng{13};
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(below(256)); }
    std::uint8_t mantissa_byte() {
        switch (below(5)) {
            case 0: return 0;
            case 1: return 0xFF;
            default: return byte();
        }
    }
    std::uint8_t exponent() {
        switch (below(12)) {
            case 0: return static_cast<std::uint8_t>(1 + below(6));    // near the smallest
            case 1: return static_cast<std::uint8_t>(250 + below(6));  // near the largest
            case 2: return 0;
            default: return static_cast<std::uint8_t>(96 + below(64));
        }
    }
    Packed number(std::uint8_t exp) {
        Packed p{exp, 0, 0, 0, 0};
        if (exp == 0) return p;
        for (int i = 1; i < 5; ++i) p[i] = mantissa_byte();
        return p;
    }
    Packed whole_number() {  // a whole number or one with a small fraction
        double v = below(70000) - 35000 + (below(3) == 0 ? below(8) / 8.0 : 0);
        if (below(4) == 0) v = (below(2) == 0 ? -1 : 1) * below(4) / 4.0;
        std::optional<Packed> p = from_double(v);
        return p.value_or(Packed{});
    }

    Case one(int i) {
        Case c;
        c.fac = i % 3 == 0 ? whole_number() : number(exponent());
        // ARG: at a chosen distance from FAC, equal to it, one unit away, or its negative
        std::uint8_t exp = c.fac[0];
        int shift = below(84) - 42;
        int arg_exp = exp + shift;
        if (exp == 0 || arg_exp < 1 || arg_exp > 255) arg_exp = exponent();
        c.arg = number(static_cast<std::uint8_t>(arg_exp));
        switch (i % 7) {
            case 0: c.arg = c.fac; break;
            case 1:
                c.arg = c.fac;
                c.arg[1] ^= 0x80;
                break;
            case 2:
                c.arg = c.fac;
                c.arg[4] = static_cast<std::uint8_t>(c.arg[4] + (below(2) == 0 ? 1 : -1));
                if (below(2) == 0) c.arg[1] ^= 0x80;
                break;
            default: break;
        }
        c.arg_ext = below(2) == 0 ? 0 : byte();
        c.fac_ext = below(2) == 0 ? 0 : byte();
        // an unnormalised FAC: some leading bytes and bits 0, or all of them
        c.raw.exp = exponent();
        int zeros = below(6);
        for (int k = 0; k < 5; ++k) c.raw.m[k] = k < zeros ? 0 : mantissa_byte();
        if (zeros < 5 && below(2) == 0) c.raw.m[zeros] >>= below(8);
        c.raw.sgn = byte();
        c.d = below(4) == 0 ? below(3) - 1 : below(65536);
        return c;
    }
};

std::string describe(const Result& r) {
    std::string text;
    for (std::uint8_t b : r.fac) text += hex(Packed{b, 0, 0, 0, 0}).substr(0, 2) + " ";
    return text + "A " + std::to_string(r.a) + " NZV " + std::to_string(r.nzv) + " D " +
           std::to_string(r.d);
}

class Fp8kMatchTest : public FpMachine {
  protected:
    Result run(const Entry& e, const Case& c) {
        const int fac_exp = symbol("FAC_EXP");
        const int fac_ext = symbol("FAC_EXT");
        const int fac_sgn = symbol("FAC_SGN");
        int d = 0;
        switch (e.inputs) {
            case Inputs::two_numbers:
            case Inputs::two_extended:
                load_arg(c.arg);
                load_fac(c.fac);
                if (e.inputs == Inputs::two_extended) {
                    machine.memory[symbol("ARG_EXT")] = c.arg_ext;
                    machine.memory[fac_ext] = c.fac_ext;
                }
                break;
            case Inputs::one_number:
            case Inputs::fac_to_arg: load_fac(c.fac); break;
            case Inputs::unnormalised:
                machine.memory[fac_exp] = c.raw.exp;
                for (int k = 0; k < 5; ++k) machine.memory[fac_exp + 1 + k] = c.raw.m[k];
                machine.memory[fac_sgn] = c.raw.sgn;
                break;
            case Inputs::whole: d = c.d; break;
        }
        CallResult r = call(e.name, d >> 8, d & 0xFF);
        Result out;
        out.outcome = r.outcome;
        if (r.outcome != Outcome::returned) return out;
        // FAC as the number it holds: a 0 whatever its mantissa and sign, the sign by bit 7
        out.fac[0] = machine.memory[fac_exp];
        if (out.fac[0] != 0) {
            for (int k = 1; k < 5; ++k) out.fac[k] = machine.memory[fac_exp + k];
            out.fac[6] = machine.memory[fac_sgn] & 0x80;
        }
        if (e.extended_result) out.fac[5] = machine.memory[fac_ext];
        if (e.inputs != Inputs::one_number && e.inputs != Inputs::unnormalised &&
            e.inputs != Inputs::whole) {
            const int arg_exp = symbol("ARG_EXP");  // (as the number it holds, as FAC)
            out.arg[0] = machine.memory[arg_exp];
            if (out.arg[0] != 0) {
                for (int k = 1; k < 5; ++k) out.arg[k] = machine.memory[arg_exp + k];
                out.arg[5] = machine.memory[symbol("ARG_SGN")] & 0x80;
            }
        }
        if (e.result_in_a) {
            out.a = r.a;
            out.nzv = r.cc & 0x0E;
        }
        if (e.result_in_d) out.d = r.d();
        return out;
    }
};

TEST_F(Fp8kMatchTest, EveryEntryLeavesWhatThe14kPackageLeaves) {
    const std::vector<Case> cases = Cases().make(1500);
    for (const Entry& e : kEntries) {
        const auto both = on_both_basics(cases, [&](const Case& c) { return run(e, c); });
        const std::vector<Result>& expected = both.basic14k;
        const std::vector<Result>& got = both.basic8k;
        int returned = 0;
        int mismatches = 0;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (expected[i].outcome == Outcome::returned) ++returned;
            if (got[i] == expected[i]) continue;
            if (++mismatches <= 5) {
                ADD_FAILURE() << e.name << " case " << i << ": 8K " << outcome_name(got[i].outcome)
                              << ", 14K " << outcome_name(expected[i].outcome) << "; ARG "
                              << hex(cases[i].arg) << " FAC " << hex(cases[i].fac) << "; 8K "
                              << describe(got[i]) << ", 14K " << describe(expected[i]);
            }
        }
        EXPECT_EQ(mismatches, 0) << e.name;
        EXPECT_GT(returned, 500) << e.name << ": the cases should be mostly ordinary ones";
    }
}

}  // namespace
