// The 8K BASIC divides with its own, smaller routine; it must give the 14K BASIC's
// quotients bit for bit: FP_DIV rounded, FP_DIVX's 40 unrounded bits (with ARG_EXT as
// 8 more dividend bits, as the conversions use it), and the same errors.
#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "core/machine.h"
#include "tests/firmware/fp/fp_harness.h"

namespace {

struct Division {
    Packed arg;
    Packed fac;
    std::uint8_t arg_ext;
};

// What a division leaves: how it ended and, when it returned, FAC's exponent, mantissa
// and sign (with the rounding byte after FP_DIVX).
struct Quotient {
    Outcome outcome;
    std::array<std::uint8_t, 7> fac;
    bool operator==(const Quotient&) const = default;
};

// Mantissas that meet the routine's turns: ARG's equal to FAC's, one unit either side
// of it, bytes of zeros and ones, and random ones; exponents that overflow and
// underflow as well as ordinary ones.
std::vector<Division> divisions() {
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> byte(0, 255);
    auto mantissa = [&](Packed& p) {
        for (int i = 1; i < 5; ++i) {
            int kind = byte(rng) % 6;
            p[i] = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 0xFF : byte(rng));
        }
    };
    std::vector<Division> cases;
    for (int i = 0; i < 600; ++i) {
        Division d{};
        d.fac[0] = static_cast<std::uint8_t>(i % 50 == 0 ? 0 : 100 + byte(rng) % 56);
        d.arg[0] = static_cast<std::uint8_t>(i % 40 == 1   ? 0
                                             : i % 30 == 2 ? 250 + byte(rng) % 6
                                             : i % 30 == 3 ? 1 + byte(rng) % 4
                                                           : 100 + byte(rng) % 56);
        mantissa(d.fac);
        d.arg_ext = static_cast<std::uint8_t>(i % 2 == 0 ? 0 : byte(rng));
        switch (i % 5) {
            case 0: d.arg = Packed{d.arg[0], d.fac[1], d.fac[2], d.fac[3], d.fac[4]}; break;
            case 1: {  // one unit of the last byte above or below FAC's mantissa
                d.arg = Packed{d.arg[0], d.fac[1], d.fac[2], d.fac[3], d.fac[4]};
                int last = d.arg[4] + (byte(rng) % 2 == 0 ? 1 : -1);
                if (last >= 0 && last <= 255) d.arg[4] = static_cast<std::uint8_t>(last);
                break;
            }
            default: mantissa(d.arg); break;
        }
        cases.push_back(d);
    }
    return cases;
}

class FpDivision8kTest : public FpMachine {
  protected:
    Quotient divide(const char* entry, const Division& d) {
        load_arg(d.arg);
        machine.memory[symbol("ARG_EXT")] = d.arg_ext;
        load_fac(d.fac);
        Quotient q{call(entry).outcome, {}};
        if (q.outcome != Outcome::returned) return q;
        const int fac_exp = symbol("FAC_EXP");
        for (int i = 0; i < 5; ++i) q.fac[i] = machine.memory[fac_exp + i];
        if (std::string_view(entry) == "FP_DIVX") q.fac[5] = machine.memory[symbol("FAC_EXT")];
        q.fac[6] = machine.memory[symbol("FAC_SGN")];
        return q;
    }
};

TEST_F(FpDivision8kTest, GivesTheQuotientsOfThe14kDivision) {
    const std::vector<Division> cases = divisions();
    for (const char* entry : {"FP_DIV", "FP_DIVX"}) {
        const auto both =
            on_both_basics(cases, [&](const Division& d) { return divide(entry, d); });
        const std::vector<Quotient>& expected = both.basic14k;
        const std::vector<Quotient>& got = both.basic8k;
        int returned = 0;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (expected[i].outcome == Outcome::returned) ++returned;
            EXPECT_TRUE(got[i] == expected[i])
                << entry << " case " << i << ": " << outcome_name(got[i].outcome) << ", 14K "
                << outcome_name(expected[i].outcome);
        }
        EXPECT_GT(returned, 500) << "the cases should be mostly ordinary divisions";
    }
}

}  // namespace
