// The desktop program's command line: each option and its values, bare files by their
// extension, what --help and --version win over, bad options, and the checks on the
// files before anything starts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"
#include "board/machine_config.h"
#include "tests/support/scratch_folder.h"

namespace {

using Arguments = std::vector<std::string>;

// The list holds no program name: its first entry is already an option or a file.
CommandLine parse(const Arguments& arguments) {
    return parse_desktop_command_line(arguments);
}

TEST(CommandLineTest, EachOptionSetsItsSetting) {
    // --tape-writable takes no value and stands right before --type, so it must not swallow the
    // next word: --type still has to get prog.txt.
    CommandLine line =
        parse({"--basic", "8k", "--ram", "16K", "--speed", "2500", "--keyboard", "position",
               "--language", "en", "--tape", "a.k7", "--tape-writable", "--type", "prog.txt"});
    // Stops the test and prints the parser's message when the line is refused, since the options
    // checked below count only for a line that runs.
    ASSERT_EQ(line.action, CommandLineAction::run) << line.error;
    const DesktopOptions& o = line.options;
    EXPECT_EQ(o.basic_setting, kBasic8K);
    EXPECT_EQ(o.ram_setting, kRam16K);
    EXPECT_EQ(o.speed_khz, 2500);
    EXPECT_EQ(o.keyboard, KeyboardMode::by_position);
    EXPECT_EQ(o.language, kLanguageEnglish);
    EXPECT_EQ(o.tape_path, "a.k7");
    EXPECT_TRUE(o.tape_writable);
    EXPECT_EQ(o.type_path, "prog.txt");

    // The other values, each written after "=".
    line = parse({"--basic=14k", "--ram=32k", "--speed=100", "--keyboard=character",
                  "--language=fr", "--tape=b.K7", "--type=c"});
    ASSERT_EQ(line.action, CommandLineAction::run) << line.error;
    EXPECT_EQ(line.options.basic_setting, kBasic14K);
    EXPECT_EQ(line.options.ram_setting, kRam32K);
    EXPECT_EQ(line.options.speed_khz, 100);
    EXPECT_EQ(line.options.keyboard, KeyboardMode::by_character);
    EXPECT_EQ(line.options.language, kLanguageFrench);
    EXPECT_EQ(line.options.tape_path, "b.K7");
    // Each parse starts from fresh options: the first line's --tape-writable must not carry over
    // to this one.
    EXPECT_FALSE(line.options.tape_writable);
    EXPECT_EQ(line.options.type_path, "c");

    // Nothing given leaves every setting alone.
    line = parse({});
    EXPECT_EQ(line.action, CommandLineAction::run);
    // The five settings must test false when they are not given; the two paths are empty instead.
    EXPECT_FALSE(line.options.basic_setting || line.options.ram_setting || line.options.speed_khz ||
                 line.options.keyboard || line.options.language);
    EXPECT_TRUE(line.options.tape_path.empty() && line.options.type_path.empty());
}

TEST(CommandLineTest, ABareFileGoesByItsExtension) {
    struct Case {
        Arguments arguments;
        std::string tape;
        std::string typed;
        bool writable;
        // Rows that leave this out expect an empty state path.
        std::string state = "";
    };
    // After "--" a word that starts with dashes is a file, so --odd.bas is taken as a text by its
    // extension instead of being refused as an option. The last row gives the same tape once bare
    // and once with --tape, which is no clash because the two names are equal.
    const Case cases[] = {
        {{"game.k7"}, "game.k7", "", false},
        {{"ready.zst"}, "", "", false, "ready.zst"},
        {{"ready.ZST", "list.bas"}, "", "list.bas", false, "ready.ZST"},
        {{"GAME.K7", "--tape-writable"}, "GAME.K7", "", true},
        {{"list.bas"}, "", "list.bas", false},
        {{"notes.TXT"}, "", "notes.TXT", false},
        {{"--", "--odd.bas"}, "", "--odd.bas", false},
        {{"game.k7", "--tape", "game.k7"}, "game.k7", "", false},  // the same tape twice
    };
    for (const Case& c : cases) {
        CommandLine line = parse(c.arguments);
        ASSERT_EQ(line.action, CommandLineAction::run) << c.arguments[0] << ": " << line.error;
        EXPECT_EQ(line.options.tape_path, c.tape);
        EXPECT_EQ(line.options.type_path, c.typed);
        EXPECT_EQ(line.options.tape_writable, c.writable);
        EXPECT_EQ(line.options.state_path, c.state);
    }
}

// The first word that settles the outcome wins. In --speed 2000 --version --bogus the unknown
// option comes too late to matter, while in --bogus --help the error comes before the help and the
// line is bad.
TEST(CommandLineTest, HelpAndVersionWinOverWhatFollows) {
    EXPECT_EQ(parse({"--help"}).action, CommandLineAction::help);
    EXPECT_EQ(parse({"-h"}).action, CommandLineAction::help);
    EXPECT_EQ(parse({"--speed", "2000", "--version", "--bogus"}).action,
              CommandLineAction::version);
    EXPECT_EQ(parse({"--bogus", "--help"}).action, CommandLineAction::bad);
    EXPECT_NE(std::string(desktop_usage_text()).find("--keyboard character|position"),
              std::string::npos);
    EXPECT_EQ(desktop_version_line("2015.04.06"), "zelmorand 2015.04.06\n");
}

// The whole message is compared, so a change of its wording in the parser has to be made here as
// well.
TEST(CommandLineTest, BadOptionsSayWhatIsWrong) {
    struct Case {
        Arguments arguments;
        std::string error;
    };
    // 99 and 10000 lie just outside the range 100 to 9999, and 1e3 is refused although it could be
    // read as 1000. --speed with no next word and --speed= with nothing after the sign are the
    // same mistake. --tape-writable=yes is refused for its value even though a tape is given, and
    // a bare b.bas clashes with --type a.txt because both name a text to type.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--basic", "16k"}, "--basic: '16k' is not 14k or 8k"},
        {{"--ram", "48k"}, "--ram: '48k' is not 16k or 32k"},
        {{"--speed", "99"}, "--speed: '99' is not 100..9999 (kHz)"},
        {{"--speed", "10000"}, "--speed: '10000' is not 100..9999 (kHz)"},
        {{"--speed", "1e3"}, "--speed: '1e3' is not 100..9999 (kHz)"},
        {{"--speed"}, "--speed needs a value"},
        {{"--speed="}, "--speed needs a value"},
        {{"--keyboard", "qwerty"}, "--keyboard: 'qwerty' is not character or position"},
        {{"--language", "de"}, "--language: 'de' is not fr or en"},
        {{"--tape"}, "--tape needs a value"},
        {{"--tape-writable"}, "--tape-writable needs a tape (--tape FILE.k7 or a .k7 FILE)"},
        {{"--tape-writable=yes", "a.k7"}, "--tape-writable takes no value"},
        {{"picture.bmp"},
         "'picture.bmp' is neither a .k7 tape, a .bas or .txt text nor a .zst state"},
        {{"a.zst", "b.zst"}, "two machine states given: 'a.zst' and 'b.zst'"},
        {{"a.k7", "b.k7"}, "two tapes given: 'a.k7' and 'b.k7'"},
        {{"--type", "a.txt", "b.bas"}, "two files to type given: 'a.txt' and 'b.bas'"},
    };
    for (const Case& c : cases) {
        CommandLine line = parse(c.arguments);
        // A plain expectation, so that a failing row does not keep the later ones from being
        // checked.
        EXPECT_EQ(line.action, CommandLineAction::bad) << c.arguments[0];
        EXPECT_EQ(line.error, c.error);
    }
}

// Runs the checks on real files in a scratch folder; an empty string means that nothing is wrong.
// new.k7 is accepted as a tape still to be made, yet the check itself must not make it, which the
// end of the test confirms.
TEST(CommandLineTest, FilesAreCheckedBeforeAnythingStarts) {
    ScratchFolder folder;
    folder.write("old.k7", {1, 2});
    folder.write_text("list.bas", "10 PRINT\n");
    std::string fifo = folder.file("pipe.k7");
    // Opening a FIFO for reading normally waits for a writer, so a check that did so would hang
    // here. Its .k7 name makes sure that it is refused for its kind and not for its extension.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Each call fills a new options object, so no path is left over from the check before.
    auto check = [](const std::string& tape, bool writable, const std::string& typed) {
        DesktopOptions options;
        options.tape_path = tape;
        options.tape_writable = writable;
        options.type_path = typed;
        return check_desktop_files(options);
    };
    EXPECT_EQ(check(folder.file("old.k7"), false, folder.file("list.bas")), "");
    // A missing tape passes only when it may be written: the same new.k7 with false gives the
    // error below.
    EXPECT_EQ(check(folder.file("new.k7"), true, ""), "");
    EXPECT_EQ(check(folder.file("new.k7"), false, ""),
              "--tape: '" + folder.file("new.k7") +
                  "' does not exist (with --tape-writable it becomes a blank tape)");
    EXPECT_NE(check(fifo, true, "").find("is a FIFO"), std::string::npos);
    EXPECT_NE(check(folder.folder(), true, "").find("is a folder"), std::string::npos);
    EXPECT_EQ(check("", false, folder.file("missing.txt")),
              "--type: '" + folder.file("missing.txt") + "' is missing");
    EXPECT_NE(check("", false, fifo).find("is a FIFO"), std::string::npos);
    // A tape that may be written is never the text that is read.
    EXPECT_EQ(check(folder.file("list.bas"), true, folder.file("list.bas")),
              "the writable tape '" + folder.file("list.bas") + "' is the file to type");
    // The same file in both places is accepted as long as the tape is only read.
    EXPECT_EQ(check(folder.file("list.bas"), false, folder.file("list.bas")), "");
    // The lambda has no parameter for a state, so its path is checked with an options object of
    // its own.
    DesktopOptions state;
    state.state_path = fifo;
    EXPECT_NE(check_desktop_files(state).find("is a FIFO"), std::string::npos);
    state.state_path = folder.file("missing.zst");
    EXPECT_NE(check_desktop_files(state).find("missing.zst' is missing"), std::string::npos);
    // Nothing was created or changed.
    EXPECT_FALSE(folder.exists("new.k7"));
    EXPECT_EQ(folder.read("old.k7"), (Bytes{1, 2}));
}

}  // namespace
