// The code page that turns clipboard text into typed bytes and tape bytes into shown
// names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/code_page_1252.h"

namespace {

// The set shows that no two bytes share a character, and the way back must return the same byte,
// so bytes without a sign in the code page need a character too.
TEST(CodePage1252, EveryByteIsItsOwnCharacterAndComesBack) {
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        char16_t c = cp1252_char(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " shares its character";
        EXPECT_EQ(cp1252_byte(c), b) << "byte " << b;
    }
}

struct TextCase {
    const char* name;
    std::u16string text;
    std::string bytes;
};

// GoogleTest finds this function by its name and prints the case's name in place of its raw
// contents.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextToBytes : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToBytes, GivesTheBytesAUserExpects) {
    EXPECT_EQ(utf16_to_cp1252(GetParam().text), GetParam().bytes);
}

// U+1F600 takes two UTF-16 units but must give one '?', not two. The NUL case passes a length of
// 3, since a plain literal would end at the NUL.
const TextCase kTextCases[] = {
    {"ASCII and line ends unchanged", u"10 PRINT \"A\"\r\n\t~", "10 PRINT \"A\"\r\n\t~"},
    {"Latin-1 letters", u"caf\u00e9 \u00c7\u00ff", "caf\xe9 \xc7\xff"},
    {"the code page's own signs", u"\u20ac\u2019\u0153\u2122\u0178", "\x80\x92\x9c\x99\x9f"},
    {"a character without a byte", u"A\u4e2dB\u0100", "A?B?"},
    {"a pair of surrogates is one character", u"<\U0001F600>", "<?>"},
    {"stray halves of a pair", u"\xd800x\xdc00", "?x?"},
    {"a NUL is kept for the loader to end the text", std::u16string(u"A\0B", 3),
     std::string("A\0B", 3)},
    {"empty", u"", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextToBytes, ::testing::ValuesIn(kTextCases));

TEST(CodePage1252, BytesReadAsTheirCharacters) {
    // 0x81 has no sign in the code page and reads as U+0081.
    EXPECT_EQ(cp1252_to_utf16("T\x80\xe9\x9c\x81"), u"T\u20ac\u00e9\u0153\u0081");
    EXPECT_EQ(cp1252_to_utf16(std::string("\0A", 2)), std::u16string(u"\0A", 2));
}

}  // namespace
