// Accuracy of SQR, SIN, COS, TAN, ATN, LOG, EXP and ^ as a BASIC program computes
// them: the program evaluates each function at many arguments, copies the arguments'
// and results' five stored bytes into memory with PEEK and POKE, and saves that memory
// on tape with CSAVEM. The test reads the exact values back from the K7 image and
// compares each result with the host's long double result for the same argument, in
// units of the last bit of the 32-bit mantissa. The worst error of each function is
// printed, and must stay under its bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "basic_k7.h"
#include "basic_runner.h"

namespace {

constexpr int kResults = 14000;  // where the program puts its results
constexpr int kSamples = 100;    // arguments per function

// The value of a stored number: exponent (excess 128, 0 for zero), then 32 mantissa
// bits whose top one holds the sign.
long double stored_value(const std::uint8_t* b) {
    if (b[0] == 0) return 0;
    unsigned long mantissa = (static_cast<unsigned long>(b[1] | 0x80) << 24) |
                             (static_cast<unsigned long>(b[2]) << 16) |
                             (static_cast<unsigned long>(b[3]) << 8) | b[4];
    long double value = std::ldexp(static_cast<long double>(mantissa), b[0] - 128 - 32);
    return (b[1] & 0x80) ? -value : value;
}

// The error of result against the exact value, in units of the last mantissa bit of
// a number of the exact value's size.
double ulp_error(long double result, long double exact) {
    if (exact == 0) return result == 0 ? 0 : INFINITY;
    int exponent = std::ilogb(exact) + 1;  // |exact| = 0.1mmm... x 2^exponent
    long double ulp = std::ldexp(1.0L, exponent - 32);
    return static_cast<double>(std::fabs(result - exact) / ulp);
}

// The address of a symbol in the 14K ROM's map.
int map_symbol(const std::string& name) {
    std::ifstream map(std::string(ZELMORAND_FIRMWARE_DIR) + "/basic14k.map");
    std::string symbol, value;
    while (map >> symbol >> value) {
        if (symbol == name) return std::stoi(value.substr(1), nullptr, 16);
    }
    return -1;
}

struct Function {
    const char* name;
    const char* statement;  // BASIC: sets A (and B) from K, then Y
    long double (*exact)(long double a, long double b);
    double bound;  // worst error allowed, in last bits
};

const std::vector<Function> kFunctions = {
    {"SQR", "A=.0001+K*K*K*.37:Y=SQR(A)", [](long double a, long double) { return std::sqrt(a); },
     1.0},
    {"SIN", "A=-20+K*.4017:Y=SIN(A)", [](long double a, long double) { return std::sin(a); }, 4.0},
    {"COS", "A=-20+K*.4017:Y=COS(A)", [](long double a, long double) { return std::cos(a); }, 4.0},
    {"TAN", "A=-10+K*.2021:Y=TAN(A)", [](long double a, long double) { return std::tan(a); }, 6.0},
    {"ATN", "A=(K-50)*.37:Y=ATN(A)", [](long double a, long double) { return std::atan(a); }, 3.0},
    {"LOG", "A=.0007+K*K*K*.01:Y=LOG(A)", [](long double a, long double) { return std::log(a); },
     3.0},
    {"EXP", "A=-80+K*1.6:Y=EXP(A)", [](long double a, long double) { return std::exp(a); }, 3.0},
    {"^", "A=K*.15+.05:B=(K-50)*.11:Y=A^B",
     [](long double a, long double b) { return std::pow(a, b); }, 4.0},
};

TEST(BasicAccuracyTest, FunctionsAreWithinAFewLastBitsOfTheHostResults) {
    int vartab = map_symbol("VARTAB");
    ASSERT_GT(vartab, 0) << "no VARTAB in the map";
    // Y, A and B are the first three variables: their values lie 7 bytes apart from
    // VARTAB + 2 on.
    std::vector<std::string> lines = {
        "10 Y=0:A=0:B=0:V=PEEK(" + std::to_string(vartab) + ")*256+PEEK(" +
            std::to_string(vartab + 1) + ")+2:P=" + std::to_string(kResults),
        "20 FOR F=1 TO " + std::to_string(kFunctions.size()) + ":FOR K=0 TO " +
            std::to_string(kSamples - 1) + ":ON F GOSUB 100,110,120,130,140,150,160,170",
        "30 FOR J=0 TO 4:POKE P+J,PEEK(V+7+J):POKE P+5+J,PEEK(V+14+J)",
        "40 POKE P+10+J,PEEK(V+J):NEXT:P=P+15:NEXT:NEXT",
        "50 CSAVEM \"R\"," + std::to_string(kResults) + ",P-1"};
    for (std::size_t f = 0; f < kFunctions.size(); ++f) {
        lines.push_back(std::to_string(100 + 10 * f) + " " + kFunctions[f].statement + ":RETURN");
    }
    lines.push_back("RUN");
    ScratchFolder folder;
    BasicRun run = run_basic(
        {"--tape", folder.file("results.k7"), "--tape-writable", "--max-cycles", "400000000",
         "--stop-on-invalid", "--type-text", typed_text(lines), "--until-prompt"},
        folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    TapeRecord r = record_at(folder.read("results.k7"), 0);
    ASSERT_EQ(r.bytes.size(), kFunctions.size() * kSamples * 15u)
        << "the program did not finish; screen ends with: " << visible_rows(run.screen).back();
    for (std::size_t f = 0; f < kFunctions.size(); ++f) {
        double worst = 0;
        long double worst_a = 0, worst_b = 0;
        for (int k = 0; k < kSamples; ++k) {
            const std::uint8_t* sample = &r.bytes[(f * kSamples + k) * 15];
            long double a = stored_value(sample), b = stored_value(sample + 5);
            long double y = stored_value(sample + 10);
            double error = ulp_error(y, kFunctions[f].exact(a, b));
            if (error > worst) {
                worst = error;
                worst_a = a;
                worst_b = b;
            }
        }
        std::printf("%-4s worst error %.2f last bits (A = %.10Lg, B = %.10Lg)\n",
                    kFunctions[f].name, worst, worst_a, worst_b);
        EXPECT_LE(worst, kFunctions[f].bound)
            << kFunctions[f].name << " at " << static_cast<double>(worst_a);
    }
}

}  // namespace
