// Number input (FP_FIN) and output (FP_FOUT) against the host, and the PRINT formats.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/machine.h"
#include "tests/firmware/fp/fp_harness.h"

namespace {

// The packed number nearest to the decimal text (via the host's 64-bit long double, then
// rounded like the package).
Packed nearest(const std::string& text) {
    long double v = std::strtold(text.c_str(), nullptr);
    int exponent = 0;
    long double fraction = std::frexp(std::fabs(v), &exponent);
    if (v == 0) return Packed{};
    auto bits = static_cast<std::uint64_t>(std::ldexp(fraction, 64));  // all 64 bits
    std::uint64_t mantissa = bits >> 32;
    if ((bits >> 31) & 1) ++mantissa;
    int e = exponent + 128;
    if (mantissa == (std::uint64_t{1} << 32)) {
        mantissa >>= 1;
        ++e;
    }
    if (e < 1) return Packed{};
    return pack(Unpacked{v < 0, e, static_cast<std::uint32_t>(mantissa)});
}

// How PRINT shows v: 9 significant digits rounded half up from the exact value, trailing
// zeros dropped, E notation outside 0.01 <= |v| < 1E9, a leading space or minus sign.
std::string print_form(double v) {
    if (v == 0) return " 0";
    char digits[80];
    std::snprintf(digits, sizeof digits, "%.30e", std::fabs(v));  // exact for these values
    std::string d;
    for (char* p = digits; *p != 'e'; ++p)
        if (*p != '.') d += *p;
    int k = std::atoi(std::strchr(digits, 'e') + 1);
    std::string kept = d.substr(0, 9);
    if (d[9] >= '5') {  // half up
        int i = 8;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i < 0) {
            kept.pop_back();  // 999999999 became 1000000000
            kept.insert(kept.begin(), '1');
            ++k;
        } else {
            ++kept[i];
        }
    }
    while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
    std::string out = v < 0 ? "-" : " ";
    int n = static_cast<int>(kept.size());
    if (k >= -2 && k <= 8) {
        if (k < 0) {
            out += '.';
            out.append(static_cast<std::size_t>(-k - 1), '0');
            out += kept;
        } else {
            for (int i = 0; i <= k; ++i) out += i < n ? kept[i] : '0';
            if (n > k + 1) {
                out += '.';
                out += kept.substr(static_cast<std::size_t>(k + 1));
            }
        }
    } else {
        out += kept[0];
        if (n > 1) {
            out += '.';
            out += kept.substr(1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", k < 0 ? '-' : '+', std::abs(k));
        out += e;
    }
    return out;
}

class FpText : public FpMachine {
  protected:
    struct Read {
        Outcome outcome;
        bool carry;
        int consumed;
        Packed value;
        long cycles;
    };
    Read fin(const std::string& text) {
        put_text(kTextSlot, text);
        CallResult r = call("FP_FIN", 0, 0, kTextSlot);
        Read out{r.outcome, (r.cc & 1) != 0, r.x - kTextSlot, Packed{}, r.cycles};
        if (r.outcome == Outcome::returned) out.value = fac();
        return out;
    }
    std::string fout(const Packed& p, long* cycles = nullptr) {
        load_fac(p);
        CallResult r = call("FP_FOUT");
        EXPECT_EQ(r.outcome, Outcome::returned);
        if (cycles) *cycles = r.cycles;
        return get_text(r.x);
    }
};

struct FinCase {
    const char* text;
    int consumed;  // characters that make the number
};

TEST_F(FpText, ReadsNumbersAndStopsAfterThem) {
    const std::vector<FinCase> cases = {
        {"0", 1},
        {"1", 1},
        {"12", 2},
        {"-5", 2},
        {"+7", 2},
        {"3.14159", 7},
        {".5", 2},
        {"5.", 2},
        {"0.1", 3},
        {"1E10", 4},
        {"1.5E-3", 6},
        {"2E+2", 4},
        {"1e3", 3},
        {"  42", 4},
        {"-0", 2},
        {"123456789", 9},
        {"4294967296", 10},
        {"0.000000001", 11},
        {"1E38", 4},
        {"1.70141183E38", 13},
        {"3E-39", 5},
        {"1E-40", 5},
        {"7,8", 1},
        {"2E-2X", 4},
        {"1E", 1},
        {"1E+", 1},
        {"6EX", 1},
        {"1.2.3", 3},
        {"0.333333333", 11},
        {"99999999999", 11},
        {"2147483648", 10},
        {"1E-5", 4},
        {".1E1", 4},
        {"000123", 6},
    };
    for (const FinCase& c : cases) {
        Read r = fin(c.text);
        ASSERT_EQ(r.outcome, Outcome::returned) << c.text;
        EXPECT_FALSE(r.carry) << c.text;
        EXPECT_EQ(r.consumed, c.consumed) << c.text;
        std::string number(c.text, c.consumed);
        EXPECT_EQ(hex(r.value), hex(nearest(number))) << c.text;
    }
}

TEST_F(FpText, WithoutADigitCarryIsSetAndXStays) {
    for (const char* text : {"", "X", ".", "-", "+.", "E5", " ", "-E1"}) {
        Read r = fin(text);
        ASSERT_EQ(r.outcome, Outcome::returned) << text;
        EXPECT_TRUE(r.carry) << text;
        EXPECT_EQ(r.consumed, 0) << text;
        EXPECT_EQ(r.value, Packed{}) << text;
    }
}

TEST_F(FpText, TooLargeIsAnOverflow) {
    for (const char* text : {"1E39", "-2E38", "1E99", "123456789E31", "1E200"})
        EXPECT_EQ(fin(text).outcome, Outcome::overflow) << text;
}

TEST_F(FpText, DigitsPastElevenCountAsZeros) {
    Read r = fin("12345678901234 ");
    EXPECT_EQ(r.consumed, 14);
    EXPECT_LE(ulp_error(to_double(r.value), 12345678901234.0), 1.0);
    r = fin("0.12345678901234567");
    EXPECT_EQ(r.consumed, 19);
    EXPECT_LE(ulp_error(to_double(r.value), 0.12345678901234567), 1.0);
}

// A random decimal of 1-10 digits whose value is digits x 10^scale.
std::string random_decimal(std::mt19937& rng, int scale) {
    int digits = 1 + static_cast<int>(rng() % 10);
    std::string text = (rng() % 4 == 0) ? "-" : "";
    for (int d = 0; d < digits; ++d)
        text += static_cast<char>('0' + (d == 0 ? 1 + rng() % 9 : rng() % 10));
    int point = static_cast<int>(rng() % (digits + 1));
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(text.size() - digits + point), '.');
    text += 'E';
    text += std::to_string(scale + (digits - point));
    return text;
}

TEST_F(FpText, RandomDecimalsAreRoundedCorrectly) {
    // Up to 1E13 either way the scaling is one exact step: the result is the correctly
    // rounded value of the text.
    std::mt19937 rng(1234);
    int wrong = 0;
    for (int i = 0; i < 500; ++i) {
        std::string text = random_decimal(rng, static_cast<int>(rng() % 27) - 13);
        Read r = fin(text);
        ASSERT_EQ(r.outcome, Outcome::returned) << text;
        if (r.value != nearest(text) && ++wrong <= 5)
            ADD_FAILURE() << text << ": " << hex(r.value) << " want " << hex(nearest(text));
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(FpText, FarDecimalsAreWithinAHalfUlpAndABit) {
    // Beyond 1E13 the scaling takes several steps on 40-bit mantissas.
    std::mt19937 rng(4321);
    double worst = 0;
    for (int i = 0; i < 300; ++i) {
        int scale =
            (i % 2) ? 14 + static_cast<int>(rng() % 15) : -14 - static_cast<int>(rng() % 25);
        std::string text = random_decimal(rng, scale);
        Read r = fin(text);
        ASSERT_EQ(r.outcome, Outcome::returned) << text;
        long double exact = std::strtold(text.c_str(), nullptr);
        worst = std::max(worst, ulp_error(to_double(r.value), static_cast<double>(exact)));
    }
    std::printf("FP_FIN beyond 1E13: worst %.3f ulp\n", worst);
    EXPECT_LT(worst, 0.52);
}

struct PrintCase {
    double value;
    const char* shown;
};

TEST_F(FpText, PrintFormats) {
    const std::vector<PrintCase> cases = {
        {0, " 0"},
        {1, " 1"},
        {-1, "-1"},
        {10, " 10"},
        {100, " 100"},
        {123456789, " 123456789"},
        {999999999, " 999999999"},
        {1e9, " 1E+09"},
        {-2.5e10, "-2.5E+10"},
        {1234567890, " 1.23456789E+09"},
        {0.5, " .5"},
        {-0.25, "-.25"},
        {0.1, " .1"},
        {0.01, " .01"},
        {0.015, " .015"},
        {0.0015, " 1.5E-03"},
        {0.00999, " 9.99E-03"},
        {1.0 / 3, " .333333333"},
        {2.0 / 3, " .666666667"},
        {3.14159265, " 3.14159265"},
        {1234.5, " 1234.5"},
        {-65535, "-65535"},
        {1e-5, " 1E-05"},
        {2147483648.0, " 2.14748365E+09"},
        {1e38, " 1E+38"},
        {1.7e38, " 1.7E+38"},
        {std::ldexp(1.0, -128), " 2.93873588E-39"},
        {999999999.6, " 1E+09"},
        {99999.99999, " 100000"},
    };
    for (const PrintCase& c : cases) EXPECT_EQ(fout(P(c.value)), c.shown) << c.value;
}

Packed random_number(std::mt19937& rng, int lowest_exponent, int highest_exponent) {
    return Packed{static_cast<std::uint8_t>(lowest_exponent +
                                            rng() % (highest_exponent - lowest_exponent + 1)),
                  static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                  static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
}

TEST_F(FpText, NegativeZeroPrintsAsZero) {
    load_fac(Packed{});
    call("FP_NEG");
    CallResult r = call("FP_FOUT");
    EXPECT_EQ(get_text(r.x), " 0");
    EXPECT_EQ(fout(fin("-0").value), " 0");
    put_text(kTextSlot, "-0.000");
    call("FP_FIN", 0, 0, kTextSlot);
    EXPECT_EQ(get_text(call("FP_FOUT").x), " 0");
}

TEST_F(FpText, RandomNumbersPrintLikeTheHost) {
    // From 1E-5 to 1E21 the scaling by a power of ten is one exact step: the 9 digits are
    // those of the exact value, rounded half up.
    std::mt19937 rng(99);
    int wrong = 0;
    for (int i = 0; i < 600; ++i) {
        Packed p = random_number(rng, 128 - 16, 128 + 69);
        if (i % 3 == 0) p = P(static_cast<double>(rng() % 2000000000) * (rng() % 2 ? 1 : -1));
        if (i % 7 == 0) p = P(static_cast<double>(rng() % 100000) / 100);
        std::string got = fout(p);
        std::string want = print_form(to_double(p));
        if (got != want && ++wrong <= 5)
            ADD_FAILURE() << hex(p) << ": \"" << got << "\" want \"" << want << "\"";
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(FpText, NumbersOfAnySizePrintWithinHalfAUnitOfTheNinthDigit) {
    std::mt19937 rng(199);
    for (int i = 0; i < 300; ++i) {
        Packed p = random_number(rng, 1, 255);
        std::string shown = fout(p);
        double v = std::fabs(to_double(p));
        double unit = std::pow(10.0, std::floor(std::log10(v)) - 8);
        double printed = std::fabs(std::strtod(shown.c_str(), nullptr));
        EXPECT_LE(std::fabs(printed - v), unit * 0.5005) << hex(p) << " shown as " << shown;
        EXPECT_EQ(shown.size() > 0 && (shown[0] == '-') == ((p[1] & 0x80) != 0), true) << shown;
    }
}

TEST_F(FpText, PrintedNumbersReadBackToThemselves) {
    // Nine digits identify numbers of up to nine significant digits; others (1/3, 2^31)
    // read back to a number that prints the same.
    std::vector<double> same = {0.1, 1e-5, 123456789, 0.5,       3.25,
                                -42, 1e30, 1.5e-3,    999999999, 0.01};
    std::mt19937 rng(5);
    for (int i = 0; i < 100; ++i) {
        char text[32];
        std::snprintf(
            text, sizeof text, "%.*e", static_cast<int>(rng() % 9),
            std::ldexp(1.0 + (rng() % 1000) / 1000.0, static_cast<int>(rng() % 100) - 50));
        same.push_back(to_double(nearest(text)));
    }
    for (double v : same) {
        Packed p = P(v);
        std::string shown = fout(p);
        Read back = fin(shown);
        EXPECT_EQ(hex(back.value), hex(p)) << shown;
    }
    for (double v : {1.0 / 3, 2147483648.0, 2.0 / 3, 3.14159265358979}) {
        std::string shown = fout(P(v));
        EXPECT_EQ(fout(fin(shown).value), shown) << v;
    }
}

// Numbers whose ninth digit is rounded where the scaled value meets a power of two or
// a half: mantissas of all ones and near it, at the exponents of 1E8..1E9 and around.
std::vector<Packed> rounding_edges() {
    std::vector<Packed> numbers;
    for (int e = 128 + 24; e <= 128 + 33; ++e)
        for (std::uint32_t m : {0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFF0u, 0xFFFFFF80u, 0xFFFFFE00u,
                                0x80000000u, 0x80000001u, 0xEE6B27FFu, 0xEE6B2800u})
            numbers.push_back(pack(Unpacked{false, e, m}));
    return numbers;
}

TEST_F(FpText, NinthDigitRoundsHalfUpAtTheEdgesOfBinades) {
    for (RomId id : {RomId::basic14k, RomId::basic8k}) {
        start(id);
        for (const Packed& p : rounding_edges())
            EXPECT_EQ(fout(p), print_form(to_double(p)))
                << hex(p) << (id == RomId::basic8k ? " (8K)" : " (14K)");
    }
}

// Texts that meet FP_FIN's turns: signs, points, leading zeros, digits past the
// precision, exponents that stay, saturate or are not one, and random decimals of every
// size.
std::vector<std::string> texts_to_read() {
    std::vector<std::string> texts = {
        "0",
        "-0",
        ".",
        "1E",
        "1E+",
        "1E-",
        "6EX",
        "1e3",
        "2E-2X",
        "+.5",
        " -7.25E+3",
        "000123",
        "0.000000000000000000000000000000000000000001234E40",
        "123456789012345678901234567890E-25",
        "1E0000000000005",
        "1E199",
        "1E-199",
        "1E200",
        "1E-250",
        "1E255",
        "1E256",
        "1E2550",
        "1E-2550",
        "1E19",
        "1E20",
        "1E21",
        "1E-19",
        "1E-20",
        "1E-21",
        "99999999999",
        "99999999999999999",
        "1.2.3",
        "4294967296",
        "1.70141183E38",
        "1.70141184E38",
        "2.93873588E-39",
        "1E-39",
        "3E-39",
        "1E38",
        "1E39",
        "999999999.5",
        "0.0000000001E10",
    };
    std::string zeros = "0.";
    for (int i = 0; i < 120; ++i) zeros += '0';
    texts.push_back(zeros + "1E100");
    texts.push_back(zeros + "1E199");
    texts.push_back(std::string(120, '9') + "E-100");
    texts.push_back(std::string(120, '1') + "E-199");
    std::mt19937 rng(8000);
    for (int i = 0; i < 700; ++i) {
        int scale = static_cast<int>(rng() % 90) - 45;
        std::string text = random_decimal(rng, scale);
        if (i % 5 == 0) text.insert(text.begin() + (text[0] == '-' ? 1 : 0), '0');
        if (i % 7 == 0) text = text.substr(0, text.find('E'));  // no exponent
        if (i % 11 == 0) text += std::to_string(rng() % 10);    // one more exponent digit
        texts.push_back(text);
    }
    return texts;
}

// Numbers that meet FP_FOUT's turns: whole numbers, the ninth digit's rounding up to
// the next power of ten, the edges of the fixed form, and random numbers of every size.
std::vector<Packed> numbers_to_print() {
    std::vector<Packed> numbers;
    for (double v : {0.0,
                     1.0,
                     -1.0,
                     9.0,
                     10.0,
                     1e8,
                     999999999.0,
                     999999999.4,
                     999999999.5,
                     1e9,
                     0.01,
                     0.00999999999,
                     0.0099999999,
                     9.999999995e20,
                     99999.99999,
                     0.5,
                     -2147483648.0,
                     4294967295.0,
                     1e38,
                     1.7e38,
                     std::ldexp(1.0, -128)})
        numbers.push_back(P(v));
    // Around every power of ten the digits are found in pairs with a tenth digit for
    // 1E9: each side of the powers, and whole numbers whose pairs are 99, 00 and 01.
    for (int e = -12; e <= 12; ++e) {
        const double power = std::pow(10.0, e);
        for (double nudge : {-1e-9, -5e-10, -4e-10, 0.0, 4e-10, 5e-10, 1e-9})
            numbers.push_back(P(power * (1.0 + nudge)));
    }
    for (double v : {99.0, 100.0, 101.0, 9999.0, 10001.0, 999999.0, 1000001.0, 99999999.0,
                     100000001.0, 990099009.0, 100990099.0, 10101010.0, 99000099.0, 65535.0,
                     65536.0, 16777215.0, 16777216.0, 999999999.49, 999999998.5})
        numbers.push_back(P(v));
    std::mt19937 rng(8001);
    for (int i = 0; i < 700; ++i) {
        Packed p = random_number(rng, 1, 255);
        if (i % 3 == 0) p = random_number(rng, 128 - 20, 128 + 40);
        if (i % 5 == 0) p = P(static_cast<double>(rng() % 2000000000) * (rng() % 2 ? 1 : -1));
        if (i % 7 == 0) {  // nine nines and a random tail, rounding either way
            p = P((1e9 - std::ldexp(1.0, -static_cast<int>(rng() % 8))) *
                  std::pow(10.0, static_cast<int>(rng() % 40) - 20));
        }
        numbers.push_back(p);
    }
    return numbers;
}

// What FP_FIN leaves: how it ended, the carry, the characters read and FAC.
struct ReadBack {
    Outcome outcome;
    bool carry;
    int consumed;
    std::array<std::uint8_t, 6> fac;
    bool operator==(const ReadBack&) const = default;
};

class FpText8k : public FpText {
  protected:
    ReadBack read(const std::string& text) {
        put_text(kTextSlot, text);
        CallResult r = call("FP_FIN", 0, 0, kTextSlot);
        ReadBack b{r.outcome, (r.cc & 1) != 0, r.x - kTextSlot, {}};
        if (r.outcome == Outcome::returned) {
            const int fac_exp = symbol("FAC_EXP");
            for (int i = 0; i < 5; ++i) b.fac[i] = machine.memory[fac_exp + i];
            b.fac[5] = machine.memory[symbol("FAC_SGN")];
        }
        return b;
    }
};

TEST_F(FpText8k, The8kReadsAndPrintsNumbersAsThe14k) {
    // The two BASICs share these routines, the 8K BASIC with smaller variants of some
    // parts: every text must read to the same FAC, every number print the same text.
    const std::vector<std::string> texts = texts_to_read();
    const std::vector<Packed> numbers = numbers_to_print();
    const auto reads = on_both_basics(texts, [&](const std::string& t) { return read(t); });
    const auto shown = on_both_basics(numbers, [&](const Packed& p) { return fout(p); });
    const std::vector<ReadBack>& read14k = reads.basic14k;
    const std::vector<ReadBack>& read8k = reads.basic8k;
    const std::vector<std::string>& shown14k = shown.basic14k;
    const std::vector<std::string>& shown8k = shown.basic8k;
    int overflows = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (read14k[i].outcome == Outcome::overflow) ++overflows;
        EXPECT_TRUE(read8k[i] == read14k[i]) << texts[i] << ": " << outcome_name(read8k[i].outcome)
                                             << ", 14K " << outcome_name(read14k[i].outcome);
    }
    EXPECT_GT(overflows, 5) << "some texts should be too large";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(shown8k[i], shown14k[i]) << hex(numbers[i]);
}

}  // namespace
