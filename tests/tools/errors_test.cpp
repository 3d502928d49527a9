// Every kind of error: the snippet, the line it must be reported on and a fragment of
// the message. Each snippet holds exactly one fault, so a second message would be
// noise that hides the first.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/tools/asm_test_support.h"

namespace {

// Here faulty sources are assembled from memory, and the diagnostics, sorted and formatted by
// error_texts, are compared with what is expected. Each ErrorCase row becomes a test of its own
// through ErrorCaseTest, which wants the first message to begin with the right file and line and
// to contain the fragment. The tests after it cover what a row cannot hold: several errors in one
// source, generated input with very deep nesting, and an image window set through the options.
struct ErrorCase {
    const char* name;
    const char* source;
    int line;
    const char* fragment;
};

// Many rows sit just past a limit. A byte takes -128 to 255, so 256 and -129 fail; a word takes
// -32768 to 65535; an indexed offset takes 0 to 255. Branch distances count from the end of the
// two-byte instruction: with RMB 128 the target is 128 bytes ahead, one more than the 127 allowed,
// and the backward case needs -130, below the -128 allowed. For an IF that is never closed, the
// line expected is that of the outermost open IF, not the end of the source.
const ErrorCase kErrorCases[] = {
    {"undefined symbol", " NOP\n LDAA MISSING\n", 2, "undefined symbol 'MISSING'"},
    {"undefined local", "R NOP\n BRA .nowhere\n", 2, "undefined symbol '.nowhere'"},
    {"local of another scope", "A NOP\n.x NOP\nB BRA .x\n", 3, "undefined symbol '.x'"},
    {"undefined in FDB", " FDB 1,GONE\n", 1, "undefined symbol 'GONE'"},
    {"duplicate label", "X NOP\n NOP\nX NOP\n", 3,
     "duplicate symbol 'X' (first defined at test.asm:1)"},
    {"duplicate EQU", "N EQU 1\nN EQU 2\n", 2, "duplicate symbol 'N'"},
    {"duplicate local", "R NOP\n.a NOP\n.a NOP\n", 3, "duplicate symbol '.a'"},
    {"branch too far forward", " BRA T\n RMB 128\nT NOP\n", 1, "branch out of range"},
    {"branch too far back", "T NOP\n RMB 127\n BRA T\n", 3, "branch out of range"},
    {"8-bit immediate", " LDAA #$123\n", 1, "too wide for an 8-bit immediate"},
    {"8-bit immediate negative", " ADDB #-129\n", 1, "too wide for an 8-bit immediate"},
    {"16-bit immediate", " LDX #$10000\n", 1, "too wide for a 16-bit immediate"},
    {"byte", " FCB 1,256\n", 1, "too wide for a byte"},
    {"byte negative", " FCB -129\n", 1, "too wide for a byte"},
    {"word", " FDB $10000\n", 1, "too wide for a word"},
    {"word negative", " FDB -32769\n", 1, "too wide for a word"},
    {"forced direct", " LDAA <$100\n", 1, "too wide for a direct address"},
    {"indexed offset", " LDAA 256,X\n", 1, "too wide for an indexed offset"},
    {"negative indexed offset", " STAA -1,X\n", 1, "too wide for an indexed offset"},
    {"extended address", " JMP $10000\n", 1, "too wide for an extended address"},
    {"unknown mnemonic", " NOP\n LDQ #1\n", 2, "unknown mnemonic 'LDQ'"},
    {"spaced accumulator", " LDA A #1\n", 1, "unknown mnemonic 'LDA'"},
    {"store immediate", " STAA #1\n", 1, "addressing mode not available for STAA (immediate)"},
    {"jump direct", " JMP <$10\n", 1, "addressing mode not available for JMP (direct)"},
    {"branch immediate", " BRA #2\n", 1, "addressing mode not available for BRA (immediate)"},
    {"branch extended", " BNE >$1000\n", 1, "addressing mode not available for BNE (extended)"},
    {"forced then indexed", " LDAA <5,X\n", 1, "',X' cannot follow"},
    {"other index register", " LDAA 0,Y\n", 1, "only X can follow ','"},
    {"missing operand", " LDAA\n", 1, "missing operand for LDAA"},
    {"missing operand before comment", " JSR ; nowhere\n", 1, "missing operand for JSR"},
    {"dangling operator", " LDAA #1+\n", 1, "bad expression"},
    {"open parenthesis", " LDAB #(1\n", 1, "')' is missing"},
    {"bad hex", " LDAA #$G1\n", 1, "not a hexadecimal number"},
    {"empty list item", " FCB 1,,2\n", 1, "bad expression"},
    {"division by zero", " FCB 4/0\n", 1, "division by zero"},
    {"text glued to operand", " LDAA #1)\n", 1, "unexpected ')' after the operand"},
    {"single equals in IF", " IF 1 = 1\n ENDIF\n", 1, "'=' is not an operator"},
    {"unterminated FCC", " FCC \"abc\n", 1, "unterminated string"},
    {"unterminated FCC delimiter", " FCC /abc\n", 1, "unterminated string"},
    {"unterminated FCB string", " FCB 1,\"abc\n", 1, "unterminated string"},
    {"unterminated ASSERT message", " ASSERT 0, \"oops\n", 1, "unterminated string"},
    {"unterminated character", " LDAA #'\n", 1, "unterminated character constant"},
    {"missing include", " NOP\n INCLUDE \"absent.inc\"\n", 2,
     "include file not found: 'absent.inc'"},
    {"include without quotes", " INCLUDE absent.inc\n", 1, "double quotes"},
    {"IF without ENDIF", " NOP\n IF 1\n NOP\n", 2, "IF without ENDIF"},
    {"skipped IF without ENDIF", " IF 0\n IF 1\n ENDIF\n", 1, "IF without ENDIF"},
    {"ELSE without IF", " NOP\n ELSE\n", 2, "ELSE without IF"},
    {"ENDIF without IF", " ENDIF\n", 1, "ENDIF without IF"},
    {"second ELSE", " IF 1\n ELSE\n ELSE\n ENDIF\n", 3, "second ELSE for the IF of line 1"},
    {"IF on undefined symbol", " IF NOPE\n ENDIF\n", 1, "undefined symbol 'NOPE'"},
    {"IF on later symbol", " IF LATER\n ENDIF\nLATER EQU 1\n", 1,
     "IF needs a value known at this point"},
    {"ORG on later symbol", " ORG START\nSTART EQU $100\n", 1,
     "ORG needs a value known at this point"},
    {"RMB on later symbol", " RMB SIZE\nSIZE EQU 4\n", 1, "RMB needs a value known at this point"},
    {"ORG out of range", " ORG $10000\n", 1, "outside $0000-$FFFF"},
    {"negative RMB", " RMB -1\n", 1, "RMB count -1"},
    {"failed ASSERT message", "KEY EQU $C9CE\n ASSERT KEY == $C9CD, \"KEY moved\"\n", 2,
     "assertion failed: KEY moved"},
    {"failed ASSERT expression", " ORG $10\nHERE NOP\n ASSERT HERE == $11\n", 3,
     "assertion failed: HERE == $11"},
    {"ASSERT on undefined symbol", " ASSERT NOTHING\n", 1, "undefined symbol 'NOTHING'"},
    {"overlapping code", " ORG $100\n FCB 1,2\n ORG $101\n FCB 3\n", 4,
     "overlapping code at $0101"},
    {"past the end of memory", " ORG $FFFF\n FDB 1\n", 2, "past the end of memory"},
    {"RMB past the end", " ORG $FFFF\n RMB 2\n", 2, "past the end of memory"},
    {"bad label", "1ABC NOP\n", 1, "bad label '1ABC'"},
    {"EQU without name", " EQU 5\n", 1, "EQU needs a name"},
    {"EQU without value", "N EQU\n", 1, "EQU needs a value"},
    {"label on IF", "L IF 1\n ENDIF\n", 1, "a label cannot stand on an IF line"},
    {"self-referring EQU", "A EQU B\nB EQU A\n FCB A\n", 1, "has no value"},
    {"32-bit overflow", " NOP\n FDB 65536*65536+5\n", 2,
     "arithmetic overflow: 65536 * 65536 does not fit in 32 bits"},
    {"overflow through an EQU", "BIG EQU $40000000\n FDB BIG*2\n", 2,
     "arithmetic overflow: 1073741824 * 2"},
    {"overflow with a later symbol", " FDB LATER*LATER\nLATER EQU $10000\n", 1,
     "arithmetic overflow: 65536 * 65536"},
    {"overflow in ORG", " ORG $7FFFFFFF+1\n", 1, "arithmetic overflow"},
    {"overflow in an operand", " LDX #-$80000000\n", 1, "arithmetic overflow"},
};

class ErrorCaseTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorCaseTest, ReportsOneErrorOnTheRightLine) {
    const ErrorCase& c = GetParam();
    Assembly assembly = assemble_text(c.source);
    std::vector<std::string> errors = error_texts(assembly);
    // The checks below read errors[0], so an empty list has to end the test here.
    ASSERT_FALSE(errors.empty()) << c.name << ": no error";
    std::string prefix = "test.asm:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << c.name << ": " << errors[0];
    EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << c.name << ": " << errors[0];
    // A self-referring pair rightly fails on both of its lines.
    if (std::string(c.name) != "self-referring EQU") {
        EXPECT_EQ(errors.size(), 1u) << c.name << ":\n" << joined_errors(assembly);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorCaseTest, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and needs each to be unique, so "8-bit immediate" becomes
                             // 8_bit_immediate. Two rows whose names differ only in punctuation or
                             // blanks would clash.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(Errors, AssemblyGoesOnAndReportsInSourceOrder) {
    // Line 1 fails only in the second pass (undefined), line 3 in the first (unknown
    // mnemonic), line 5 in the second (range): they must still come out by line.
    Assembly assembly = assemble_text(
        " LDAA NOWHERE\n"
        " NOP\n"
        " FROB\n"
        " NOP\n"
        " LDAA #300\n"
        "OK NOP\n");
    std::vector<std::string> errors = error_texts(assembly);
    // Exactly three errors are needed before the list is indexed, and the count also shows that
    // the valid lines add no message of their own.
    ASSERT_EQ(errors.size(), 3u) << joined_errors(assembly);
    EXPECT_EQ(errors[0].rfind("test.asm:1: ", 0), 0u);
    EXPECT_EQ(errors[1].rfind("test.asm:3: ", 0), 0u);
    EXPECT_EQ(errors[2].rfind("test.asm:5: ", 0), 0u);
    // The faulty lines keep their lengths, so later labels are where they belong.
    // LDAA NOWHERE 3 (extended), NOP 1, FROB 0, NOP 1, LDAA #300 2.
    EXPECT_EQ(symbol_value(assembly, "OK"), 7);
}

// Nesting deep enough to overflow the stack of a recursive parser is an error on the
// line, like any other.
TEST(Errors, NestingPastTheBoundIsAnErrorOnItsLine) {
    struct DeepCase {
        const char* name;
        std::string operand;
    };
    // Parentheses, one unary operator repeated, and a mix of four must all run into the same
    // bound, so that no kind of nesting escapes the count. The operands are built at run time,
    // which is why the struct holds a std::string.
    const DeepCase cases[] = {
        {"50,000 parentheses", std::string(50000, '(') + "1" + std::string(50000, ')')},
        {"100,000 unary minus", std::string(100000, '-') + "1"},
        {"100,000 mixed unary operators",
         [] {
             std::string chain;
             // Four operators 25,000 times over make the 100,000 of the case name.
             for (int i = 0; i < 25000; ++i) chain += "-~!+";
             return chain + "1";
         }()},
    };
    for (const DeepCase& c : cases) {
        std::vector<std::string> errors =
            error_texts(assemble_text(" NOP\n FCB " + c.operand + "\n"));
        // There must be one error in all: the parentheses still open when the bound is hit must
        // not be reported one by one. The deep line is the second, so the line number is checked
        // too.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0],
                  "test.asm:2: expression nested too deeply (more than 256 levels of "
                  "parentheses and unary operators)")
            << c.name;
    }
}

TEST(Errors, ImageOverflowNamesTheWindowAndTheAddress) {
    AssemblerOptions options;
    // The window starts at $C000 and is $10 bytes long, so its last address is $C00F.
    options.window = ImageWindow{0xC000, 0x10};
    struct OverflowCase {
        const char* source;
        int line;
        const char* fragment;
    };
    // In the first case the bytes go to $C00E, $C00F and $C010, and only the third is outside. The
    // second case has its byte just below the window, which is reported as an overflow in the same
    // words.
    const OverflowCase cases[] = {
        {" ORG $C00E\n FCB 1,2,3\n", 2, "image overflows $C000-$C00F: byte assembled at $C010"},
        {" ORG $BFFF\n NOP\n", 2, "image overflows $C000-$C00F: byte assembled at $BFFF"},
    };
    for (const OverflowCase& c : cases) {
        std::vector<std::string> errors = error_texts(assemble_text(c.source, options));
        ASSERT_EQ(errors.size(), 1u) << c.source;
        // The whole message is compared, not a fragment as in the table above, so the window and
        // the address must both be printed exactly.
        EXPECT_EQ(errors[0], "test.asm:" + std::to_string(c.line) + ": " + c.fragment);
    }
    // RMB outside the window writes nothing, so it is no overflow.
    EXPECT_TRUE(assemble_text(" ORG $C00F\n NOP\n RMB 100\n", options).ok());
}

}  // namespace
