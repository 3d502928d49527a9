// SQR SIN COS TAN ATN LOG EXP and ^ against the host's double results (the worst error
// in units of the 32-bit mantissa is printed and bounded), their exact and error cases,
// and RND.
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/firmware/fp/fp_harness.h"

namespace {

class FpFunctions : public FpMachine {
  protected:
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
            if (r.outcome != Outcome::returned) continue;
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

TEST_F(FpFunctions, SqrIsWithinOneUlp) {
    std::vector<double> xs = log_uniform(1, 300, -85, 85);
    for (double x : uniform(2, 200, 0, 4)) xs.push_back(x);
    EXPECT_LE(sweep_unary(
                  "FP_SQR", [](double x) { return std::sqrt(x); }, xs)
                  .worst,
              1.0);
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
    std::vector<double> ts = uniform(6, 300, -1.5, 1.5);
    for (double x : uniform(7, 100, -100, 100)) ts.push_back(x);
    EXPECT_LE(sweep_unary(
                  "FP_TAN", [](double x) { return std::tan(x); }, ts)
                  .worst,
              3.0);
}

TEST_F(FpFunctions, SinOfLargeArgumentsStaysSane) {
    // The reduction is exact below 102943; beyond, accuracy fades with the size of x (the
    // error stays near x's own rounding, |x| 2^-32), and the result stays within -1..1.
    for (double x : log_uniform(8, 120, 5, 87)) {
        double exact = to_double(P(x));
        double s = value_of("FP_SIN", x);
        EXPECT_LE(std::fabs(s), 1.0) << x;
        if (exact < 102943) {
            EXPECT_NEAR(s, std::sin(exact), 2e-9) << x;
        } else if (exact < 4294967296.0) {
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
    EXPECT_LE(sweep_unary(
                  "FP_LOG", [](double x) { return std::log(x); }, xs)
                  .worst,
              2.0);
    std::vector<double> es = uniform(13, 300, -5, 5);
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
        double x = base(rng) * (rng() % 2 ? 1 : -1);
        xy.emplace_back(x, static_cast<double>(static_cast<int>(rng() % 25) - 12));
    }
    for (int i = 0; i < 50; ++i) xy.emplace_back(1 + base(rng) / 1000, 100 + rng() % 2000);
    EXPECT_LE(sweep_pow(xy).worst, 2.0);
}

struct ExactCase {
    const char* name;
    double x;
    double result;
};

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

struct ErrorCase {
    const char* name;
    double x;
    Outcome outcome;
};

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
    for (int i = 0; i < n; ++i) ++bins[static_cast<int>(next() * 20)];
    double chi2 = 0;
    for (int b : bins) chi2 += (b - n / 20.0) * (b - n / 20.0) / (n / 20.0);
    std::printf("RND: chi-square over 20 bins = %.2f\n", chi2);
    EXPECT_LT(chi2, 43.8);  // the 0.1 % point for 19 degrees of freedom
}

}  // namespace
