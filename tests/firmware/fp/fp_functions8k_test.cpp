// Both BASICs assemble one package of functions, but the 8K BASIC has smaller arithmetic
// of its own underneath (its division, multiplication and whole-number paths): SQR,
// SIN, COS, TAN, ATN, LOG, EXP and ^ must still give the 14K BASIC's results bit for
// bit, errors included, over ordinary, tiny, huge, negative and zero arguments.
#include <cmath>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/firmware/fp/fp_harness.h"

namespace {

struct Unary {
    const char* entry;
    std::vector<double> arguments;
};

// Ordinary arguments of the function's range, then the edges every function meets.
std::vector<double> arguments(unsigned seed, double lo, double hi) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> in(lo, hi), exponent(-120, 120);
    std::vector<double> xs{0, 1, -1, 0.5, 2, 1e-30, -1e-30, 1e30, -1e30};
    for (int i = 0; i < 150; ++i) xs.push_back(in(rng));
    for (int i = 0; i < 50; ++i) xs.push_back((i % 2 ? -1 : 1) * std::exp2(exponent(rng)));
    return xs;
}

struct Result {
    Outcome outcome;
    Packed value;
    bool operator==(const Result& o) const {
        return outcome == o.outcome && (outcome != Outcome::returned || value == o.value);
    }
};

class FpFunctions8kTest : public FpMachine {
  protected:
    template <typename Item, typename Call>
    void expect_same(const char* what, const std::vector<Item>& items, Call call) {
        const auto both = on_both_basics(items, call);
        const std::vector<Result>& expected = both.basic14k;
        int returned = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Result& got = both.basic8k[i];
            if (expected[i].outcome == Outcome::returned) ++returned;
            EXPECT_TRUE(got == expected[i])
                << what << " case " << i << ": " << outcome_name(got.outcome) << " "
                << hex(got.value) << ", 14K " << outcome_name(expected[i].outcome) << " "
                << hex(expected[i].value);
        }
        EXPECT_GT(returned, static_cast<int>(items.size()) / 2)
            << what << ": mostly ordinary cases";
    }
};

TEST_F(FpFunctions8kTest, FunctionsGiveThe14kResults) {
    const std::vector<Unary> functions = {
        {"FP_SQR", arguments(1, 0, 1000)},   {"FP_SIN", arguments(2, -100, 100)},
        {"FP_COS", arguments(3, -100, 100)}, {"FP_TAN", arguments(4, -10, 10)},
        {"FP_ATN", arguments(5, -50, 50)},   {"FP_LOG", arguments(6, 0, 1000)},
        {"FP_EXP", arguments(7, -90, 90)},
    };
    for (const Unary& f : functions) {
        expect_same(f.entry, f.arguments, [&](double x) {
            OpResult r = unary(f.entry, P(x));
            return Result{r.outcome, r.value};
        });
    }
}

TEST_F(FpFunctions8kTest, PowerGivesThe14kResults) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> base(-20, 20), expo(-8, 8);
    std::vector<std::pair<double, double>> xy{{0, 0},    {0, 2},  {0, -1},   {2, 10},  {-2, 3},
                                              {-2, 0.5}, {10, 3}, {1e30, 2}, {2, -200}};
    for (int i = 0; i < 200; ++i) {
        double y = expo(rng);
        if (i % 3 == 0) y = std::round(y);  // whole powers take their own path
        xy.emplace_back(base(rng), y);
    }
    expect_same("FP_POW", xy, [&](const std::pair<double, double>& p) {
        OpResult r = binary("FP_POW", P(p.first), P(p.second));
        return Result{r.outcome, r.value};
    });
}

}  // namespace
