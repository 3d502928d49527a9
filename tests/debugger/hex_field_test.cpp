// Reading the debugger's boxes as hexadecimal numbers.
#include "debugger/hex_field.h"

#include <gtest/gtest.h>

namespace {

struct FieldCase {
    const char* text;
    int chars;
    int value;
};

const FieldCase kFields[] = {
    {"c000", 4, 0xC000},  {"C0DE", 4, 0xC0DE},
    {"12345", 4, 0x1234},  // only the first four characters count
    {"1ff", 2, 0x1F},     {"zz", 4, 0},
    {"", 4, 0},           {"12g4", 4, 0x12},  // digits up to the first other character
    {"  7f", 4, 0x7F},    {"\t a", 4, 0xA},
    {"    1", 4, 0},  // the digit lies beyond the four characters read
    {"-1", 4, -1},        {"+a", 4, 0xA},
    {"- 1", 4, 0},        {"0x12", 4, 0x12},
    {"0X1F", 4, 0x1F},    {"0xfff", 4, 0xFF},
    {"0x", 4, 0},         {"0xg", 4, 0},  // no digit after "0x": the "0" is the number
    {"0x1", 2, 0},        {"-0x1", 4, -1},
};

TEST(HexField, ReadsLeadingHexadecimalDigits) {
    for (const FieldCase& c : kFields) {
        EXPECT_EQ(read_hex_field(c.text, c.chars), c.value)
            << '"' << c.text << "\" over " << c.chars;
    }
}

TEST(HexField, LongTextDoesNotOverflow) {
    int value = read_hex_field("fffffffffffffffffff", 19);
    EXPECT_GT(value, 0);
}

}  // namespace
