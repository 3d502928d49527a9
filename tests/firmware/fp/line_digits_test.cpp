// PARSE_DIGITS, the interpreter's reader of line numbers (typed lines and the targets of
// GOTO and kin), driven through the package's harness in both BASICs: D = the digits as
// an unsigned 16-bit number and X past them, or carry set, X just past the digit that
// made the number too large.
#include <random>
#include <string>
#include <vector>

#include "tests/firmware/fp/fp_harness.h"

namespace {

struct Digits {
    bool too_large;
    int value;     // when it fits
    int consumed;  // characters X moved past
};

// What the digits at the start of text are worth, read one by one as the routine does.
Digits expected(const std::string& text) {
    long value = 0;
    int i = 0;
    for (; i < static_cast<int>(text.size()) && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 0xFFFF) return {true, 0, i + 1};
    }
    return {false, static_cast<int>(value), i};
}

class LineDigits : public FpMachine {
  protected:
    void check(const std::string& text) {
        put_text(kTextSlot, text);
        CallResult r = call("PARSE_DIGITS", 0, 0, kTextSlot);
        ASSERT_EQ(r.outcome, Outcome::returned) << text;
        Digits want = expected(text);
        EXPECT_EQ((r.cc & 1) != 0, want.too_large) << text;
        EXPECT_EQ(r.x - kTextSlot, want.consumed) << text;
        if (!want.too_large) {
            EXPECT_EQ(r.d(), want.value) << text;
        }
    }
    void check_all() {
        // Around every point where times 10 or the last digit stops fitting.
        for (const char* text : {"",
                                 "X",
                                 "0",
                                 "7",
                                 "42 ",
                                 "123X",
                                 "00065535",
                                 "65535",
                                 "65536",
                                 "65539",
                                 "6553",
                                 "6554",
                                 "65540",
                                 "8191",
                                 "81919",
                                 "8192",
                                 "81920",
                                 "16383",
                                 "163839",
                                 "32768",
                                 "99999",
                                 "1234567",
                                 "0000000000000001",
                                 "6553:",
                                 "65535 0"})
            check(text);
        std::mt19937 rng(10);
        std::uniform_int_distribution<int> length(1, 7), digit(0, 9), zeros(0, 3);
        for (int n = 0; n < 2000; ++n) {
            std::string text(static_cast<std::size_t>(zeros(rng)), '0');
            for (int i = length(rng); i > 0; --i) text += static_cast<char>('0' + digit(rng));
            if (n % 3 == 0) text += ",1";
            check(text);
        }
    }
};

TEST_F(LineDigits, ReadLikeTheirDecimalValueInThe14KBasic) {
    check_all();
}

TEST_F(LineDigits, ReadLikeTheirDecimalValueInThe8KBasic) {
    start(RomId::basic8k);
    check_all();
}

}  // namespace
