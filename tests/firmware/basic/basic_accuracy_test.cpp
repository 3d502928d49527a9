// Accuracy of SQR, SIN, COS, TAN, ATN, LOG, EXP and ^ as a BASIC program computes
// them, on both BASICs (each with the functions it holds): the program evaluates each
// function at many arguments and copies the arguments' and results' five stored bytes
// into memory with PEEK and POKE; the runner dumps that memory at the end. The test
// compares each result with the host's long double result for the same argument, in
// units of the last bit of the 32-bit mantissa. The worst error of each function is
// printed, and must stay under its bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// The address of a symbol in a ROM's map (basic14k.map, basic8k.map).
int map_symbol(const std::string& map_name, const std::string& name) {
    std::ifstream map(std::string(ZELMORAND_FIRMWARE_DIR) + "/" + map_name);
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

// The bytes of the runner's --dump lines among the lines it printed, from the address
// first on: "addr" in four hexadecimal digits, then 16 bytes, each a space and two
// digits, then their characters (the dump shows whole rows of 16).
std::vector<std::uint8_t> dumped_bytes(const std::vector<std::string>& lines, int first) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string address;
        in >> address;
        if (address.size() != 4 ||
            address.find_first_not_of("0123456789abcdef") != std::string::npos ||
            std::stoi(address, nullptr, 16) != first + static_cast<int>(bytes.size())) {
            continue;
        }
        for (int i = 0; i < 16; ++i) {
            unsigned byte = 0;
            in >> std::hex >> byte;
            bytes.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    return bytes;
}

// A BASIC and the functions of kFunctions it holds.
struct Basic {
    const char* name;  // for --basic
    const char* map;
    std::vector<std::string> functions;
};

class BasicAccuracyTest : public ::testing::TestWithParam<Basic> {};

TEST_P(BasicAccuracyTest, FunctionsAreWithinAFewLastBitsOfTheHostResults) {
    const Basic& basic = GetParam();
    std::vector<Function> functions;
    for (const Function& f : kFunctions) {
        if (std::find(basic.functions.begin(), basic.functions.end(), f.name) !=
            basic.functions.end()) {
            functions.push_back(f);
        }
    }
    ASSERT_EQ(functions.size(), basic.functions.size()) << "a function not in the table";
    int vartab = map_symbol(basic.map, "VARTAB");
    ASSERT_GT(vartab, 0) << "no VARTAB in " << basic.map;
    // Y, A and B are the first three variables: their values lie 7 bytes apart from
    // VARTAB + 2 on.
    std::string targets;
    for (std::size_t f = 0; f < functions.size(); ++f) {
        if (f > 0) targets += ",";
        targets += std::to_string(100 + 10 * f);
    }
    std::vector<std::string> lines = {
        "10 Y=0:A=0:B=0:V=PEEK(" + std::to_string(vartab) + ")*256+PEEK(" +
            std::to_string(vartab + 1) + ")+2:P=" + std::to_string(kResults),
        "20 FOR F=1 TO " + std::to_string(functions.size()) + ":FOR K=0 TO " +
            std::to_string(kSamples - 1) + ":ON F GOSUB " + targets,
        "30 FOR J=0 TO 4:POKE P+J,PEEK(V+7+J):POKE P+5+J,PEEK(V+14+J)",
        "40 POKE P+10+J,PEEK(V+J):NEXT:P=P+15:NEXT:NEXT:PRINT \"DONE\""};
    for (std::size_t f = 0; f < functions.size(); ++f) {
        lines.push_back(std::to_string(100 + 10 * f) + " " + functions[f].statement + ":RETURN");
    }
    lines.push_back("RUN");
    std::size_t size = functions.size() * kSamples * 15u;
    char dump_address[8];
    std::snprintf(dump_address, sizeof dump_address, "%04X", kResults);
    ScratchFolder folder;
    BasicRun run = run_basic(
        {"--basic", basic.name, "--max-cycles", "400000000", "--stop-on-invalid", "--type-text",
         typed_text(lines), "--until-prompt", "--dump", dump_address, std::to_string(size)},
        folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> rows = visible_rows(run.screen);
    ASSERT_NE(std::find(rows.begin(), rows.end(), "DONE"), rows.end())
        << "the program did not finish; screen ends with: " << rows.back();
    std::vector<std::uint8_t> results = dumped_bytes(run.screen, kResults);
    ASSERT_GE(results.size(), size) << "the dump of the results is missing";
    for (std::size_t f = 0; f < functions.size(); ++f) {
        double worst = 0;
        long double worst_a = 0, worst_b = 0;
        for (int k = 0; k < kSamples; ++k) {
            const std::uint8_t* sample = &results[(f * kSamples + k) * 15];
            long double a = stored_value(sample), b = stored_value(sample + 5);
            long double y = stored_value(sample + 10);
            double error = ulp_error(y, functions[f].exact(a, b));
            if (error > worst) {
                worst = error;
                worst_a = a;
                worst_b = b;
            }
        }
        std::printf("%s %-4s worst error %.2f last bits (A = %.10Lg, B = %.10Lg)\n", basic.name,
                    functions[f].name, worst, worst_a, worst_b);
        EXPECT_LE(worst, functions[f].bound)
            << functions[f].name << " at " << static_cast<double>(worst_a);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Basics, BasicAccuracyTest,
    ::testing::Values(
        Basic{"14k", "basic14k.map", {"SQR", "SIN", "COS", "TAN", "ATN", "LOG", "EXP", "^"}},
        Basic{"8k", "basic8k.map", {"SQR", "SIN", "COS", "TAN", "ATN", "LOG", "EXP", "^"}}),
    [](const ::testing::TestParamInfo<Basic>& info) {
        std::string map = info.param.map;
        return map.substr(0, map.find('.'));
    });

}  // namespace
