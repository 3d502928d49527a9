// Expression evaluation: numbers in every notation, C priorities, 32-bit wrapping,
// symbols (local ones through their scope), and the errors of malformed text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/asm6803/expression.h"

namespace {

struct ExprCase {
    const char* text;
    std::int32_t value;
};

class ExpressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        define("COUNT", 10);
        define("BASE", 0xC000);
        define("ROUTINE", 0xC100);
        define("ROUTINE.loop", 0xC105);
        define("other.loop", 0x9999);
    }

    void define(const std::string& name, std::int32_t value) {
        Symbol* symbol = symbols.insert(name).first;
        symbol->value = value;
        symbol->known = true;
    }

    ExprResult evaluate(const std::string& text, bool final_pass = true) {
        EvalContext context{&symbols, "ROUTINE", 0x1234, final_pass};
        std::size_t pos = 0;
        ExprResult result = evaluate_expression(text, pos, context);
        end = pos;
        return result;
    }

    SymbolTable symbols;
    std::size_t end = 0;
};

// Expected values are the same expressions evaluated by C++, whose priorities the
// assembler follows.
const ExprCase kValues[] = {
    {"65", 65},
    {"$41", 0x41},
    {"$ff", 0xFF},
    {"%01000001", 0x41},
    {"'A", 'A'},
    {"'A'", 'A'},
    {"' '", ' '},
    {"';'", ';'},
    {"'A'+1", 'A' + 1},
    {"*", 0x1234},
    {"*+2", 0x1234 + 2},
    {"2**", 2 * 0x1234},
    {"COUNT", 10},
    {".loop", 0xC105},
    {"other.loop", 0x9999},
    {"2+3*4", 2 + 3 * 4},
    {"(2+3)*4", (2 + 3) * 4},
    {"20-6-4", 20 - 6 - 4},
    {"100/7/2", 100 / 7 / 2},
    {"-7/2", -7 / 2},
    {"1<<4+1", 1 << (4 + 1)},
    {"$F0>>4", 0xF0 >> 4},
    {"-16>>2", -16 >> 2},
    {"$F0|$0F&$3C", 0xF0 | (0x0F & 0x3C)},
    {"$FF^$0F|$100", (0xFF ^ 0x0F) | 0x100},
    {"6&3^1", (6 & 3) ^ 1},
    {"~0", ~0},
    {"-$8000", -0x8000},
    {"--5", 5},
    {"-COUNT*2", -10 * 2},
    {"!0", 1},
    {"!COUNT", 0},
    {"BASE+$100==ROUTINE", 1},
    {"BASE!=ROUTINE", 1},
    {"3<4", 1},
    {"4<4", 0},
    {"4<=4", 1},
    {"5>4", 1},
    {"4>=5", 0},
    {"-1<0", 1},
    {"1+1==2&&3>2", 1},
    {"0||COUNT==10", 1},
    {"0&&1||0", 0},
    {"1==1==1", 1},
    // Each pair of neighbouring priorities, grouped as C groups them.
    {"1&2==2", 1 & (2 == 2)},
    {"3|4==4", 3 | (4 == 4)},
    {"1^1==1", 1 ^ (1 == 1)},
    {"2<3==1", (2 < 3) == 1},
    {"1<<2<5", (1 << 2) < 5},
    {"1+1<<2", (1 + 1) << 2},
    {"2|1&&0", (2 | 1) && 0},
    {"1||0&&0", 1 || (0 && 0)},
    {"-2*-3", (-2) * (-3)},
    {"~1&3", (~1) & 3},
    {"BASE >> 8 & $FF", (0xC000 >> 8) & 0xFF},
    {"  COUNT  +  1", 11},
    {"$7FFFFFFF+1", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"4294967295", -1},
    {"$10000*$10000", 0},
    {"-$80000000/-1", INT32_MIN},
};

TEST_F(ExpressionTest, EvaluatesEveryNotationWithCPriorities) {
    for (const ExprCase& c : kValues) {
        ExprResult result = evaluate(c.text);
        EXPECT_TRUE(result.error.empty()) << c.text << ": " << result.error;
        EXPECT_TRUE(result.value.known) << c.text;
        EXPECT_EQ(result.value.number, c.value) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    const char* fragment;
};

const ErrorCase kErrors[] = {
    {"", "missing"},
    {"1+", "missing"},
    {"(1+2", "')' is missing"},
    {"$", "not a hexadecimal number"},
    {"$4G", "not a hexadecimal number"},
    {"%102", "not a binary number"},
    {"12AB", "not a decimal number"},
    {"0x41", "not a decimal number"},
    {"4294967296", "32 bits"},
    {"'", "unterminated"},
    {"#5", "unexpected '#'"},
    {"COUNT = 10", "'=' is not an operator"},
    {"MISSING+1", "undefined symbol 'MISSING'"},
    {".nowhere", "undefined symbol '.nowhere' (local to ROUTINE)"},
    {"5/0", "division by zero"},
    {"5/(COUNT-10)", "division by zero"},
    {"1<<32", "shift count"},
    {"1>>-1", "shift count"},
};

TEST_F(ExpressionTest, ReportsMalformedTextAndBadValues) {
    for (const ErrorCase& c : kErrors) {
        ExprResult result = evaluate(c.text);
        EXPECT_NE(result.error.find(c.fragment), std::string::npos)
            << "'" << c.text << "' gave '" << result.error << "'";
        EXPECT_FALSE(result.value.known) << c.text;
    }
}

TEST_F(ExpressionTest, FirstPassLeavesLaterSymbolsUnknownWithoutError) {
    ExprResult result = evaluate("LATER+COUNT", false);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.value.known);
    EXPECT_EQ(result.first_unknown, "LATER");

    // Known operands still give known results next to an unknown one elsewhere.
    EXPECT_TRUE(evaluate("COUNT*2", false).value.known);
    // A division by an unknown value is no error yet.
    EXPECT_TRUE(evaluate("COUNT/LATER", false).error.empty());
}

TEST_F(ExpressionTest, StopsBeforeTextThatCannotContinueIt) {
    struct StopCase {
        const char* text;
        std::size_t end;
    };
    const StopCase cases[] = {
        {"COUNT,X", 5},      // the index register follows
        {"1+2 comment", 3},  // a comment after white space
        {"1 + 2  ; note", 5}, {"'A',0", 3}, {"(1) rest", 3},
    };
    for (const StopCase& c : cases) {
        ExprResult result = evaluate(c.text);
        EXPECT_TRUE(result.error.empty()) << c.text << ": " << result.error;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

}  // namespace
