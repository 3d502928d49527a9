// SQR SIN COS TAN ATN LOG EXP and ^ against the host's double results (the worst error
// in units of the 32-bit mantissa is printed and bounded), SQR bit for bit against the
// exactly rounded root, small whole powers against FP_MUL's chained products, their
// exact and error cases, and RND.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/firmware/fp/fp_harness.h"

namespace {

// Holds the measuring helpers the accuracy tests share. A sweep runs one ROM function over many
// arguments, compares each packed result with the host's double result and keeps the largest
// error, which the test then bounds.
class FpFunctions : public FpMachine {
  protected:
    // at and at_y record the argument that gave the worst error, as the ROM saw it after packing.
    // at_y keeps its 0 in a one-argument sweep, and report uses that to tell the two kinds apart.
    struct Sweep {
        double worst = 0;
        double at = 0;
        double at_y = 0;
        long cycles = 0;
        int count = 0;
    };
    // The function of the exact packed argument(s) computed by the host.
    Sweep sweep_unary(const char* name, const std::function<double(double)>& f,
                      const std::vector<double>& xs) {
        Sweep s;
        for (double x : xs) {
            Packed p = P(x);
            OpResult r = unary(name, p);
            EXPECT_EQ(r.outcome, Outcome::returned) << name << "(" << x << ")";
            // A call that did not return carries a zero value, which would swamp the worst error,
            // so it fails the test above and stays out of the statistics.
            if (r.outcome != Outcome::returned) continue;
            // The host gets the packed argument converted back, not x itself: x may have been
            // rounded to 32 bits on packing, and that difference must not count as an error of the
            // ROM.
            double e = ulp_error(to_double(r.value), f(to_double(p)));
            if (e > s.worst) {
                s.worst = e;
                s.at = to_double(p);
            }
            s.cycles += r.cycles;
            ++s.count;
        }
        report(name, s);
        return s;
    }
    // Both operands are packed first, and the host raises those rounded values, so only the error
    // of FP_POW itself is measured.
    Sweep sweep_pow(const std::vector<std::pair<double, double>>& xy) {
        Sweep s;
        for (auto [x, y] : xy) {
            Packed px = P(x), py = P(y);
            OpResult r = binary("FP_POW", px, py);
            EXPECT_EQ(r.outcome, Outcome::returned) << x << "^" << y;
            if (r.outcome != Outcome::returned) continue;
            double e = ulp_error(to_double(r.value), std::pow(to_double(px), to_double(py)));
            if (e > s.worst) {
                s.worst = e;
                s.at = to_double(px);
                s.at_y = to_double(py);
            }
            s.cycles += r.cycles;
            ++s.count;
        }
        report("FP_POW", s);
        return s;
    }
    static void report(const char* name, const Sweep& s) {
        std::printf("%-8s worst %.2f ulp at %.9g", name, s.worst, s.at);
        if (s.at_y != 0) std::printf(" ^ %.9g", s.at_y);
        // The average guards against a count of 0, which is what a sweep leaves when none of its
        // calls returned.
        std::printf(", %d arguments, %ld cycles on average\n", s.count,
                    s.count ? s.cycles / s.count : 0);
    }
    static std::vector<double> uniform(unsigned seed, int n, double lo, double hi) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> d(lo, hi);
        std::vector<double> v;
        for (int i = 0; i < n; ++i) v.push_back(d(rng));
        return v;
    }
    // The bounds are natural exponents, not values: -85 to 85 spreads the numbers evenly by
    // magnitude from about 1E-37 to 8E36, where a plain uniform draw would give almost nothing but
    // huge ones.
    static std::vector<double> log_uniform(unsigned seed, int n, double lo_exp, double hi_exp) {
        std::vector<double> v;
        for (double e : uniform(seed, n, lo_exp, hi_exp)) v.push_back(std::exp(e));
        return v;
    }
    double value_of(const char* name, double x) {
        OpResult r = unary(name, P(x));
        EXPECT_EQ(r.outcome, Outcome::returned) << name << "(" << x << ")";
        return to_double(r.value);
    }
};

TEST_F(FpFunctions, SqrIsWithinHalfAnUlp) {
    std::vector<double> xs = log_uniform(1, 300, -85, 85);
    for (double x : uniform(2, 200, 0, 4)) xs.push_back(x);
    EXPECT_LE(sweep_unary(
                  "FP_SQR", [](double x) { return std::sqrt(x); }, xs)
                  .worst,
              0.5);
}

// A positive packed number from its exponent and 32-bit mantissa (top bit forced).
Packed packed(int exponent, std::uint64_t mantissa) {
    // The exponent is biased by 128 and the mantissa is a fraction below 1, so exponent 129 with
    // 0x80000000 is 0.5 x 2 = 1. The cast keeps the low 32 bits, which lets callers pass a raw
    // 64-bit random number.
    return pack(Unpacked{false, exponent, static_cast<std::uint32_t>(mantissa) | 0x80000000u});
}

TEST_F(FpFunctions, SqrIsCorrectlyRoundedBitForBit) {
    struct Argument {
        const char* what;
        Packed x;
    };
    // The fixed cases take in both ends of the number range and the neighbours of 1 and 4, where
    // the exponent of the argument changes.
    std::vector<Argument> args = {
        {"1", P(1)},
        {"2", P(2)},
        {"4", P(4)},
        {"0.5", P(0.5)},
        {"3", P(3)},
        {"1E10", P(1e10)},
        {"the largest number", packed(255, 0xFFFFFFFF)},
        {"the largest power of two", packed(255, 0x80000000)},
        {"the smallest number", packed(1, 0x80000000)},
        {"the smallest exponent, all mantissa bits", packed(1, 0xFFFFFFFF)},
        {"just below 1", packed(128, 0xFFFFFFFF)},
        {"just above 1", packed(129, 0x80000001)},
        {"just below 4", packed(130, 0xFFFFFFFF)},
        {"just above 4", packed(131, 0x80000001)},
    };
    std::mt19937_64 rng(21);
    // Gives 2 to 252 for parity 0 and 3 to 253 for parity 1, inside the valid 1 to 255. The parity
    // matters because halving an odd exponent leaves a factor of 2 to be moved into the mantissa
    // before the root is taken.
    auto exponent_of_parity = [&](int parity) {
        return 2 + 2 * static_cast<int>(rng() % 126) + parity;
    };
    for (int i = 0; i < 300; ++i) {
        // k^2 2^(2s): its root k 2^s is exact; one unit in the last place either side.
        std::uint64_t k = 1 + rng() % 65535;
        // k is at most 65535, so k^2 is below 2^32 and fits the mantissa without rounding. The
        // power of two is even, from -120 to 60, so it halves exactly in the root.
        Packed square =
            P(std::ldexp(static_cast<double>(k * k), 2 * static_cast<int>(rng() % 91) - 120));
        Unpacked u = unpack(square);
        args.push_back({"a perfect square", square});
        // Below 0x80000000 the top bit would be lost and packed would force it back: 0x7FFFFFFF
        // would become 0xFFFFFFFF with the same exponent, nearly twice the square instead of just
        // below it.
        if (u.mantissa != 0x80000000u)
            args.push_back({"just below a perfect square", packed(u.exponent, u.mantissa - 1)});
        if (u.mantissa != 0xFFFFFFFFu)
            args.push_back({"just above a perfect square", packed(u.exponent, u.mantissa + 1)});
    }
    for (int i = 0; i < 600; ++i) {
        // Mantissas m whose scaled n = m 2^32 (even exponent) or m 2^31 (odd) lies just
        // below and just above (R + 1/2)^2, where the rounding turns.
        int parity = static_cast<int>(rng() % 2);
        // These are the root mantissas R that each parity can produce. The root of m 2^31 runs
        // from 2^31 up to the root of 2^63, about 3037000499.97, and the root of m 2^32 runs from
        // there to 2^32, so the two ranges meet without overlapping.
        std::uint64_t low = parity ? 2147483648u : 3037000500u;
        std::uint64_t high = parity ? 3037000499u : 4294967295u;
        std::uint64_t r = low + rng() % (high - low + 1);
        // (R + 1/2)^2 is R^2 + R + 1/4, and the quarter can be dropped because the scaled n is
        // whole. No n can therefore hit the midpoint exactly: n up to R^2 + R rounds to R,
        // anything larger rounds up.
        unsigned __int128 midpoint = static_cast<unsigned __int128>(r) * r + r;
        // The shift rounds down, so m is the last mantissa whose n lies below the midpoint and m +
        // 1 is the first one above it.
        auto m = static_cast<std::uint64_t>(midpoint >> (parity ? 31 : 32));
        int e = exponent_of_parity(parity);
        args.push_back({"just below a rounding midpoint", packed(e, m)});
        // For R = 4294967295 the shift gives m = 0xFFFFFFFF, and m + 1 would no longer fit in 32
        // bits.
        if (m < 0xFFFFFFFFu) args.push_back({"just above a rounding midpoint", packed(e, m + 1)});
    }
    for (int i = 0; i < 3000; ++i)
        args.push_back({"random", packed(1 + static_cast<int>(rng() % 255), rng())});

    int wrong = 0;
    for (const Argument& a : args) {
        OpResult r = unary("FP_SQR", a.x);
        ASSERT_EQ(r.outcome, Outcome::returned) << a.what << " " << hex(a.x);
        // wrong counts each mismatch, but only the first ten are reported in full, so a broken
        // root does not bury the log under thousands of lines.
        if (r.value != reference_sqrt(a.x) && ++wrong <= 10)
            ADD_FAILURE() << "SQR of " << a.what << " " << hex(a.x) << " gave " << hex(r.value)
                          << ", exactly rounded " << hex(reference_sqrt(a.x));
    }
    EXPECT_EQ(wrong, 0) << "of " << args.size() << " arguments";
}

TEST_F(FpFunctions, SinCosTanAreWithinAFewUlp) {
    std::vector<double> xs = uniform(3, 300, -10, 10);
    for (double x : uniform(4, 100, -1000, 1000)) xs.push_back(x);
    for (double x : log_uniform(5, 50, -30, 0)) xs.push_back(x);
    EXPECT_LE(sweep_unary(
                  "FP_SIN", [](double x) { return std::sin(x); }, xs)
                  .worst,
              2.0);
    EXPECT_LE(sweep_unary(
                  "FP_COS", [](double x) { return std::cos(x); }, xs)
                  .worst,
              2.0);
    // Most tangent arguments stop at 1.5, short of the pole at pi/2 = 1.5708; the wider draw below
    // adds other periods.
    std::vector<double> ts = uniform(6, 300, -1.5, 1.5);
    for (double x : uniform(7, 100, -100, 100)) ts.push_back(x);
    EXPECT_LE(sweep_unary(
                  "FP_TAN", [](double x) { return std::tan(x); }, ts)
                  .worst,
              3.0);
}

TEST_F(FpFunctions, TanIsTheQuotientOfSinAndCos) {
    // TAN reduces x once and divides the sine by the cosine of the same r: bit for bit
    // the rounded quotient of SIN x and COS x, in every quadrant.
    std::vector<double> xs = uniform(23, 400, -20, 20);
    // Both signs of each magnitude are tested. The largest is e^11, about 59874, which is still
    // below the 102943 where the reduction stops being exact.
    for (double x : log_uniform(24, 100, -30, 11)) xs.push_back(x), xs.push_back(-x);
    for (double x : xs) {
        Packed s = unary("FP_SIN", P(x)).value;
        Packed c = unary("FP_COS", P(x)).value;
        OpResult t = unary("FP_TAN", P(x));
        ASSERT_EQ(t.outcome, Outcome::returned) << x;
        // The expected value divides the ROM's own packed sine and cosine, not the host's, so
        // their errors cancel out of the comparison and any difference comes from how TAN combines
        // them.
        EXPECT_EQ(hex(t.value), hex(*reference_arith(Op::div, s, c))) << "TAN(" << x << ")";
    }
}

TEST_F(FpFunctions, SinOfLargeArgumentsStaysSane) {
    // The reduction is exact below 102943; beyond, accuracy fades with the size of x (the
    // error stays near x's own rounding, |x| 2^-32), and the result stays within -1..1.
    for (double x : log_uniform(8, 120, 5, 87)) {
        double exact = to_double(P(x));
        double s = value_of("FP_SIN", x);
        EXPECT_LE(std::fabs(s), 1.0) << x;
        // An absolute bound is used because the sine may lie close to 0, where an error counted in
        // units of the last place would say little.
        if (exact < 102943) {
            EXPECT_NEAR(s, std::sin(exact), 2e-9) << x;
        } else if (exact < 4294967296.0) {
            // The bound grows with x: about 0.0005 at one million, and 2 at 2^32. A bound of 2
            // already spans the whole range of the sine, so larger arguments are only held to
            // -1..1.
            EXPECT_NEAR(s, std::sin(exact), exact * std::ldexp(1.0, -31)) << x;
        }
    }
}

TEST_F(FpFunctions, AtnIsWithinAFewUlp) {
    std::vector<double> xs = uniform(9, 300, -3, 3);
    for (double x : log_uniform(10, 100, -20, 40)) xs.push_back(x), xs.push_back(-x);
    EXPECT_LE(sweep_unary(
                  "FP_ATN", [](double x) { return std::atan(x); }, xs)
                  .worst,
              2.0);
}

TEST_F(FpFunctions, LogAndExpAreWithinAFewUlp) {
    std::vector<double> xs = uniform(11, 300, 0.01, 3);
    for (double x : log_uniform(12, 200, -87, 87)) xs.push_back(x);
    // Either side of sqr 0.5 = 0.B504F334 (hex), where the mantissa is doubled or not.
    for (int e : {110, 127, 128, 129, 130, 150})
        for (std::uint32_t m = 0xB504F330u; m <= 0xB504F338u; ++m)
            xs.push_back(to_double(packed(e, m)));
    EXPECT_LE(sweep_unary(
                  "FP_LOG", [](double x) { return std::log(x); }, xs)
                  .worst,
              2.0);
    std::vector<double> es = uniform(13, 300, -5, 5);
    // Reaches almost to both ends of what EXP can return: the packed range stops just under 2^127,
    // which is about e^88.03.
    for (double x : uniform(14, 200, -88, 88)) es.push_back(x);
    for (double x : log_uniform(15, 50, -30, 0)) es.push_back(x), es.push_back(-x);
    EXPECT_LE(sweep_unary(
                  "FP_EXP", [](double x) { return std::exp(x); }, es)
                  .worst,
              1.5);
}

TEST_F(FpFunctions, PowerIsWithinAFewUlp) {
    std::vector<std::pair<double, double>> xy;
    std::mt19937 rng(16);
    std::uniform_real_distribution<double> base(0.05, 20), expo(-6, 6);
    for (int i = 0; i < 250; ++i) {
        double x = base(rng), y = expo(rng);
        if (std::fabs(y * std::log(x)) < 60) xy.emplace_back(x, y);
    }
    for (int i = 0; i < 150; ++i) {
        // Negative bases are paired only with whole powers, here -12 to 12, because a fractional
        // power of a negative number ends in ERR_ILLQTY.
        double x = base(rng) * (rng() % 2 ? 1 : -1);
        xy.emplace_back(x, static_cast<double>(static_cast<int>(rng() % 25) - 12));
    }
    // Bases from 1.00005 to 1.02 with powers from 100 to 2099: if the power goes through the
    // logarithm, a tiny error there is multiplied by y and shows up in the result.
    for (int i = 0; i < 50; ++i) xy.emplace_back(1 + base(rng) / 1000, 100 + rng() % 2000);
    EXPECT_LE(sweep_pow(xy).worst, 2.0);
}

struct ExactCase {
    const char* name;
    double x;
    double result;
};

// Results must match in each bit, with no tolerance. The comparison goes through hex so that a
// failure prints the packed bytes.
TEST_F(FpFunctions, ExactValues) {
    const std::vector<ExactCase> cases = {
        {"FP_SIN", 0, 0},      {"FP_COS", 0, 1},      {"FP_TAN", 0, 0}, {"FP_ATN", 0, 0},
        {"FP_LOG", 1, 0},      {"FP_EXP", 0, 1},      {"FP_SQR", 0, 0}, {"FP_SQR", 4, 2},
        {"FP_SQR", 0.25, 0.5}, {"FP_SQR", 1e10, 1e5}, {"FP_SQR", 1, 1}, {"FP_SQR", 2.25, 1.5},
    };
    for (const ExactCase& c : cases) {
        OpResult r = unary(c.name, P(c.x));
        ASSERT_EQ(r.outcome, Outcome::returned) << c.name << "(" << c.x << ")";
        EXPECT_EQ(hex(r.value), hex(P(c.result))) << c.name << "(" << c.x << ")";
    }
}

struct PowCase {
    double x;
    double y;
    double result;
};

// The result is compared with the packed number nearest to the true one, so 10^-2 must give the
// same bytes as 0.01, which has no exact binary form. 3^20 = 3486784401 is below 2^32 and fits the
// mantissa exactly. -1 is raised to an odd and to a huge even power to check the sign.
TEST_F(FpFunctions, PowerExactCases) {
    const std::vector<PowCase> cases = {
        {0, 0, 1},      {5, 0, 1},    {-5, 0, 1},
        {0, 2, 0},      {0, 0.5, 0},  {2, 10, 1024},
        {2, -3, 0.125}, {-2, 3, -8},  {-2, 4, 16},
        {-2, -1, -0.5}, {10, 9, 1e9}, {3, 20, 3486784401.0},
        {1.5, 2, 2.25}, {-1, 31, -1}, {-1, 1e10, 1},
        {10, -2, 0.01}, {7, 1, 7},    {0.5, 100, std::ldexp(1.0, -100)},
    };
    for (const PowCase& c : cases) {
        OpResult r = binary("FP_POW", P(c.x), P(c.y));
        ASSERT_EQ(r.outcome, Outcome::returned) << c.x << "^" << c.y;
        EXPECT_EQ(hex(r.value), hex(P(c.result))) << c.x << "^" << c.y;
    }
}

TEST_F(FpFunctions, SmallWholePowersAreTheChainedProducts) {
    // For y from -2 to 3, x^y is FP_MUL's products, a square for each bit of y below its
    // leading 1 and a product by x for each 1, each rounded, then one FP_DIV for a
    // negative y. Beyond, a rounded product sends x^y the precise way: where products
    // would stray past 1.5 ulp (x^4 reaches 1.8, x^-3 2.2), it stays within 1.25.
    auto mul = [](const Packed& a, const Packed& b) { return *reference_arith(Op::mul, a, b); };
    auto inverse = [](const Packed& a) { return *reference_arith(Op::div, P(1), a); };
    // When by_products is set, chained gives the exact bytes expected. Otherwise it only serves to
    // find arguments for which plain products would be too inaccurate.
    struct Power {
        int y;
        bool by_products;
        std::function<Packed(const Packed&)> chained;
    };
    const std::vector<Power> powers = {
        {1, true, [](const Packed& x) { return x; }},
        {2, true, [&](const Packed& x) { return mul(x, x); }},
        {3, true, [&](const Packed& x) { return mul(mul(x, x), x); }},
        {-1, true, [&](const Packed& x) { return inverse(x); }},
        {-2, true, [&](const Packed& x) { return inverse(mul(x, x)); }},
        {-3, false, [&](const Packed& x) { return inverse(mul(mul(x, x), x)); }},
        {4, false, [&](const Packed& x) { return mul(mul(x, x), mul(x, x)); }},
    };
    std::mt19937_64 rng(22);
    // Draws a random sign, a full random mantissa and one of the given number of exponents from
    // lowest_exponent up: (121, 15) means 121 to 135.
    auto random_x = [&](int lowest_exponent, int exponents) {
        return pack(Unpacked{rng() % 2 == 1, lowest_exponent + static_cast<int>(rng() % exponents),
                             static_cast<std::uint32_t>(rng()) | 0x80000000u});
    };
    auto exact = [](const Packed& x, int y) {
        return static_cast<double>(std::pow(static_cast<long double>(to_double(x)), y));
    };
    for (const Power& p : powers) {
        std::vector<Packed> xs;
        if (p.by_products) {
            // |x| in 2^-8..2^7, where negative powers too are done by products, and for
            // positive ones any size whose cube fits.
            for (int i = 0; i < 150; ++i) xs.push_back(random_x(121, 15));
            // Exponents 88 to 168 put |x| between 2^-41 and 2^40, so the cube lies between 2^-123
            // and 2^120 and neither overflows nor underflows.
            for (int i = 0; i < 150 && p.y > 0; ++i) xs.push_back(random_x(88, 81));
        } else {
            // Arguments are drawn until 30 are found whose chained products miss by more than 1.5
            // ulp. The cap on tries ends the loop if such arguments are rarer than expected, and
            // the count check after it keeps a short list from passing unnoticed.
            for (int tries = 0; tries < 200000 && xs.size() < 30; ++tries) {
                Packed x = random_x(121, 15);
                if (ulp_error(to_double(p.chained(x)), exact(x, p.y)) > 1.5) xs.push_back(x);
            }
            EXPECT_EQ(xs.size(), 30u) << "too few x whose products stray, for y = " << p.y;
        }
        for (const Packed& x : xs) {
            OpResult r = binary("FP_POW", x, P(p.y));
            ASSERT_EQ(r.outcome, Outcome::returned) << hex(x) << " ^ " << p.y;
            if (p.by_products) {
                EXPECT_EQ(hex(r.value), hex(p.chained(x))) << hex(x) << " ^ " << p.y;
            } else {
                // Since the products miss by more than 1.5 ulp for each x chosen here, a result
                // within 1.25 also shows that FP_POW did not use them.
                EXPECT_LE(ulp_error(to_double(r.value), exact(x, p.y)), 1.25)
                    << hex(x) << " ^ " << p.y;
            }
        }
    }
}

struct ErrorCase {
    const char* name;
    double x;
    Outcome outcome;
};

// The EXP cases sit just past the limit: the largest packed number is about 1.7E38, while e^89 is
// about 4.5E38. -8 to the power 1/3 is an error although -2 is a real cube root, because 1/3 is
// not a whole power.
TEST_F(FpFunctions, Errors) {
    const std::vector<ErrorCase> cases = {
        {"FP_LOG", 0, Outcome::illqty},    {"FP_LOG", -1, Outcome::illqty},
        {"FP_SQR", -1, Outcome::illqty},   {"FP_SQR", -1e-30, Outcome::illqty},
        {"FP_EXP", 89, Outcome::overflow}, {"FP_EXP", 1000, Outcome::overflow},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(unary(c.name, P(c.x)).outcome, c.outcome) << c.name << "(" << c.x << ")";
    EXPECT_EQ(binary("FP_POW", P(-2), P(0.5)).outcome, Outcome::illqty);
    EXPECT_EQ(binary("FP_POW", P(-8), P(1.0 / 3)).outcome, Outcome::illqty);
    EXPECT_EQ(binary("FP_POW", P(0), P(-1)).outcome, Outcome::divzero);
    EXPECT_EQ(binary("FP_POW", P(10), P(39)).outcome, Outcome::overflow);
    EXPECT_EQ(binary("FP_POW", P(2), P(200.5)).outcome, Outcome::overflow);
}

// The smallest packed number is 2^-128, about 2.9E-39. e^-89 is about 2.2E-39 and 10^-39 is also
// just below it, so both test the edge itself; underflow returns normally with an all-zero packed
// number.
TEST_F(FpFunctions, UnderflowsBecomeZero) {
    EXPECT_EQ(unary("FP_EXP", P(-89)).value, Packed{});
    EXPECT_EQ(unary("FP_EXP", P(-1000)).value, Packed{});
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {10, -39}, {0.1, 50}, {2, -200.5}, {1e-20, 3}, {8, -63}}) {
        OpResult r = binary("FP_POW", P(x), P(y));
        EXPECT_EQ(r.outcome, Outcome::returned) << x << "^" << y;
        EXPECT_EQ(r.value, Packed{}) << x << "^" << y;
    }
}

// The argument selects what FP_RND does: a positive one steps the generator, 0 repeats the last
// number and a negative one reseeds it. The state stays in the emulated machine between calls, so
// the order of calls matters.
class FpRnd : public FpMachine {
  protected:
    double next(double argument = 1) { return to_double(unary("FP_RND", P(argument)).value); }
};

TEST_F(FpRnd, NumbersLieInZeroToOneAndRepeatWithZero) {
    for (int i = 0; i < 200; ++i) {
        double r = next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        EXPECT_EQ(next(0), r);
        EXPECT_EQ(next(0), r);
    }
}

TEST_F(FpRnd, NegativeArgumentsSeedDeterministically) {
    double first = next(-7);
    std::vector<double> run;
    for (int i = 0; i < 10; ++i) run.push_back(next());
    // Seeding again with -7 must restore the whole state, not just the first number, so the ten
    // numbers that follow are replayed as well.
    EXPECT_EQ(next(-7), first);
    for (double r : run) EXPECT_EQ(next(), r);
    EXPECT_NE(next(-8), first);
}

TEST_F(FpRnd, EachNumberFollowsFromTheLastByTheGenerator) {
    // Each number is s / 2^32 for the 32-bit state s, which steps by
    // s = s x 1664525 + 1013904223 (mod 2^32).
    double last = next(-12345);
    for (int i = 0; i < 300; ++i) {
        double r = next();
        // Scaling by 2^32 recovers the state without loss, since a 32-bit state fits the mantissa.
        // Unsigned arithmetic then supplies the mod 2^32: from s = 0 the next state is 1013904223,
        // a number of about 0.236.
        auto s = static_cast<std::uint32_t>(std::ldexp(last, 32));
        std::uint32_t want = s * 1664525u + 1013904223u;
        ASSERT_EQ(std::ldexp(r, 32), static_cast<double>(want)) << "after " << s;
        last = r;
    }
}

TEST_F(FpRnd, SequenceIsUniform) {
    // Ahl's figure: |500 - the sum of 1000 numbers|, and a chi-square over 20 bins.
    double sum = 0;
    for (int i = 0; i < 1000; ++i) sum += next();
    std::printf("RND: |500 - sum of 1000| = %.3f\n", std::fabs(500 - sum));
    EXPECT_LT(std::fabs(500 - sum), 30.0);  // about 3.3 standard deviations
    std::vector<int> bins(20);
    const int n = 4000;
    // Numbers lie below 1, so the truncated index runs from 0 to 19; a result of 1 would write
    // past the end of bins.
    for (int i = 0; i < n; ++i) ++bins[static_cast<int>(next() * 20)];
    double chi2 = 0;
    // Each bin expects 4000 / 20 = 200 hits, and one holding 220 adds 20^2 / 200 = 2 to the sum.
    for (int b : bins) chi2 += (b - n / 20.0) * (b - n / 20.0) / (n / 20.0);
    std::printf("RND: chi-square over 20 bins = %.2f\n", chi2);
    EXPECT_LT(chi2, 43.8);  // the 0.1 % point for 19 degrees of freedom
}

}  // namespace
