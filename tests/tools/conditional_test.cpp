// IF / ELSE / ENDIF: every combination of two nested conditions, nesting inside a
// skipped branch, and lines that are never looked at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/asm_test_support.h"

namespace {

// Each branch writes its own marker byte.
constexpr const char* kNested =
    " IF OUTER\n"
    " FCB 1\n"
    " IF INNER\n"
    " FCB 2\n"
    " ELSE\n"
    " FCB 3\n"
    " ENDIF\n"
    " ELSE\n"
    " FCB 4\n"
    " IF INNER\n"
    " FCB 5\n"
    " ELSE\n"
    " FCB 6\n"
    " ENDIF\n"
    " ENDIF\n"
    " FCB 7\n";

struct NestingCase {
    int outer;
    int inner;
    std::vector<int> bytes;
};

TEST(Conditionals, NestedBranchesPickTheRightMarkers) {
    const NestingCase cases[] = {
        {1, 1, {1, 2, 7}}, {1, 0, {1, 3, 7}},  {0, 1, {4, 5, 7}},
        {0, 0, {4, 6, 7}}, {-1, 2, {1, 2, 7}},  // any value other than 0 is true
    };
    for (const NestingCase& c : cases) {
        std::string source = "OUTER EQU " + std::to_string(c.outer) + "\nINNER EQU " +
                             std::to_string(c.inner) + "\n" + kNested;
        Assembly assembly = assemble_text(source);
        ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
        EXPECT_EQ(assembled_bytes(assembly), c.bytes) << c.outer << "," << c.inner;
    }
}

TEST(Conditionals, SkippedLinesAreNotAssembled) {
    Assembly assembly = assemble_text(
        " IF 0\n"
        "LABEL GARBAGE ###\n"
        " LDAA #$12345\n"
        " IF UNDEFINED_HERE\n"  // inside a skipped branch: not evaluated
        " ELSE\n"
        " FCB 9\n"
        " ENDIF\n"
        " INCLUDE \"absent.inc\"\n"
        " ENDIF\n"
        " FCB 1\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{1}));
    EXPECT_EQ(assembly.symbols.find("LABEL"), nullptr);
}

TEST(Conditionals, ConditionsUseComparisonsAndLogic) {
    Assembly assembly = assemble_text(
        "RAM EQU $8000\n"
        " IF RAM >= $4000 && RAM != $C000\n"
        " FCB 1\n"
        " ENDIF\n"
        " if RAM < $4000 || 0\n"
        " FCB 2\n"
        " else\n"
        " FCB 3\n"
        " endif\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{1, 3}));
}

TEST(Conditionals, LabelsInsideBranchesFollowTheBranchTaken) {
    Assembly assembly = assemble_text(
        " IF 0\n"
        "ENTRY FCB 1\n"
        " ELSE\n"
        " FCB 2\n"
        "ENTRY FCB 3\n"  // no duplicate: the first one was skipped
        " ENDIF\n");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(symbol_value(assembly, "ENTRY"), 1);
}

}  // namespace
