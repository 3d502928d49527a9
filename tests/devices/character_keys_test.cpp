// Typing by character: the built-in key map read backwards, for codes and for the
// characters the screen shows for them.
#include <gtest/gtest.h>

#include <string>

#include "devices/character_keys.h"
#include "devices/key_table.h"
#include "devices/screen_reader.h"

namespace {

// Modifier bits that combine into a modifier_index: 0 is the key alone, 1 Shift, 2 right Ctrl, and
// kShift | kRightCtrl makes 3 for both held together.
constexpr int kShift = 1;
constexpr int kRightCtrl = 2;
// Windows virtual-key codes. The signs expected from them follow the machine's layout, so kVkOem2
// gives ':' alone and '/' with Shift.
constexpr int kVkOemPlus = 0xBB;
constexpr int kVkOemComma = 0xBC;
constexpr int kVkOemPeriod = 0xBE;
constexpr int kVkOem2 = 0xBF;
constexpr int kVkOem5 = 0xDC;
constexpr int kVkOem102 = 0xE2;

TEST(CharacterKeysTest, EachSignOfTheMachineHasItsKey) {
    struct Case {
        char32_t character;
        int key;
        int modifier_index;
    };
    const Case cases[] = {
        {U'1', '1', 0},
        {U'!', '1', kShift},
        {U'"', '2', kShift},
        {U'#', '3', kShift},
        {U'\'', '7', kShift},
        {U'(', '8', kShift},
        {U')', '9', kShift},
        {U' ', 0x20, 0},  // the space bar rather than Shift 0
        {U'=', kVkOemPlus, 0},
        {U'+', kVkOemPlus, kShift},
        {U',', kVkOemComma, 0},
        {U'?', kVkOemComma, kShift},
        {U';', kVkOemPeriod, 0},
        {U'.', kVkOemPeriod, kShift},
        {U':', kVkOem2, 0},
        {U'/', kVkOem2, kShift},
        {U'*', kVkOem5, 0},
        {U'-', kVkOem5, kShift},
        {U'<', kVkOem102, 0},
        {U'>', kVkOem102, kShift},
        {U'[', 'K', kShift},
        {U'\\', 'L', kShift},
        {U']', 'M', kShift},
        {U'^', 'N', kShift},
        {U'_', 'O', kShift},
        {U'@', 'P', kShift},
        {U'A', 'A', 0},
        {U'q', 'Q', 0},  // letters type the capital, as the machine's letter keys do
        {U'π', 'K', kShift | kRightCtrl},
        {U'▮', 0x20, kShift | kRightCtrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        KeyStroke stroke;
        // ASSERT ends the test at the first character without a key, so a stroke that was not
        // filled in is never compared.
        ASSERT_TRUE(key_stroke_for_character(c.character, stroke));
        EXPECT_EQ(stroke.key, c.key);
        EXPECT_EQ(stroke.modifier_index, c.modifier_index);
    }
}

TEST(CharacterKeysTest, CharactersNoKeyGivesAreRefused) {
    const char32_t refused[] = {U'{', U'}',  U'|',  U'`',    U'~',  U'é',
                                U'€', U'\r', U'\t', U'\x1B', U'\0', U'\uFFFD'};
    for (char32_t c : refused) {
        // The sevens stand in for a caller's earlier stroke: a refusal must leave the key as it
        // was.
        KeyStroke stroke{7, 7};
        EXPECT_FALSE(key_stroke_for_character(c, stroke)) << static_cast<unsigned>(c);
        EXPECT_EQ(stroke.key, 7);
    }
}

TEST(CharacterKeysTest, EveryStrokeTypesBackItsCode) {
    build_key_table();
    int found = 0;
    for (int code = 0; code < 256; ++code) {
        KeyStroke stroke;
        // Many codes have no key, which is no failure here; only a stroke that is given must lead
        // back to its code.
        if (!key_stroke_for_code(code, stroke)) continue;
        ++found;
        EXPECT_EQ(key_code(stroke.key, stroke.modifier_index), code) << code;
    }
    // Every printable sign, digit and capital of the machine, 0x20..0x5F, has one.
    for (int code = 0x20; code <= 0x5F; ++code) {
        KeyStroke stroke;
        EXPECT_TRUE(key_stroke_for_code(code, stroke)) << code;
        std::string text(character_text(code));
        // The step through unsigned char keeps a byte above 0x7F from turning negative and then
        // into a huge char32_t.
        char32_t character = static_cast<unsigned char>(text[0]);
        // The second way round goes by the shown character: 0x21 shows '!', which is Shift with
        // '1', and that stroke must give 0x21 again.
        ASSERT_TRUE(key_stroke_for_character(character, stroke)) << code;
        EXPECT_EQ(key_code(stroke.key, stroke.modifier_index), code) << code;
    }
    // The 64 codes of 0x20..0x5F cannot reach this alone; at least 33 control or graphic codes
    // must have strokes too.
    EXPECT_GT(found, 96);
    KeyStroke stroke;
    EXPECT_FALSE(key_stroke_for_code(0, stroke));
    // 0x7E lies inside the code range but no key gives it, while -1 and 256 are the first values
    // outside.
    EXPECT_FALSE(key_stroke_for_code(0x7E, stroke));
    EXPECT_FALSE(key_stroke_for_code(-1, stroke));
    EXPECT_FALSE(key_stroke_for_code(256, stroke));
}

}  // namespace
