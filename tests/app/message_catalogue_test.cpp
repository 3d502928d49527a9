/*
 * Checks the numbered French and English messages: which slots hold a real text, that the bytes
 * are valid UTF-8, and what a lookup returns inside and outside the catalogue. message_text takes
 * a language or, without one, follows the global settings.language, which the fixture resets
 * before each test. The slot lists mirror the use of the numbers, so a message that gains or loses
 * its text has to change lists. fill_message puts the version into a text.
 */
#include "app/message_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>

#include "app/settings.h"
#include "board/machine_config.h"

namespace {

// True when text is well-formed UTF-8 (the French texts must not carry code page
// bytes, which Qt would show as replacement characters).
bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes announced by the lead byte: 0xC3 >> 5 is 6, so one
        // follows. A continuation byte standing first, 0x80 to 0xBF, matches no pattern and gives
        // -1.
        int follow = c < 0x80           ? 0
                     : (c >> 5) == 0x6  ? 1
                     : (c >> 4) == 0xE  ? 2
                     : (c >> 3) == 0x1E ? 3
                                        : -1;
        // 0xC0 and 0xC1 look like two-byte leads but could only encode ASCII in a longer form,
        // which UTF-8 forbids.
        if (follow < 0 || (c >= 0x80 && c < 0xC2)) return false;
        for (int k = 1; k <= follow; ++k) {
            // The length is tested first, so a character cut off at the end is rejected without
            // reading past it. A code page 0xE9 before "m" fails here: it announces two bytes, and
            // 0x6D & 0xC0 is 0x40.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

// Slots that nothing shows and that hold "?" in both languages.
constexpr int kQuestionMarkSlots[] = {34, 38, 113, 117, 118, 119, 126, 130, 131};

// Slots the program shows: each has a real text in both languages.
constexpr int kShownSlots[] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,
    18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  35,  40,  41,  42,  43,  44,
    45,  46,  47,  48,  49,  53,  56,  57,  58,  59,  61,  63,  66,  70,  71,  72,  73,  76,
    77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  88,  89,  90,  91,  92,  93,  94,  95,
    96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 120, 121, 122, 123, 124,
    125, 127, 128, 129, 132, 133, 134, 140, 142, 143, 145, 150, 151, 152, 153, 155, 156, 157,
    158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 173, 174};

// The debugger window's runs, pages and tools.
constexpr int kDebuggerSlots[] = {60,  62,  64,  65,  67,  68,  69,  74,  75,  135,
                                  136, 137, 138, 139, 141, 144, 146, 147, 148, 149,
                                  154, 170, 171, 172, 175, 176, 177, 178, 179};

// The tests leave settings.language at values such as 1 or 7, so each one starts from fresh
// settings.
class MessageCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override { settings = Settings{}; }
};

TEST_F(MessageCatalogueTest, SlotsThatNothingShowsHoldAQuestionMark) {
    for (int n : kQuestionMarkSlots) {
        EXPECT_STREQ(message_text(n, 0), "?") << n;
        EXPECT_STREQ(message_text(n, 1), "?") << n;
    }
}

TEST_F(MessageCatalogueTest, EveryShownSlotHasATextInBothLanguages) {
    for (int n : kShownSlots) {
        EXPECT_STRNE(message_text(n, 0), "?") << n;
        EXPECT_STRNE(message_text(n, 1), "?") << n;
    }
    for (int n : kDebuggerSlots) {
        EXPECT_STRNE(message_text(n, 0), "?") << n;
        EXPECT_STRNE(message_text(n, 1), "?") << n;
    }
}

TEST_F(MessageCatalogueTest, EveryTextIsUtf8) {
    // Goes through the whole catalogue, not just the slots listed above.
    for (const char* text : MessageCatalogue) EXPECT_TRUE(is_utf8(text)) << text;
}

TEST_F(MessageCatalogueTest, FollowsTheCurrentLanguage) {
    struct Case {
        int n;
        const char* french;
        const char* english;
    };
    // Some literals are split because a hex escape swallows every hex digit after it: in "\xA7"
    // "ais" the a would otherwise join the escape. Before "tres" no split is needed, as t is not a
    // hex digit.
    const Case cases[] = {
        {0, " ZELMORAND %s - Emulateur des Proteus III", " ZELMORAND %s - Proteus III emulator"},
        {82,
         "Fran\xC3\xA7"
         "ais",
         "French"},
        {61, "Param\xC3\xA8tres", "Settings"},
        {58,
         "D\xC3\xA9marrage \xC3\xA0 froid      Arr\xC3\xAAt D\xC3\xA9"
         "fil",
         "Hard reset                  Scroll Lock"},
        {96, "Largeur", " Width"},
    };
    for (const Case& c : cases) {
        settings.language = 0;
        EXPECT_STREQ(message_text(c.n), c.french);
        settings.language = 1;
        EXPECT_STREQ(message_text(c.n), c.english);
    }
}

TEST_F(MessageCatalogueTest, NumbersAndLanguagesOutsideTheCatalogueGiveAQuestionMark) {
    EXPECT_STREQ(message_text(-1, 0), "?");
    // kMessageCount is the first number past the end.
    EXPECT_STREQ(message_text(kMessageCount, 1), "?");
    EXPECT_STREQ(message_text(3, 2), "?");
    // An unknown language gives a question mark here, unlike the general help, which falls back to
    // French.
    settings.language = 7;
    EXPECT_STREQ(message_text(3), "?");
}

TEST_F(MessageCatalogueTest, TitleAndVersionLineTakeTheVersionText) {
    for (int language : {0, 1}) {
        for (int n : {0, 2}) {
            std::string filled = fill_message(message_text(n, language), "2015.04.06");
            EXPECT_NE(filled.find("2015.04.06"), std::string::npos) << n;
            // No percent sign may remain, so these texts can hold just the one placeholder.
            EXPECT_EQ(filled.find('%'), std::string::npos) << n;
        }
    }
    EXPECT_EQ(fill_message(" ZELMORAND %s - x", "1.2"), " ZELMORAND 1.2 - x");
    EXPECT_EQ(fill_message("no value", "1.2"), "no value");
    // Only the first %s is replaced, and a text without one comes back unchanged.
    EXPECT_EQ(fill_message("%s and %s", "a"), "a and %s");
}

// Counts newlines, one fewer than the lines: a translation must keep one in the credit and two in
// the licence.
TEST_F(MessageCatalogueTest, CreditAndLicenceKeepTheirLineStructure) {
    for (int language : {0, 1}) {
        std::string credit = message_text(4, language);
        std::string licence = message_text(6, language);
        EXPECT_EQ(std::count(credit.begin(), credit.end(), '\n'), 1) << "two lines";
        EXPECT_EQ(std::count(licence.begin(), licence.end(), '\n'), 2) << "three paragraphs";
    }
}

}  // namespace
