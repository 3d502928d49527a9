/*
 * Checks the text for a display error: a known code gives its short name, another gives "Fatal
 * error", and the full text is the failed step, a line break and that name.
 */
#include "app/display_error.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayErrorTest, NamesTheStepAndTheCode) {
    struct Case {
        std::uint32_t code;
        const char* name;
    };
    // 0x88760105 is one above the known 0x88760104, so a neighbouring code must not match.
    const Case cases[] = {
        {0x80004001, "UNSUPPORTED"},    {0x8007000E, "OUTOFMEMORY"}, {0x887601C2, "SURFACELOST"},
        {0x88760233, "NODIRECTDRAWHW"}, {0x8876024F, "NOMIPMAPHW"},  {0x88760104, "NOOVERLAYHW"},
        {0x00000000, "Fatal error"},    {0x88760105, "Fatal error"}, {0xFFFFFFFF, "Fatal error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(display_error_name(c.code), c.name) << std::hex << c.code;
        EXPECT_EQ(display_error_text(c.code, "SetClipper"),
                  std::string("SetClipper") + '\n' + c.name);
    }
}

}  // namespace
