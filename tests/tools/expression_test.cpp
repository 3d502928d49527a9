// Expression evaluation: numbers in every notation, C priorities, 32-bit signed results
// (an overflow is an error), symbols (local ones through their scope), the errors of
// malformed text and the bound on nesting.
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
    {"$FFFFFFFF", -1},
    {"4294967295", -1},
    // The ends of the 32-bit range, reached without overflowing.
    {"$7FFFFFFE+1", INT32_MAX},
    {"-$7FFFFFFF-1", INT32_MIN},
    {"$FFFFFFFF+1", 0},
    {"$7FFF*$10000+$FFFF", INT32_MAX},
    {"-$10000*$8000", INT32_MIN},
    {"$40000000*-2", INT32_MIN},
    {"1<<30", 1 << 30},
    {"-1<<31", INT32_MIN},
    {"$80000000/1", INT32_MIN},
    {"$80000000>>31", -1},
    {"~$80000000", INT32_MAX},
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

// Every operation whose exact result leaves -2147483648..2147483647 is an error that
// shows the operation, at any depth of the expression.
TEST_F(ExpressionTest, AResultBeyond32BitsIsAnErrorNeverAWrap) {
    const ErrorCase cases[] = {
        {"65536*65536+5", "65536 * 65536 does not fit in 32 bits"},
        {"$7FFFFFFF+1", "2147483647 + 1 does not fit"},
        {"$80000000-1", "-2147483648 - 1 does not fit"},
        {"-$80000000", "-(-2147483648) does not fit"},
        {"$80000000/-1", "-2147483648 / -1 does not fit"},
        {"$10000*$8000", "65536 * 32768 does not fit"},
        {"1<<31", "1 << 31 does not fit"},
        {"$FFFF<<16", "65535 << 16 does not fit"},
        {"-3<<30", "-3 << 30 does not fit"},
        {"(COUNT*$10000000)&0", "10 * 268435456 does not fit"},
        {"1+(2*(3+$7FFFFFFF))", "3 + 2147483647 does not fit"},
    };
    for (const ErrorCase& c : cases) {
        ExprResult result = evaluate(c.text);
        EXPECT_NE(result.error.find("arithmetic overflow: "), std::string::npos) << c.text;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos)
            << "'" << c.text << "' gave '" << result.error << "'";
        EXPECT_FALSE(result.value.known) << c.text;
    }
    // A first pass holds placeholders for later symbols: no overflow is claimed then.
    EXPECT_TRUE(evaluate("LATER*$10000*$10000", false).error.empty());
}

// Parentheses and unary operators nest up to the bound, and past it give an error, not a
// recursion deep enough to overflow the stack.
TEST_F(ExpressionTest, NestingPastTheBoundIsAnError) {
    auto nested = [](int depth) { return std::string(depth, '(') + "7" + std::string(depth, ')'); };
    const char* kTooDeep = "expression nested too deeply (more than 256 levels";
    struct DepthCase {
        std::string text;
        bool ok;
    };
    const DepthCase cases[] = {
        {nested(kMaxExpressionNesting), true},
        {std::string(kMaxExpressionNesting, '-') + "7", true},  // an even count: 7
        {std::string(kMaxExpressionNesting / 2, '~') + nested(kMaxExpressionNesting / 2), true},
        {nested(kMaxExpressionNesting + 1), false},
        {std::string(kMaxExpressionNesting + 1, '!') + "7", false},
        {"-(" + nested(kMaxExpressionNesting) + ")", false},
        {nested(50000), false},
        {std::string(100000, '-') + "1", false},
        {std::string(100000, '~') + "1", false},
    };
    for (const DepthCase& c : cases) {
        ExprResult result = evaluate(c.text);
        if (c.ok) {
            EXPECT_TRUE(result.error.empty()) << c.text.size() << ": " << result.error;
            EXPECT_EQ(result.value.number, 7) << c.text.size();
        } else {
            EXPECT_NE(result.error.find(kTooDeep), std::string::npos)
                << c.text.size() << ": " << result.error;
            EXPECT_FALSE(result.parsed);
        }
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
