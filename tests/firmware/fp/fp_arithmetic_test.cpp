// + - * / against the exact host reference, their edge cases, and the comparison.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/machine.h"
#include "tests/firmware/fp/fp_harness.h"

namespace {

// A packed number is an exponent byte biased by 128, then a mantissa in [0.5, 1) whose top bit is
// implied and gives its place to the sign. Here 0xFF means 2^127, and 0x7F leaves the sign bit
// clear.
const Packed kMax{0xFF, 0x7F, 0xFF, 0xFF, 0xFF};  // (1 - 2^-32) * 2^127
const Packed kMin{0x01, 0x00, 0x00, 0x00, 0x00};  // 2^-128
// A zero exponent byte alone marks zero; the tests also compare the other four bytes, so a stored
// zero must be all zero bytes.
const Packed kZero{};

const char* op_entry(Op op) {
    switch (op) {
        case Op::add: return "FP_ADD";
        case Op::sub: return "FP_SUB";
        case Op::mul: return "FP_MUL";
        case Op::div: return "FP_DIV";
    }
    // Keeps the function from running off its end, which would be undefined, if an Op beyond the
    // four cases were passed.
    return "";
}

// Random operands that reach every path: equal exponents, differences around the byte
// and word boundaries of the alignment, mantissas with zero or all-ones bytes, signs.
Packed random_operand(std::mt19937& rng, int exponent) {
    // The exponent passed in must be 1 to 255, because 0 would turn the operand into zero whatever
    // its mantissa. The callers here stay within 1 to 215.
    std::uniform_int_distribution<int> byte(0, 255);
    Packed p{static_cast<std::uint8_t>(exponent), 0, 0, 0, 0};
    for (int i = 1; i < 5; ++i) {
        // One byte in eight is 0, one in eight is 0xFF and the rest are random. For i = 1 the top
        // bit is the sign, so 0xFF there also makes the number negative.
        int kind = byte(rng) % 8;
        p[i] = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 0xFF : byte(rng));
    }
    return p;
}

// The operands stand in the order the entries take them: ARG is the left one and FAC the right, so
// a sub row means arg - fac and a div row arg / fac.
struct ArithCase {
    const char* what;
    Op op;
    Packed arg;
    Packed fac;
};

class FpArithmetic : public FpMachine {
  protected:
    // Runs one row and lets reference_arith decide the expected end. No reference value means an
    // error exit: division by zero when FAC is the zero divisor, even for 0 / 0, otherwise
    // overflow.
    void expect_reference(const ArithCase& c) {
        OpResult r = binary(op_entry(c.op), c.arg, c.fac);
        std::optional<Packed> want = reference_arith(c.op, c.arg, c.fac);
        if (!want) {
            Outcome expected =
                (c.op == Op::div && c.fac[0] == 0) ? Outcome::divzero : Outcome::overflow;
            EXPECT_EQ(r.outcome, expected) << c.what;
            return;
        }
        // The value means something only after a normal return. ASSERT leaves just this helper, so
        // the caller's loop still goes on to the next row.
        ASSERT_EQ(r.outcome, Outcome::returned) << c.what << ": " << outcome_name(r.outcome);
        EXPECT_EQ(hex(r.value), hex(*want)) << c.what << ": " << hex(c.arg) << " op " << hex(c.fac);
    }
};

TEST_F(FpArithmetic, RandomOperandsMatchTheExactReferenceBitForBit) {
    // The fixed seed repeats the same operands on each run, so a reported mismatch can be
    // reproduced.
    std::mt19937 rng(20240601);
    // Wide enough for products and quotients to leave the range at both ends: two exponents of 215
    // multiply to about 215 + 215 - 128 = 302, above 255, and two of 40 to about -48, below 1.
    std::uniform_int_distribution<int> exponent(40, 215);
    // Exponent distances for add and sub. The mantissa has 32 bits, so 31 to 35 straddle the point
    // where the smaller operand slides out below the larger. The repeated 0 doubles the share of
    // equal exponents.
    const int differences[] = {0, 0, 1, 2, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 34, 35, 40, 60};
    for (Op op : {Op::add, Op::sub, Op::mul, Op::div}) {
        int mismatches = 0;
        for (int i = 0; i < 1500; ++i) {
            int e = exponent(rng);
            Packed a = random_operand(rng, e);
            Packed b = a;
            if (op == Op::add || op == Op::sub) {
                int d = differences[rng() % std::size(differences)];
                // The clamp keeps the exponent from reaching 0 or wrapping in the byte: e = 40
                // with d = 60 would give -20, and 1 is used instead.
                b = random_operand(rng, std::max(1, e - d));
                if (i % 10 == 0) {  // nearly equal magnitudes: deep cancellation
                    b = a;
                    // Only low mantissa bits change, so sign and exponent stay equal. The
                    // mantissas differ by at most 2^15 + 3 units, so a nonzero difference under
                    // FP_SUB has to move up at least 16 places to be normalised. When both masks
                    // come out 0, b equals a and the difference is zero.
                    b[4] ^= static_cast<std::uint8_t>(rng() % 4);
                    b[3] ^= static_cast<std::uint8_t>((rng() % 2) << 7);
                }
                // Without the swap ARG would never have the smaller exponent, and alignment of the
                // left operand would go untested.
                if (rng() % 2) std::swap(a, b);
            } else {
                b = random_operand(rng, exponent(rng));
            }
            OpResult r = binary(op_entry(op), a, b);
            std::optional<Packed> want = reference_arith(op, a, b);
            // Overflow is the only error accepted here, since the exponents drawn are never 0 and
            // so no divisor is zero.
            bool ok = want ? (r.outcome == Outcome::returned && r.value == *want)
                           : r.outcome == Outcome::overflow;
            // Each mismatch is counted but only the first five are printed, so a broken routine
            // does not flood the log; the count is checked after the loop.
            if (!ok && ++mismatches <= 5) {
                ADD_FAILURE() << op_entry(op) << " " << hex(a) << " , " << hex(b) << ": got "
                              << outcome_name(r.outcome) << " " << hex(r.value) << ", want "
                              << (want ? hex(*want) : std::string("overflow"));
            }
        }
        EXPECT_EQ(mismatches, 0) << op_entry(op);
    }
}

TEST_F(FpArithmetic, EdgeCasesMatchTheReference) {
    // The last mantissa bit of 1.0 is worth 2^-31, or 2 / two32, so 1 / two32 is half a unit. Just
    // below 1.0 a unit is half as large, which makes 0.5 / two32 the tie there.
    const double two32 = 4294967296.0;
    // Two rows end in a carry by different routes. two32 - 1 is all ones with exponent 0xA0, and
    // adding 1 carries out to exponent 0xA1. 1 - 2^-32 plus 2^-33 carries only when the tie is
    // rounded up, giving 1.0.
    const std::vector<ArithCase> cases = {
        {"x + 0", Op::add, P(1.5), kZero},
        {"0 + y", Op::add, kZero, P(-2.25)},
        {"0 + 0", Op::add, kZero, kZero},
        {"x - x", Op::sub, P(3.75), P(3.75)},
        {"x + -x", Op::add, P(-1e20), P(1e20)},
        {"half ulp: a tie, away from zero", Op::add, P(1.0), P(1.0 / two32)},
        {"quarter ulp is lost", Op::add, P(1.0), P(0.5 / two32)},
        {"1 - 2^-33: a tie below 1", Op::sub, P(1.0), P(0.5 / two32)},
        {"1 - 2^-34", Op::sub, P(1.0), P(0.25 / two32)},
        {"carry renormalises", Op::add, P(two32 - 1), P(1.0)},
        {"rounding carries into the exponent", Op::add, P(1.0 - 1.0 / two32), P(0.5 / two32)},
        {"cancellation of 31 bits", Op::sub, P(1.0 + 2.0 / two32), P(1.0)},
        {"smaller exponent, larger size negated", Op::sub, P(0.75), P(1.5)},
        {"33 places apart, subtracting", Op::sub, P(1.0), P(0.75 / two32)},
        {"bits far below decide a tie", Op::sub, P(1.0),
         P(std::ldexp(1.0, -33) + std::ldexp(1.0, -60))},
        {"largest + largest", Op::add, kMax, kMax},
        {"largest - largest", Op::sub, kMax, kMax},
        {"smallest - smallest / 2", Op::sub, kMin, P(std::ldexp(1.0, -129))},
        {"largest x 2", Op::mul, kMax, P(2.0)},
        {"largest x 0.5", Op::mul, kMax, P(0.5)},
        {"smallest x 0.5 underflows", Op::mul, kMin, P(0.5)},
        {"smallest x 1", Op::mul, kMin, P(1.0)},
        {"0 x y", Op::mul, kZero, P(7.0)},
        {"x x 0", Op::mul, P(-7.0), kZero},
        {"signs of a product", Op::mul, P(-3.0), P(-5.0)},
        {"product tie", Op::mul, P(1.0 + 2.0 / two32), P(1.0 + 2.0 / two32)},
        {"all-ones mantissas", Op::mul, P(1.0 - 1.0 / two32), P(1.0 - 1.0 / two32)},
        {"x / 0", Op::div, P(1.0), kZero},
        {"0 / 0", Op::div, kZero, kZero},
        {"0 / y", Op::div, kZero, P(3.0)},
        {"x / x", Op::div, P(7.0), P(7.0)},
        {"one third", Op::div, P(1.0), P(3.0)},
        {"signs of a quotient", Op::div, P(6.0), P(-3.0)},
        {"largest / 0.5", Op::div, kMax, P(0.5)},
        {"smallest / 2 underflows", Op::div, kMin, P(2.0)},
        {"smallest / largest", Op::div, kMin, kMax},
        {"all ones / all ones", Op::div, P(1.0 - 1.0 / two32), P(0.5 + 0.5 / two32)},
    };
    for (const ArithCase& c : cases) expect_reference(c);
}

// These outcomes are written out by hand, so they hold the error exits to account independently of
// the reference.
TEST_F(FpArithmetic, ErrorsLeaveThroughTheirLabels) {
    EXPECT_EQ(binary("FP_ADD", kMax, kMax).outcome, Outcome::overflow);
    // Subtracting a negative number adds the magnitudes: about 1.7e38 + 1e38 is above the largest
    // number.
    EXPECT_EQ(binary("FP_SUB", kMax, P(-1e38)).outcome, Outcome::overflow);
    EXPECT_EQ(binary("FP_MUL", P(1e20), P(1e20)).outcome, Outcome::overflow);
    EXPECT_EQ(binary("FP_DIV", P(1e30), P(1e-30)).outcome, Outcome::overflow);
    EXPECT_EQ(binary("FP_DIV", P(5.0), kZero).outcome, Outcome::divzero);
    EXPECT_EQ(binary("FP_DIV", kZero, kZero).outcome, Outcome::divzero);
}

TEST_F(FpArithmetic, ZeroResultsAreStoredAsZeroBytesWhateverTheirSign) {
    OpResult r = binary("FP_SUB", P(-2.5), P(-2.5));
    ASSERT_EQ(r.outcome, Outcome::returned);
    EXPECT_EQ(r.value, kZero);
    // Works on the FAC that the subtraction left, with no reload in between, so a stray sign kept
    // with the zero would show up in FP_SIGN or in the packed bytes.
    call("FP_NEG");
    EXPECT_EQ(call("FP_SIGN").a, 0);
    EXPECT_EQ(fac(), kZero);
}

TEST_F(FpArithmetic, LoadStoreKeepsEveryBitAndTheSign) {
    for (const Packed& p :
         {P(-1.0), P(3.1415926), kMax, kMin, P(-1e-30), Packed{0x90, 0xFF, 0x00, 0xFF, 0x01}}) {
        load_fac(p);
        EXPECT_EQ(fac(), p);
        call("FP_FAC2ARG");
        // Clearing FAC after the copy means the sum can get its value only from ARG, so the check
        // covers what FP_FAC2ARG moved.
        load_fac(kZero);
        call("FP_ADD");  // 0 + ARG: ARG unchanged
        EXPECT_EQ(fac(), p);
    }
}

struct CompareCase {
    double arg;
    double fac;
};

TEST_F(FpArithmetic, CompareOrdersLikeTheHost) {
    // The gap between 1 and the next number up, so those pairs differ only in the last mantissa
    // bit.
    const double ulp1 = std::ldexp(1.0, -31);
    const std::vector<CompareCase> cases = {
        {1, 2},        {2, 1},        {1, 1},          {-1, 1},       {1, -1},        {0, 0},
        {0, 1},        {0, -1},       {1, 0},          {-1, 0},       {-2, -1},       {-1, -2},
        {1, 1 + ulp1}, {1 + ulp1, 1}, {-1, -1 - ulp1}, {1e38, 1e-38}, {-1e38, 1e-38}, {3, 2.5},
        {2.5, 3},      {0.5, 0.75},   {-0.5, -0.75},   {1e-38, 0},
    };
    for (const CompareCase& c : cases) {
        load_arg(P(c.arg));
        load_fac(P(c.fac));
        CallResult r = call("FP_CMP");
        // A is the sign of ARG - FAC as a byte: for 1 against 2 it is 0xFF, with N set and Z
        // clear. For -1 against -1 - ulp1 it is 1, as the larger magnitude is the smaller number.
        int want = c.arg > c.fac ? 1 : c.arg < c.fac ? 0xFF : 0;
        EXPECT_EQ(r.a, want) << c.arg << " vs " << c.fac;
        EXPECT_EQ((r.cc & kFlagZ) != 0, want == 0) << c.arg << " vs " << c.fac;
        EXPECT_EQ((r.cc & kFlagN) != 0, want == 0xFF) << c.arg << " vs " << c.fac;
        // V clear: the callers' BGT and BLE read N and Z as the signed result
        EXPECT_EQ(r.cc & kFlagV, 0) << c.arg << " vs " << c.fac;
    }
}

TEST_F(FpArithmetic, CompareOfRandomPairsMatchesTheHost) {
    std::mt19937 rng(77);
    for (int i = 0; i < 600; ++i) {
        // Exponents run from 120 to 139, close enough that equal exponents turn up and the
        // mantissas have to decide.
        Packed a = random_operand(rng, 120 + static_cast<int>(rng() % 20));
        // Every fourth pair is identical, because independent operands would hardly ever test the
        // equal result.
        Packed b = (i % 4 == 0) ? a : random_operand(rng, 120 + static_cast<int>(rng() % 20));
        if (i % 8 == 1) b[4] ^= 1;
        load_arg(a);
        load_fac(b);
        int got = call("FP_CMP").a;
        // A double has 53 mantissa bits and the packed form 32, so both conversions are exact and
        // the host's comparison can be relied on.
        double x = to_double(a), y = to_double(b);
        int want = x > y ? 1 : x < y ? 0xFF : 0;
        ASSERT_EQ(got, want) << hex(a) << " vs " << hex(b);
    }
}

struct SignCase {
    double value;
    int sign;  // FP_SIGN's A
};

// FP_SIGN answers in A and the flags, while FP_SGN replaces FAC with the number -1, 0 or 1, so the
// two are checked in different ways.
TEST_F(FpArithmetic, SignNegAbsSgn) {
    for (const SignCase& c :
         std::vector<SignCase>{{0, 0}, {5, 1}, {-5, 0xFF}, {1e-38, 1}, {-1e38, 0xFF}}) {
        load_fac(P(c.value));
        CallResult r = call("FP_SIGN");
        EXPECT_EQ(r.a, c.sign) << c.value;
        EXPECT_EQ((r.cc & kFlagZ) != 0, c.sign == 0) << c.value;
        // Zero is singled out because negating 0.0 on the host gives a negative zero, which is not
        // the input wanted for the expected value.
        EXPECT_EQ(unary("FP_NEG", P(c.value)).value, P(c.value == 0 ? 0 : -c.value)) << c.value;
        EXPECT_EQ(unary("FP_ABS", P(c.value)).value, P(std::fabs(c.value))) << c.value;
        EXPECT_EQ(unary("FP_SGN", P(c.value)).value, P(c.value > 0   ? 1
                                                       : c.value < 0 ? -1
                                                                     : 0))
            << c.value;
    }
}

}  // namespace
