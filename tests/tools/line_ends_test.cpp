// Line ends: files written on any system read line by line the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/asm_test_support.h"

namespace {

TEST(LineEnds, LfCrLfAndCrAloneAllEndALine) {
    const std::vector<std::string> lines = {"FIRST FCB 1", " FCB 2 ; two", " FROB", "LAST FCB 3"};
    struct EndCase {
        const char* name;
        std::vector<std::string> ends;  // after each line in turn
        int frob_line;
    };
    const EndCase cases[] = {
        {"LF", {"\n"}, 3},
        {"CR LF", {"\r\n"}, 3},
        {"CR", {"\r"}, 3},
        {"mixed", {"\r", "\r\n", "\n", "\r"}, 3},
        {"LF CR is two ends", {"\n\r"}, 5},
        {"no end after the last line", {"\r", "\r", "\r", ""}, 3},
    };
    for (const EndCase& c : cases) {
        std::string source;
        // The remainder lets a lone end serve all four lines, while a list of four is taken in
        // turn.
        for (std::size_t i = 0; i < lines.size(); ++i)
            source += lines[i] + c.ends[i % c.ends.size()];
        Assembly assembly = assemble_text(source);
        std::vector<std::string> errors = error_texts(assembly);
        ASSERT_EQ(errors.size(), 1u) << c.name << "\n" << joined_errors(assembly);
        EXPECT_EQ(errors[0],
                  "test.asm:" + std::to_string(c.frob_line) + ": unknown mnemonic 'FROB'")
            << c.name;
        // FROB puts out no byte, so LAST comes right after the two FCB bytes.
        EXPECT_EQ(symbol_value(assembly, "LAST"), 2) << c.name;
        EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{1, 2, 3})) << c.name;
    }
}

}  // namespace
