/*
 * Pins down the binary settings file: sixteen header bytes followed by a text that names the tape.
 * encode_settings and decode_settings work on bytes in memory, while save_settings and
 * load_settings go through kSettingsFileName in working_folder; the values themselves live in the
 * globals settings, machine_config, debugger_addresses and tape. Many tests patch a copy of the
 * default file, decode it and look at those globals. A field out of range is passed over by
 * itself, but a file that is too short or starts with another format byte is refused whole.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/settings.h"
#include "board/machine_config.h"
#include "core/working_folder.h"
#include "debugger/debugger_addresses.h"
#include "devices/tape.h"
#include "tests/support/emulation_reset.h"
#include "tests/support/scratch_folder.h"

namespace {

#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

// The file written for the default settings and no tape: the header and the zero byte
// of an empty text.
const Bytes kDefaultFile = {0x01, 0x00, 0x01, 0x01, 0x03, 0xE8, 0x01, 0x00, 0x64,
                            0x00, 0x64, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00};

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        working_folder = folder.folder();
        set_default_settings();
    }
    void TearDown() override {
        working_folder.clear();
        power_on();
    }

    // The bytes come in by value, so patching leaves kDefaultFile as it was and calls can be
    // nested to change several fields. The offset is not checked: offset plus the number of values
    // must stay within the file.
    static Bytes with(Bytes bytes, std::size_t offset, std::initializer_list<int> values) {
        for (int v : values) bytes[offset++] = static_cast<std::uint8_t>(v);
        return bytes;
    }

    ScratchFolder folder;
};

// Two-byte numbers have their high byte first: 0x03 0xE8 at offset 4 is the speed 1000, and 0x00
// 0x64 at offsets 7 and 9 are the two zooms of 100.
TEST_F(SettingsFileTest, DefaultsWithoutATapeMakeSeventeenBytes) {
    EXPECT_EQ(encode_settings(), kDefaultFile);
}

TEST_F(SettingsFileTest, EveryValueSurvivesASaveAndALoad) {
    settings.language = 1;
    machine_config.ram_setting = 0;
    machine_config.basic_setting = 0;
    machine_config.stop_on_invalid_opcode = 1;
    settings.spare_flag = 1;
    // The speed and the zooms sit on the edges of their ranges, and the two addresses on the ends
    // of 16 bits, so a limit that is off by one or a lost high byte would show after loading.
    machine_config.speed_khz = 9999;
    settings.zoom_width_percent = 1;
    settings.zoom_height_percent = 999;
    debugger_addresses.break_address = 0xFFFF;
    debugger_addresses.dump_address = 0x0000;
    tape.write_protected = 0;
    tape.folder = std::string(1, kSep) + "cassettes" + kSep;
    tape.file_name = "game.k7";
    const Settings saved = settings;
    const MachineConfig saved_config = machine_config;
    ASSERT_TRUE(save_settings());

    // Puts other values in the globals before loading. Without this step the comparisons below
    // would pass even if load_settings read nothing.
    set_default_settings();
    tape.folder.clear();
    ASSERT_TRUE(load_settings());
    EXPECT_EQ(settings.language, saved.language);
    EXPECT_EQ(machine_config.ram_setting, saved_config.ram_setting);
    EXPECT_EQ(machine_config.basic_setting, saved_config.basic_setting);
    EXPECT_EQ(machine_config.stop_on_invalid_opcode, 1);
    EXPECT_EQ(settings.spare_flag, 1);
    EXPECT_EQ(machine_config.speed_khz, 9999);
    EXPECT_EQ(settings.zoom_width_percent, 1);
    EXPECT_EQ(settings.zoom_height_percent, 999);
    EXPECT_EQ(debugger_addresses.break_address, 0xFFFF);
    EXPECT_EQ(debugger_addresses.dump_address, 0x0000);
    EXPECT_EQ(tape.write_protected, 0);
    EXPECT_EQ(tape.folder, std::string(1, kSep) + "cassettes" + kSep);
    EXPECT_EQ(tape.file_name, "game.k7");
}

TEST_F(SettingsFileTest, FieldsOutOfRangeKeepTheirDefaults) {
    struct Case {
        std::size_t offset;
        // The list's backing array lives as long as cases because Case is an aggregate filled with
        // braces. A constructor taking the list would leave it dangling after the initialisation.
        std::initializer_list<int> bytes;
        std::function<int()> field;
        int expected;
    };
    // These read the globals when called, so c.field() sees the value as it is after decoding, not
    // as it was when the table was built.
    auto speed = [] { return machine_config.speed_khz; };
    auto width = [] { return settings.zoom_width_percent; };
    auto height = [] { return settings.zoom_height_percent; };
    auto language = [] { return settings.language; };
    auto ram = [] { return machine_config.ram_setting; };
    auto basic = [] { return machine_config.basic_setting; };
    // The rows pair the first refused value with the last accepted one. For the speed, 0x0063 is
    // 99 and 0x2710 is 10000, so 1000 stays; 0x0064 is 100 and 0x270F is 9999, and both are taken.
    // RAM goes up to 48 and BASIC up to 14, and zero is valid for both.
    const Case cases[] = {
        {4, {0x00, 0x63}, speed, 1000},
        {4, {0x27, 0x10}, speed, 1000},
        {4, {0x00, 0x64}, speed, 100},
        {4, {0x27, 0x0F}, speed, 9999},
        {7, {0x00, 0x00}, width, 100},
        {7, {0x03, 0xE8}, width, 100},
        {7, {0x00, 0x01}, width, 1},
        {7, {0x03, 0xE7}, width, 999},
        {9, {0x00, 0x00}, height, 100},
        {9, {0x03, 0xE8}, height, 100},
        {9, {0x00, 0x01}, height, 1},
        {9, {0x03, 0xE7}, height, 999},
        {1, {2}, language, 0},
        {1, {1}, language, 1},
        {2, {49}, ram, 1},
        {2, {48}, ram, 48},
        {2, {0}, ram, 0},
        {2, {0x80}, ram, 1},
        {6, {15}, basic, 1},
        {6, {14}, basic, 14},
        {6, {0}, basic, 0},
        {6, {0xFF}, basic, 1},
    };
    for (const Case& c : cases) {
        // A refused field keeps what was there before, so without fresh defaults a row would see
        // the value taken by the row above it.
        set_default_settings();
        Bytes file = with(kDefaultFile, c.offset, c.bytes);
        ASSERT_TRUE(decode_settings(file));
        EXPECT_EQ(c.field(), c.expected) << "offset " << c.offset;
    }
}

TEST_F(SettingsFileTest, AFieldOutOfRangeLeavesTheOthersTaken) {
    // Speed 99 is refused; the English language and the 150 % width are taken all the same.
    Bytes file = with(with(with(kDefaultFile, 4, {0x00, 0x63}), 1, {1}), 7, {0x00, 150});
    ASSERT_TRUE(decode_settings(file));
    EXPECT_EQ(machine_config.speed_khz, 1000);
    EXPECT_EQ(settings.language, 1);
    EXPECT_EQ(settings.zoom_width_percent, 150);
}

TEST_F(SettingsFileTest, OptionBitsAreTakenWhateverTheOtherBits) {
    struct Case {
        int byte;
        int write_protected, stop, spare;
    };
    // Bit 0x01 is the write protection, 0x08 the stop on an invalid opcode and 0x10 the spare
    // flag. 0x19 is the three together, and 0xE6 is the other five bits, which must set none of
    // them.
    const Case cases[] = {{0x00, 0, 0, 0}, {0x01, 1, 0, 0}, {0x08, 0, 1, 0},
                          {0x10, 0, 0, 1}, {0x19, 1, 1, 1}, {0xE6, 0, 0, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(decode_settings(with(kDefaultFile, 3, {c.byte})));
        EXPECT_EQ(tape.write_protected, c.write_protected) << c.byte;
        EXPECT_EQ(machine_config.stop_on_invalid_opcode, c.stop) << c.byte;
        EXPECT_EQ(settings.spare_flag, c.spare) << c.byte;
    }
}

TEST_F(SettingsFileTest, FilesThatAreNoSettingsChangeNothing) {
    // The second file is one byte short of the sixteen-byte header; the last two are long enough
    // but carry a format byte other than 1.
    const Bytes cases[] = {
        {},
        Bytes(kDefaultFile.begin(), kDefaultFile.begin() + 15),
        with(kDefaultFile, 0, {2}),
        with(kDefaultFile, 0, {0}),
    };
    for (const Bytes& file : cases) {
        machine_config.speed_khz = 2500;
        tape.file_name = "kept.k7";
        Bytes english = file;
        // Asks for English in the refused file, so a decoder that took fields before checking the
        // format would change settings.language. The size test keeps the empty file from being
        // indexed.
        if (english.size() > 1) english[1] = 1;
        EXPECT_FALSE(decode_settings(english)) << file.size();
        EXPECT_EQ(machine_config.speed_khz, 2500);
        EXPECT_EQ(settings.language, 0);
        EXPECT_EQ(tape.file_name, "kept.k7");
    }
}

TEST_F(SettingsFileTest, TheTapeTextNamesFolderAndFile) {
    const std::string s(1, kSep);
    struct Case {
        std::string text;
        std::string folder;
        std::string name;
    };
    // The text is split after its last separator, which stays with the folder. With no separator,
    // the working folder is used and the name stays empty. At most 259 characters count: the
    // separator after 300 letters is lost, and one separator followed by 300 letters leaves 258
    // for the name.
    const Case cases[] = {
        {s + "games" + s + "k7" + s + "game.k7", s + "games" + s + "k7" + s, "game.k7"},
        {s + "games" + s, s + "games" + s, ""},
        {"game.k7", working_folder, ""},
        {"", working_folder, ""},
        {std::string(300, 'a') + s + "x.k7", working_folder, ""},  // cut before its separator
        {s + std::string(300, 'b'), s, std::string(258, 'b')},
    };
    for (const Case& c : cases) {
        Bytes file = kDefaultFile;
        // Takes off the zero byte that ends the default file's empty text, so that the new text
        // starts right after the header.
        file.pop_back();
        file.insert(file.end(), c.text.begin(), c.text.end());
        file.push_back(0);
        ASSERT_TRUE(decode_settings(file));
        EXPECT_EQ(tape.folder, c.folder) << c.text;
        EXPECT_EQ(tape.file_name, c.name) << c.text;
    }
}

TEST_F(SettingsFileTest, TheTextMayEndWithTheFileAndLaterTextsAreIgnored) {
    const std::string path = std::string(1, kSep) + "t" + kSep + "a.k7";
    Bytes unterminated = kDefaultFile;
    unterminated.pop_back();
    unterminated.insert(unterminated.end(), path.begin(), path.end());
    ASSERT_TRUE(decode_settings(unterminated));
    EXPECT_EQ(tape.file_name, "a.k7");

    Bytes three_texts = unterminated;
    // The loop adds a zero and an empty text, then a zero and another path. Decoding must stop at
    // the first zero, or b.k7 would replace a.k7.
    for (const char* more : {"", "/other/b.k7"}) {
        three_texts.push_back(0);
        three_texts.insert(three_texts.end(), more, more + std::char_traits<char>::length(more));
    }
    ASSERT_TRUE(decode_settings(three_texts));
    EXPECT_EQ(tape.file_name, "a.k7");
}

TEST_F(SettingsFileTest, NoFileOrAWrongFormatIsAFirstRunAndIsOverwrittenAtExit) {
    EXPECT_FALSE(load_settings());
    folder.write(kSettingsFileName, with(kDefaultFile, 0, {2}));
    EXPECT_FALSE(load_settings());
    ASSERT_TRUE(save_settings());
    // The whole content must match: the refused file left the defaults in force, and saving
    // replaced its bytes.
    EXPECT_EQ(folder.read(kSettingsFileName), kDefaultFile);
    EXPECT_TRUE(load_settings());
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    working_folder = folder.file("missing") + kSep;
    EXPECT_FALSE(save_settings());
    // A failed save must not create the missing folder either.
    EXPECT_FALSE(folder.exists("missing"));
}

TEST_F(SettingsFileTest, WorkingFolderIsTheCurrentFolderWithASeparator) {
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.folder());
    init_working_folder();
    // The current folder belongs to the whole process, so it is put back before the checks, and a
    // failed check cannot leave later tests in the scratch folder.
    std::filesystem::current_path(before);
    EXPECT_EQ(std::filesystem::path(working_folder), std::filesystem::path(folder.folder()));
    EXPECT_EQ(working_folder.back(), kSep);
}

}  // namespace
