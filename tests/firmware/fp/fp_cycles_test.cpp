// Cycles of each entry point on typical arguments, printed as a table (the machine runs
// at 1 MHz, so this is also microseconds). Only that each call returns is checked.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/firmware/fp/fp_harness.h"

namespace {

using FpCycles = FpMachine;

// For a unary row arg is a placeholder 0 that is never loaded; binary decides whether ARG is set
// up at all.
struct Timed {
    const char* entry;
    const char* what;
    double arg;  // ARG, for binary entries
    double fac;
    bool binary;
};

// No limit is set on the cycles, so a slower routine changes the table without failing the test.
// What can fail is an entry that does not return or one that uses more than 16 bytes of stack.
TEST_F(FpCycles, TypicalArguments) {
    const std::vector<Timed> cases = {
        {"FP_ADD", "12 + 34", 12, 34, true},
        {"FP_ADD", "3.14159 + 2.71828", 3.14159, 2.71828, true},
        {"FP_ADD", "1000 + 0.001", 1000, 0.001, true},
        {"FP_SUB", "3.14159 - 2.71828", 3.14159, 2.71828, true},
        {"FP_SUB", "1.0000001 - 1", 1.0000001, 1, true},
        {"FP_MUL", "12 x 34", 12, 34, true},
        {"FP_MUL", "3.14159 x 2", 3.14159, 2, true},
        {"FP_MUL", "3.14159 x 2.71828", 3.14159, 2.71828, true},
        {"FP_DIV", "355 / 113", 355, 113, true},
        {"FP_DIV", "3.14159 / 2.71828", 3.14159, 2.71828, true},
        {"FP_CMP", "3.14159 vs 2.71828", 3.14159, 2.71828, true},
        {"FP_INT", "INT(-3.7)", 0, -3.7, false},
        {"FP_TOINT", "1234.5", 0, 1234.5, false},
        {"FP_FOUT", "7", 0, 7, false},
        {"FP_FOUT", "12345", 0, 12345, false},
        {"FP_FOUT", "3.14159265", 0, 3.14159265, false},
        {"FP_FOUT", "1E-20", 0, 1e-20, false},
        {"FP_SQR", "SQR(2)", 0, 2, false},
        {"FP_SQR", "SQR(1E10)", 0, 1e10, false},
        {"FP_SIN", "SIN(0.5)", 0, 0.5, false},
        {"FP_SIN", "SIN(100)", 0, 100, false},
        {"FP_COS", "COS(0.5)", 0, 0.5, false},
        {"FP_TAN", "TAN(0.5)", 0, 0.5, false},
        {"FP_ATN", "ATN(0.5)", 0, 0.5, false},
        {"FP_ATN", "ATN(3)", 0, 3, false},
        {"FP_LOG", "LOG(10)", 0, 10, false},
        {"FP_EXP", "EXP(1)", 0, 1, false},
        {"FP_POW", "2 ^ 10", 2, 10, true},
        {"FP_POW", "3.14159 ^ 2", 3.14159, 2, true},
        {"FP_POW", "3.14159 ^ 3", 3.14159, 3, true},
        {"FP_POW", "3.14159 ^ -2", 3.14159, -2, true},
        {"FP_POW", "2 ^ 0.5", 2, 0.5, true},
        {"FP_POW", "1.5 ^ -7.3", 1.5, -7.3, true},
        {"FP_RND", "RND(1)", 0, 1, false},
    };
    // Collects the largest stack use of the numeric rows in the loop below; the text and FP_FROMD
    // calls further down do not feed it.
    int deepest = 0;
    std::printf("%-10s %-22s %8s\n", "entry", "argument", "cycles");
    for (const Timed& c : cases) {
        if (c.binary) load_arg(P(c.arg));
        // FAC is loaded afresh for each row because the previous entry left its result there. The
        // loading comes before the timed call, so the row's figure is the one reported for the
        // entry's own call.
        load_fac(P(c.fac));
        CallResult r = call(c.entry);
        // EXPECT rather than ASSERT lets the rest of the table print after a failure.
        EXPECT_EQ(r.outcome, Outcome::returned) << c.entry << " " << c.what;
        // The package keeps its state in the direct page; its stack use is a few
        // return addresses.
        EXPECT_LE(r.stack_bytes, 16) << c.entry << " " << c.what;
        deepest = std::max(deepest, r.stack_bytes);
        std::printf("%-10s %-22s %8ld\n", c.entry, c.what, r.cycles);
    }
    // FP_FIN reads text instead of FAC, so its rows need their own loop; they run from a single
    // digit to a fraction with an exponent.
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"FP_FIN", "7"}, {"FP_FIN", "12345"}, {"FP_FIN", "3.14159"}, {"FP_FIN", "1.5E-20"}};
    for (auto [entry, text] : texts) {
        // The text has to be in machine memory before the call, which is then given the address of
        // the same slot.
        put_text(kTextSlot, text);
        CallResult r = call(entry, 0, 0, kTextSlot);
        EXPECT_EQ(r.outcome, Outcome::returned) << text;
        // The temporary string with the added quotes lives until printf has returned, so its
        // c_str() stays valid for the call.
        std::printf("%-10s %-22s %8ld\n", entry, (std::string("\"") + text + "\"").c_str(),
                    r.cycles);
    }
    // 0x04 and 0xD2 are the high and low bytes of 1234: 4 * 256 + 210.
    call("FP_FROMD", 0x04, 0xD2);
    std::printf("%-10s %-22s %8ld\n", "FP_FROMD", "1234", call("FP_FROMD", 0x04, 0xD2).cycles);
    std::printf("deepest stack use: %d bytes\n", deepest);
}

}  // namespace
