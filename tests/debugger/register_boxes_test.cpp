// The register boxes: their texts, the flag digits, and the texts read back.
#include "debugger/register_boxes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Supplies the registers that the tests turn into box texts with register_texts and read back with
// store_register_texts. The values have leading zeros, a full byte and both top bits of cc set, so
// a lost digit or a dropped bit shows. The flag digits are tested apart, as they are made from cc
// alone.
Cpu6803 sample_cpu() {
    Cpu6803 cpu;
    cpu.a = 0x0A;
    cpu.b = 0xFF;
    cpu.x = 0x00C0;
    cpu.sp = 0x7F00;
    cpu.pc = 0xC123;
    cpu.cc = 0xD4;
    return cpu;
}

TEST(RegisterBoxes, TextsAreLowerCaseWithFixedWidths) {
    RegisterTexts texts = register_texts(sample_cpu());
    EXPECT_EQ(texts.pc, "c123");
    EXPECT_EQ(texts.a, "0a");
    EXPECT_EQ(texts.b, "ff");
    EXPECT_EQ(texts.x, "00c0");
    EXPECT_EQ(texts.sp, "7f00");
    EXPECT_EQ(texts.cc, "d4");
}

TEST(RegisterBoxes, FlagDigitsFollowTheLabelOrder) {
    struct Case {
        int cc;
        const char* digits;
    };
    // The digits are bits 5 to 0 of cc, highest first, each after a space. 0xD4 is 1101 0100 and
    // its low six bits give 0 1 0 1 0 0. The top two bits are not shown, so 0xC0 reads as zeros.
    const Case cases[] = {
        {0xD4, " 0 1 0 1 0 0"}, {0x00, " 0 0 0 0 0 0"}, {0xC0, " 0 0 0 0 0 0"},
        {0x3F, " 1 1 1 1 1 1"}, {0x20, " 1 0 0 0 0 0"}, {0x10, " 0 1 0 0 0 0"},
        {0x08, " 0 0 1 0 0 0"}, {0x02, " 0 0 0 0 1 0"}, {0x01, " 0 0 0 0 0 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(flag_digits(c.cc), c.digits) << std::hex << c.cc;
}

TEST(RegisterBoxes, ShownTextsStoreBackUnchanged) {
    Cpu6803 cpu = sample_cpu();
    Cpu6803 stored;
    store_register_texts(register_texts(cpu), stored);
    EXPECT_EQ(stored.pc, cpu.pc);
    EXPECT_EQ(stored.a, cpu.a);
    EXPECT_EQ(stored.b, cpu.b);
    EXPECT_EQ(stored.x, cpu.x);
    EXPECT_EQ(stored.sp, cpu.sp);
    EXPECT_EQ(stored.cc, cpu.cc);
}

// One box edited; the other registers keep their values.
TEST(RegisterBoxes, EditedBoxGoesIntoItsRegisterOnly) {
    struct Edit {
        const char* name;
        // A pointer to member lets a table row choose the box to edit.
        std::string RegisterTexts::*box;
        const char* text;
        int expected;
    };
    // Negative numbers are cut to the register's width: -1 becomes 0xFFFF in x but 0xFF in a.
    const Edit edits[] = {
        {"pc", &RegisterTexts::pc, "12345", 0x1234},
        {"pc", &RegisterTexts::pc, "zz", 0},
        {"pc", &RegisterTexts::pc, "C000", 0xC000},
        {"x", &RegisterTexts::x, "-1", 0xFFFF},
        {"sp", &RegisterTexts::sp, " 7f", 0x7F},
        {"a", &RegisterTexts::a, "1ff", 0x1F},
        {"a", &RegisterTexts::a, "-1", 0xFF},
        {"b", &RegisterTexts::b, "0x12", 0},  // two characters read: "0x"
        {"cc", &RegisterTexts::cc, "d4", 0xD4},
    };
    for (const Edit& edit : edits) {
        Cpu6803 before = sample_cpu();
        RegisterTexts texts = register_texts(before);
        texts.*edit.box = edit.text;
        Cpu6803 cpu = before;
        // All six texts are stored, so the unedited registers keep their values because their own
        // texts read back the same.
        store_register_texts(texts, cpu);
        std::string name = edit.name;
        EXPECT_EQ(cpu.pc, name == "pc" ? edit.expected : before.pc) << name << ' ' << edit.text;
        EXPECT_EQ(cpu.x, name == "x" ? edit.expected : before.x) << name << ' ' << edit.text;
        EXPECT_EQ(cpu.sp, name == "sp" ? edit.expected : before.sp) << name << ' ' << edit.text;
        EXPECT_EQ(cpu.a, name == "a" ? edit.expected : before.a) << name << ' ' << edit.text;
        EXPECT_EQ(cpu.b, name == "b" ? edit.expected : before.b) << name << ' ' << edit.text;
        EXPECT_EQ(cpu.cc, name == "cc" ? edit.expected : before.cc) << name << ' ' << edit.text;
    }
}

}  // namespace
