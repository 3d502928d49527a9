// Ahl's benchmark accuracy figure, computed by the package on the emulated processor as
// the BASIC program computes it:
//   FOR N=1 TO 100: A=N: 10 times A=SQR(A): 10 times A=A^2: S=S+A: NEXT
//   PRINT ABS(1010-S/5)
// (its RND sum is a separate figure). Each step is one call of the entry point that
// the interpreter uses, so the figure measures SQR's and ^'s rounding.
#include <cmath>
#include <cstdio>

#include "tests/firmware/fp/fp_harness.h"

namespace {

class FpAhl : public FpMachine {
  protected:
    Packed unary_value(const char* name, const Packed& x) {
        OpResult r = unary(name, x);
        EXPECT_EQ(r.outcome, Outcome::returned) << name << " " << hex(x);
        return r.value;
    }
    Packed binary_value(const char* name, const Packed& arg, const Packed& fac_value) {
        OpResult r = binary(name, arg, fac_value);
        EXPECT_EQ(r.outcome, Outcome::returned)
            << name << " " << hex(arg) << ", " << hex(fac_value);
        return r.value;
    }
};

TEST_F(FpAhl, AccuracyFigureIsBelowOneHundredThousandth) {
    Packed s = P(0);
    for (int n = 1; n <= 100; ++n) {
        Packed a = P(n);
        for (int i = 0; i < 10; ++i) a = unary_value("FP_SQR", a);
        for (int i = 0; i < 10; ++i) a = binary_value("FP_POW", a, P(2));
        s = binary_value("FP_ADD", s, a);
    }
    Packed figure =
        unary_value("FP_ABS", binary_value("FP_SUB", P(1010), binary_value("FP_DIV", s, P(5))));
    std::printf("Ahl's accuracy figure: %.3g\n", to_double(figure));
    EXPECT_LT(to_double(figure), 1e-5);
}

}  // namespace
