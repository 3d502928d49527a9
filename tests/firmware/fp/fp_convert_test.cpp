// Whole numbers to and from numbers: FP_FROMD, FP_FROMU, FP_TOINT, FP_TOADDR, FP_INT.
#include <cmath>
#include <random>
#include <vector>

#include "tests/firmware/fp/fp_harness.h"

namespace {

using FpConvert = FpMachine;

TEST_F(FpConvert, FromSignedAndUnsignedWords) {
    for (int d :
         {0, 1, -1, 2, 3, 127, 128, 255, 256, 1000, -1000, 32767, -32768, 0x1234, -0x1234}) {
        // D is passed as its high and low bytes: -1000 is 0xFC18, so 0xFC and 0x18.
        call("FP_FROMD", (d >> 8) & 0xFF, d & 0xFF);
        EXPECT_EQ(hex(fac()), hex(P(d))) << "FROMD " << d;
        // The same 16 bits read without a sign: -1000 becomes 64536, so each negative entry also
        // tests the upper half of the unsigned range.
        int u = d & 0xFFFF;
        call("FP_FROMU", u >> 8, u & 0xFF);
        EXPECT_EQ(hex(fac()), hex(P(u))) << "FROMU " << u;
    }
}

// Expected D values are written as unsigned words, -2 as 0xFFFE, which leaves -1 free to mark the
// error.
struct WholeCase {
    double value;
    int toint;   // D, or -1 for ERR_ILLQTY
    int toaddr;  // D, or -1 for ERR_ILLQTY
};

// The range applies after rounding down. 65535.5 becomes 65535 and still fits an address, while
// -32768.5 becomes -32769 and is refused by both entries.
TEST_F(FpConvert, ToIntAndToAddrRoundDownAndCheckTheirRanges) {
    const std::vector<WholeCase> cases = {
        {0, 0, 0},
        {0.75, 0, 0},
        {-0.25, 0xFFFF, 0xFFFF},
        {1, 1, 1},
        {1.999, 1, 1},
        {-1.5, 0xFFFE, 0xFFFE},
        {255.5, 255, 255},
        {32767, 32767, 32767},
        {32767.9, 32767, 32767},
        {32768, -1, 32768},
        {-32768, 0x8000, 0x8000},
        {-32768.5, -1, -1},
        {-32769, -1, -1},
        {65535, -1, 65535},
        {65535.5, -1, 65535},
        {65536, -1, -1},
        {1e10, -1, -1},
        {-1e10, -1, -1},
        {1e-30, 0, 0},
    };
    for (const WholeCase& c : cases) {
        load_fac(P(c.value));
        CallResult r = call("FP_TOINT");
        if (c.toint < 0) {
            EXPECT_EQ(r.outcome, Outcome::illqty) << "TOINT " << c.value;
        } else {
            EXPECT_EQ(r.outcome, Outcome::returned) << "TOINT " << c.value;
            EXPECT_EQ(r.d(), c.toint) << "TOINT " << c.value;
        }
        // FAC is loaded again so that FP_TOADDR does not depend on what FP_TOINT left there.
        load_fac(P(c.value));
        r = call("FP_TOADDR");
        if (c.toaddr < 0) {
            EXPECT_EQ(r.outcome, Outcome::illqty) << "TOADDR " << c.value;
        } else {
            EXPECT_EQ(r.outcome, Outcome::returned) << "TOADDR " << c.value;
            EXPECT_EQ(r.d(), c.toaddr) << "TOADDR " << c.value;
        }
    }
}

TEST_F(FpConvert, IntIsTheFloor) {
    std::vector<double> values = {
        0,      0.5,   -0.5,   1,         -1,         1.5,          -1.5,          2.999,
        -2.999, 255,   -256.5, 1e9 + 0.5, -1e9 - 0.5, 4294967295.0, -2147483648.5, 1e20,
        -1e20,  1e-30, -1e-30, 8388608.5, -8388608.5, 16777215.75,  -16777215.75};
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> wide(-1e6, 1e6);
    // Dividing by 2^0 to 2^19 spreads the magnitudes and so varies how many mantissa bits lie
    // below the point.
    for (int i = 0; i < 300; ++i)
        values.push_back(wide(rng) / std::ldexp(1.0, static_cast<int>(rng() % 20)));
    for (double v : values) {
        Packed p = P(v);
        // The floor is taken of the packed number read back, not of v, since packing may round:
        // -2147483648.5 needs 33 mantissa bits and only 32 exist.
        double exact = to_double(p);
        OpResult r = unary("FP_INT", p);
        ASSERT_EQ(r.outcome, Outcome::returned);
        EXPECT_EQ(hex(r.value), hex(P(std::floor(exact)))) << exact;
    }
}

}  // namespace
