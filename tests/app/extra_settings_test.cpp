// The second settings file: what each line gives, values that fall back to their
// defaults one by one, lines of unknown keys kept, and the round trip through the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/extra_settings.h"
#include "core/working_folder.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(ExtraSettingsTest, EachLineSetsItsFieldAndBadValuesKeepTheDefault) {
    struct Case {
        std::string text;
        KeyboardMode keyboard;
        std::vector<std::string> symbols;
    };
    // Blanks around the key and the value are dropped, as is a CR at the end, and the last line
    // needs no line end. A bad value such as azerty gives the default and is not kept as an
    // unknown line. symbols may repeat and keeps the order of its files; an empty one adds none.
    const Case cases[] = {
        {"", KeyboardMode::by_character, {}},
        {"keyboard=position\n", KeyboardMode::by_position, {}},
        {"  keyboard = position  \r\n", KeyboardMode::by_position, {}},
        {"keyboard=character\n", KeyboardMode::by_character, {}},
        {"keyboard=azerty\n", KeyboardMode::by_character, {}},
        {"keyboard=\n", KeyboardMode::by_character, {}},
        {"symbols=a.map\nkeyboard=position\nsymbols=b.map",
         KeyboardMode::by_position,
         {"a.map", "b.map"}},
        {"symbols=\n", KeyboardMode::by_character, {}},
    };
    for (const Case& c : cases) {
        ExtraSettings settings = decode_extra_settings(c.text);
        EXPECT_EQ(settings.keyboard, c.keyboard) << c.text;
        EXPECT_EQ(settings.symbol_files, c.symbols) << c.text;
        EXPECT_TRUE(settings.unknown_lines.empty()) << c.text;
    }
}

TEST(ExtraSettingsTest, UnknownLinesAreKeptAndWrittenBackAfterTheKnownOnes) {
    // The keyboard line is third in this text but comes out first when written; the empty line is
    // dropped, and the line ending in CR LF comes back with a plain LF.
    ExtraSettings settings =
        decode_extra_settings("# mine\nfuture=1\nkeyboard=position\n\nno equals sign\r\n");
    EXPECT_EQ(settings.unknown_lines,
              (std::vector<std::string>{"# mine", "future=1", "no equals sign"}));
    EXPECT_EQ(encode_extra_settings(settings),
              "keyboard=position\n# mine\nfuture=1\nno equals sign\n");
}

TEST(ExtraSettingsTest, TheFileRoundTripsAndAMissingFileGivesTheDefaults) {
    ScratchFolder folder;
    // working_folder and extra_settings are globals, so the test puts both back at its end for the
    // tests that follow.
    working_folder = folder.folder();
    // Moved off the default first, so that the check shows the failed load resetting the value
    // rather than leaving it alone.
    extra_settings.keyboard = KeyboardMode::by_position;
    EXPECT_FALSE(load_extra_settings());
    EXPECT_EQ(extra_settings.keyboard, KeyboardMode::by_character);

    extra_settings.keyboard = KeyboardMode::by_position;
    extra_settings.symbol_files = {"/maps/game.map"};
    extra_settings.unknown_lines = {"later=yes"};
    ASSERT_TRUE(save_extra_settings());
    // Cleared, so that the values found below can only have come from the file.
    extra_settings = ExtraSettings{};
    ASSERT_TRUE(load_extra_settings());
    EXPECT_EQ(extra_settings.keyboard, KeyboardMode::by_position);
    EXPECT_EQ(extra_settings.symbol_files, std::vector<std::string>{"/maps/game.map"});
    EXPECT_EQ(extra_settings.unknown_lines, std::vector<std::string>{"later=yes"});
    // The save must leave just this one file in the folder, with no temporary file beside it.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"zelmorand.cfg"});
    working_folder.clear();
    extra_settings = ExtraSettings{};
}

TEST(ExtraSettingsTest, AFileThatCouldNotBeReadIsNeverReplaced) {
    ScratchFolder folder;
    working_folder = folder.folder();
    // Larger than the program reads: sparse, so it costs no disk.
    folder.write("zelmorand.cfg", {});
    // 64u << 20 is 67108864 bytes, or 64 MiB.
    std::filesystem::resize_file(folder.file("zelmorand.cfg"), 64u << 20);
    EXPECT_FALSE(load_extra_settings());
    EXPECT_FALSE(save_extra_settings());
    EXPECT_EQ(folder.size("zelmorand.cfg"), 64u << 20);

    std::filesystem::remove(folder.file("zelmorand.cfg"));
    // This load fails too, but because the file is missing, and then a save is allowed: the result
    // of the load alone does not tell the two cases apart.
    EXPECT_FALSE(load_extra_settings());
    EXPECT_TRUE(save_extra_settings()) << "a missing file is made";
    working_folder.clear();
    extra_settings = ExtraSettings{};
}

}  // namespace
