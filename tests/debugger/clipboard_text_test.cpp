// The text copied from a debugger list.
#include "debugger/clipboard_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ClipboardText, LinesEndWithCrLfAndTabsBecomeBlanks) {
    EXPECT_EQ(clipboard_text({"8000\t00\t11\t  ..", "1000 01        NOP            "}),
              "8000 00 11   ..\r\n1000 01        NOP            \r\n");
    EXPECT_EQ(clipboard_text({}), "");
}

TEST(ClipboardText, FirstLineBeyondTheLimitEndsTheCopy) {
    const std::size_t limit = kClipboardTextLimit;
    struct Case {
        const char* name;
        std::vector<std::size_t> lengths;
        std::size_t taken;  // lines copied
    };
    const Case cases[] = {
        {"one line at the limit", {limit}, 1},
        {"one line past it", {limit + 1}, 0},
        // After 99,993 characters and CR LF the text holds 99,995: an empty line still
        // fits, a one-character line does not, and nothing after it is taken.
        {"the text at the limit", {limit - 2, 0, 1, 0}, 2},
        {"a later short line", {10, limit, 5}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        std::string expected;
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            lines.emplace_back(c.lengths[i], static_cast<char>('a' + i));
            if (i < c.taken) expected += lines.back() + "\r\n";
        }
        EXPECT_EQ(clipboard_text(lines), expected) << c.name;
    }
}

TEST(ClipboardText, ManyDumpLinesStayWithinTheBlock) {
    std::string line =
        "4000\t48\t45\t4c\t4c\t4f\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00\t00\t  HELLO...........";
    ASSERT_EQ(line.size(), 71u);
    std::vector<std::string> lines(3000, line);
    std::string text = clipboard_text(lines);
    // With its end and the terminating zero, the text fits 99,999 bytes ...
    EXPECT_LE(text.size() + 1, 99999u);
    // ... and stops only because one more line would pass the limit.
    EXPECT_GT(text.size() + line.size(), kClipboardTextLimit);
    EXPECT_EQ(text.size() % (line.size() + 2), 0u);
}

}  // namespace
