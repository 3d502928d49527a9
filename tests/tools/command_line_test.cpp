// The asm6803 program itself: its options, exit status, the files it writes and the
// ones it must not leave behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/asm_test_support.h"
#include "tools/asm6803/command_line.h"

namespace fs = std::filesystem;

namespace {

// Each test here writes its sources into a ScratchFolder, runs the program there through
// run_asm6803, and checks the exit status, the text on standard error and the files left behind.
// The folder is the working folder of the run, so relative names in the arguments and in INCLUDE
// lines resolve inside it. Status 0 is success, 1 a failed assembly or an output that cannot be
// written, and 2 a refused command line or an output that clashes with an input or with the other
// output. Each such run also leaves stdout.txt and stderr.txt in the folder, which the tests that
// count entries include. One test calls parse_number_argument directly instead.
TEST(CommandLine, HelpDescribesTheToolAndSucceeds) {
    ScratchFolder folder;
    RunResult run = run_asm6803({"--help"}, folder.path());
    EXPECT_EQ(run.status, 0);
    // The search is in standard output, so help printed to standard error would fail. Wording and
    // order are free as long as each topic appears somewhere.
    for (const char* topic : {"usage: asm6803", "--origin", "--size", "--map", "-I", "INCLUDE",
                              "ASSERT", "FCC", "local", "$FF"}) {
        EXPECT_NE(run.output.find(topic), std::string::npos) << topic;
    }
}

TEST(CommandLine, BadCommandLinesExitWithTwo) {
    ScratchFolder folder;
    folder.write("ok.asm", " NOP\n");
    // Arguments that must be refused whatever the source holds; ok.asm itself assembles. In the
    // case marked as past $FFFF, $F000 plus $1001 bytes puts the last byte at $10000, one too far,
    // while a size of $1000 would end exactly at $FFFF.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"ok.asm"},                                // no -o
        {"-o", "out.bin"},                         // no source
        {"-o", "out.bin", "ok.asm", "other.asm"},  // two sources
        {"--frobnicate", "-o", "out.bin", "ok.asm"},
        {"--origin", "$C000", "-o", "out.bin", "ok.asm"},  // --size missing
        {"--origin", "zz", "--size", "1", "-o", "out.bin", "ok.asm"},
        {"--origin", "0xF000", "--size", "0x1001", "-o", "out.bin", "ok.asm"},  // past $FFFF
        {"-o", "out.bin", "ok.asm", "-I"},  // -I without a folder
    };
    // The cases can share one folder because none of them may create out.bin; if one did, the
    // later cases would fail on it too.
    for (const auto& args : cases) {
        RunResult run = run_asm6803(args, folder.path());
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_NE(run.errors.find("asm6803: "), std::string::npos) << shown;
        EXPECT_FALSE(fs::exists(folder / "out.bin")) << shown;
    }
}

// Accepted are plain decimal digits and hexadecimal digits after 0x, 0X or $. The result is an
// optional, so 0 is a value and not a sign of failure.
TEST(CommandLine, NumbersInEveryNotation) {
    const std::pair<const char*, long> cases[] = {
        {"4096", 4096}, {"0x1000", 0x1000}, {"0X1f", 0x1F}, {"$C800", 0xC800}, {"0", 0}};
    for (const auto& [text, value] : cases) {
        std::optional<long> parsed = parse_number_argument(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, value) << text;
    }
    // Refused are a prefix without digits, letters after decimal digits, a sign in any place, and
    // hexadecimal digits without a prefix: C800 needs the $.
    for (const char* bad : {"", "$", "0x", "12k", "-5", "$-1", "C800"}) {
        EXPECT_FALSE(parse_number_argument(bad).has_value()) << bad;
    }
}

// With --origin and --size the image has exactly the size asked for, and an address lands at its
// distance from the origin: $C004 at offset 4, and $C00F at offset 15, the last byte of the
// window.
TEST(CommandLine, WindowFillsUnassembledBytesWithFF) {
    ScratchFolder folder;
    folder.write("rom.asm", " ORG $C004\n FCB 1,2\n ORG $C00F\n FCB 3\n");
    RunResult run = run_asm6803({"--origin", "$C000", "--size", "16", "-o", "rom.bin", "rom.asm"},
                                folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string image = read_file(folder / "rom.bin");
    // Starting from 16 bytes of $FF lets the comparison check the length of the image and its gaps
    // together with the three assembled bytes.
    std::string expected(16, '\xFF');
    expected[4] = 1;
    expected[5] = 2;
    expected[15] = 3;
    EXPECT_EQ(image, expected);
}

// The lower address is assembled second, so the image has to be ordered by address and not by
// source line. It runs from $10 to $14, with $FF in the three bytes between. The RMB reserves $11
// to $74 but assembles nothing, so it must not lengthen the image.
TEST(CommandLine, WithoutWindowTheImageSpansTheAssembledBytes) {
    ScratchFolder folder;
    folder.write("code.asm", " ORG $14\n FCB 2\n ORG $10\n FCB 1\n RMB 100\n");
    RunResult run = run_asm6803({"-o", "code.bin", "code.asm"}, folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(read_file(folder / "code.bin"), std::string("\x01\xFF\xFF\xFF\x02", 5));
}

// The two NOPs take $C000 and $C001, and the three-byte LDX starts at $C002, the last address of
// the window. Its first byte still fits, so the address reported is that of its second byte,
// $C003. The map is held back together with the image.
TEST(CommandLine, OverflowFailsAndLeavesNoImage) {
    ScratchFolder folder;
    folder.write("rom.asm", " ORG $C000\n NOP\n NOP\n LDX #0\n");
    RunResult run = run_asm6803(
        {"--origin", "0xC000", "--size", "3", "-o", "rom.bin", "--map", "rom.map", "rom.asm"},
        folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("rom.asm:4: image overflows $C000-$C002: byte assembled at $C003"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(folder / "rom.bin"));
    EXPECT_FALSE(fs::exists(folder / "rom.map"));
}

// A failed assembly writes nothing, and removes nothing it did not create: the image
// and map of an earlier run stay as they were (older than the source, so that a build
// tool runs the assembly again).
TEST(CommandLine, FailureKeepsTheFilesOfAnEarlierRun) {
    ScratchFolder folder;
    folder.write("code.asm", " NOP\n");
    ASSERT_EQ(
        run_asm6803({"-o", "code.bin", "--map", "code.map", "code.asm"}, folder.path()).status, 0);
    std::string image = read_file(folder / "code.bin");
    std::string map = read_file(folder / "code.map");

    folder.write("code.asm", " FCB 5\n LDAA UNDEFINED\n");
    RunResult run = run_asm6803({"-o", "code.bin", "--map", "code.map", "code.asm"}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("code.asm:2: undefined symbol 'UNDEFINED'"), std::string::npos);
    EXPECT_EQ(read_file(folder / "code.bin"), image);
    EXPECT_EQ(read_file(folder / "code.map"), map);
    // No temporary file is left either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
              5);  // code.asm, code.bin, code.map, stdout.txt, stderr.txt
}

// Outputs that would destroy an input, or each other, or something that is not a
// regular file: each is refused, and every file named is as it was.
TEST(CommandLine, OutputsThatMustNotBeWrittenAreRefused) {
    // One command line with the status and the message fragment expected for it. Status 2 goes
    // with outputs that name an input or each other, 1 with targets that cannot be written because
    // of what they are or their mode.
    struct RefusedCase {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // The first case has a source that does not assemble, yet expects 2 and not 1: the clash of
    // names decides the status even when there are errors in the source. The cases that spell a
    // path otherwise or go through a link need the files themselves compared, since their names
    // differ as text.
    const RefusedCase cases[] = {
        {"image over a failing source",
         {"-o", "bad.asm", "bad.asm"},
         2,
         "asm6803: -o names 'bad.asm', a file this assembly reads; nothing written"},
        {"image over a good source",
         {"-o", "good.asm", "good.asm"},
         2,
         "-o names 'good.asm', a file this assembly reads"},
        {"map over the source",
         {"-o", "new.bin", "--map", "good.asm", "good.asm"},
         2,
         "--map names 'good.asm', a file this assembly reads"},
        {"image over an included file",
         {"-o", "defs.inc", "good.asm"},
         2,
         "-o names 'defs.inc', a file this assembly reads"},
        {"another spelling of the source",
         {"-o", "./sub/../good.asm", "good.asm"},
         2,
         "a file this assembly reads"},
        {"a hard link to the source",
         {"-o", "hard.asm", "good.asm"},
         2,
         "a file this assembly reads"},
        {"a symbolic link to an include",
         {"--map", "soft.inc", "-o", "new.bin", "good.asm"},
         2,
         "--map names 'soft.inc', a file this assembly reads"},
        {"map over the image",
         {"-o", "new.bin", "--map", "new.bin", "good.asm"},
         2,
         "asm6803: -o and --map name the same file 'new.bin'; nothing written"},
        {"map over the image, spelt otherwise",
         {"-o", "new.bin", "--map", "sub/../new.bin", "good.asm"},
         2,
         "-o and --map name the same file"},
        {"image into a folder",
         {"-o", "folder", "good.asm"},
         1,
         "asm6803: cannot write 'folder': it is a folder"},
        {"map into a folder, image fine",
         {"-o", "new.bin", "--map", "folder", "good.asm"},
         1,
         "cannot write 'folder': it is a folder"},
        {"image into a FIFO nobody reads",
         {"-o", "fifo", "good.asm"},
         1,
         "cannot write 'fifo': no program reads from the FIFO"},
        {"image over a read-only file",
         {"-o", "read-only.bin", "good.asm"},
         1,
         "cannot write 'read-only.bin': it is read-only"},
        {"map over a read-only file",
         {"-o", "new.bin", "--map", "read-only.bin", "good.asm"},
         1,
         "cannot write 'read-only.bin': it is read-only"},
    };
    for (const RefusedCase& c : cases) {
        // A new folder for each case keeps one case from affecting the next. The folder name is
        // the same each time, but the destructor removes the old one at the end of each round.
        ScratchFolder folder;
        folder.write("bad.asm", " FROB\n");
        // good.asm takes VALUE from defs.inc, which makes the included file an input of the
        // assembly too.
        folder.write("good.asm", " INCLUDE \"defs.inc\"\n FCB VALUE\n");
        folder.write("defs.inc", "VALUE EQU 7\n");
        folder.write("read-only.bin", "old image");
        // Without a perm_options argument the mode is replaced, not added to, so the write
        // permission of the owner is gone.
        fs::permissions(folder / "read-only.bin", fs::perms::owner_read | fs::perms::group_read);
        // The paths through sub/.. need this folder: the system looks up each part of a path, and
        // without sub the lookup would fail before it came back to the source.
        fs::create_directory(folder / "sub");
        fs::create_directory(folder / "folder");
        fs::create_hard_link(folder / "good.asm", folder / "hard.asm");
        // The target of a symbolic link is resolved from the folder that holds the link, so this
        // one leads to the defs.inc beside it.
        fs::create_symlink("defs.inc", folder / "soft.inc");
        ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0666), 0);
        const std::vector<std::string> kept = {"bad.asm", "good.asm", "defs.inc", "read-only.bin"};
        std::vector<std::string> before;
        // The contents are taken before the run so that each input can be compared byte for byte
        // afterwards.
        for (const std::string& name : kept) before.push_back(read_file(folder / name));

        RunResult run = run_asm6803(c.args, folder.path());
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.name << ": " << run.errors;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(read_file(folder / kept[i]), before[i]) << c.name << ": " << kept[i];
        }
        // This also holds where only the map is refused: both outputs must be found writable
        // before the image is written.
        EXPECT_FALSE(fs::exists(folder / "new.bin")) << c.name;  // nothing written at all
        EXPECT_TRUE(fs::is_directory(folder / "folder")) << c.name;
        EXPECT_TRUE(fs::is_fifo(folder / "fifo")) << c.name;
        // is_symlink looks at the link itself and does not follow it, so a link replaced by a
        // regular file would be seen.
        EXPECT_TRUE(fs::is_symlink(folder / "soft.inc")) << c.name;
        // Nothing else appeared (no temporary file left behind).
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
                  11)
            << c.name;
    }
}

// A character device or a FIFO that a program reads is written into, and stays what it
// is: "-o /dev/null" checks a source, "-o /dev/stdout" pipes the image on. The test makes
// nodes and links of its own where it can, so that a fault would replace only those.
TEST(CommandLine, DevicesAndReadFifosAreWrittenIntoNotReplaced) {
    ScratchFolder folder;
    folder.write("code.asm", " FCB 1,2,3\n");
    std::string device = "/dev/null";  // only the administrator could replace it
    // Making a device node takes root's rights, so other users write to the system's own
    // /dev/null.
    if (::geteuid() == 0) {
        device = (folder / "null").string();
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    RunResult run = run_asm6803({"-o", device, "--map", "code.map", "code.asm"}, folder.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::is_character_file(device));
    // A device as the image does not change how the map is written: it still becomes a regular
    // file.
    EXPECT_TRUE(fs::is_regular_file(folder / "code.map"));

    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0666), 0);
    // The reader must be open before the run, since a FIFO nobody reads is refused. O_NONBLOCK
    // lets this open return at once; without it the call would wait for a writer that is only
    // started afterwards, and the test would hang.
    int reader = ::open((folder / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    run = run_asm6803({"-o", "fifo", "code.asm"}, folder.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    char got[8] = {};
    // The bytes stay in the FIFO after the program has ended because this reader is still open.
    // The buffer is larger than the image, so surplus bytes would show in the count.
    EXPECT_EQ(::read(reader, got, sizeof got), 3);
    EXPECT_EQ(std::string(got, 3), "\x01\x02\x03");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));

    // /proc/self is resolved by the process that opens it, so the link leads to the standard
    // output of asm6803, which is the pipe in the command below.
    fs::create_symlink("/proc/self/fd/1", folder / "stdout");  // as /dev/stdout is made
    // The command is built by hand because run_asm6803 sends standard output to a file, and here
    // it has to be a pipe.
    std::string command = "cd '" + folder.path().string() +
                          "' && timeout 60 '" ASM6803_PATH "' -o stdout code.asm | cat > piped.bin";
    // The shell returns the status of the last command of a pipeline, here cat, so it is the
    // contents of piped.bin that show what asm6803 wrote.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(folder / "piped.bin"), "\x01\x02\x03");
    EXPECT_TRUE(fs::is_symlink(folder / "stdout"));
}

// The mode is 0640, which differs from the 0644 a new file gets under the common umask of 022. An
// image put in place with default permissions would fail the last check there.
TEST(CommandLine, AWrittenImageKeepsTheModeOfTheOneItReplaces) {
    ScratchFolder folder;
    folder.write("code.asm", " FCB 9\n");
    folder.write("code.bin", "old");
    fs::permissions(folder / "code.bin",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(run_asm6803({"-o", "code.bin", "code.asm"}, folder.path()).status, 0);
    EXPECT_EQ(read_file(folder / "code.bin"), "\x09");
    EXPECT_EQ(fs::status(folder / "code.bin").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// What cannot be a source is named for what it is, at once: a FIFO without a writer
// would block a program that opened it.
TEST(CommandLine, SourcesThatAreNotFilesAreNamedForWhatTheyAre) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.inc").c_str(), 0666), 0);
    fs::create_directory(folder / "folder.inc");
    // Reading /dev/zero never comes to an end, so the kind has to be found through the link before
    // any reading starts.
    fs::create_symlink("/dev/zero", folder / "zero.inc");
    struct KindCase {
        std::string source;
        const char* message;
    };
    const KindCase cases[] = {
        {" INCLUDE \"pipe.inc\"\n",
         "main.asm:1: cannot include 'pipe.inc' (pipe.inc): it is a FIFO"},
        {" NOP\n INCLUDE \"folder.inc\"\n",
         "main.asm:2: cannot include 'folder.inc' (folder.inc): it is a folder"},
        {" INCLUDE \"zero.inc\"\n",
         "main.asm:1: cannot include 'zero.inc' (zero.inc): it is a character device"},
        {" INCLUDE \"/dev/null\"\n",
         "main.asm:1: cannot include '/dev/null' (/dev/null): it is a character device"},
    };
    // main.asm is written anew for each case. A run that blocked on the FIFO would be ended by the
    // timeout in run_asm6803, and its status would not be 1.
    for (const KindCase& c : cases) {
        folder.write("main.asm", c.source);
        RunResult run = run_asm6803({"-o", "out.bin", "main.asm"}, folder.path());
        EXPECT_EQ(run.status, 1) << c.source;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    // The same rule holds for the source named on the command line. Its message carries no line
    // number, as no source line asked for the file.
    RunResult run = run_asm6803({"-o", "out.bin", "pipe.inc"}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("pipe.inc: cannot read the source file: it is a FIFO"),
              std::string::npos)
        << run.errors;
    // One check after all the runs is enough: they share the folder and nothing in the test
    // removes out.bin.
    EXPECT_FALSE(fs::exists(folder / "out.bin"));
}

// Inputs made to overflow the stack of a recursive assembler: the program reports the
// line and fails as for any error, without a crash.
TEST(CommandLine, DeepNestingFailsWithAMessageNotACrash) {
    ScratchFolder folder;
    folder.write("parens.asm",
                 " NOP\n FCB " + std::string(50000, '(') + "1" + std::string(50000, ')') + "\n");
    folder.write("unary.asm", " FDB " + std::string(100000, '-') + "1\n");
    // Each file includes the next one, and the last names a file that does not exist. That end is
    // never reached: chain.asm includes f1.inc as level 1, f64.inc is level 64, and the INCLUDE on
    // its first line would open level 65.
    constexpr int kChain = 20000;
    folder.write("chain.asm", " INCLUDE \"f1.inc\"\n");
    for (int i = 1; i <= kChain; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        std::string next = " INCLUDE \"f";
        next += std::to_string(i + 1);
        next += ".inc\"\n";
        folder.write(name + ".inc", next);
    }
    const std::pair<const char*, const char*> cases[] = {
        {"parens.asm", "parens.asm:2: expression nested too deeply"},
        {"unary.asm", "unary.asm:1: expression nested too deeply"},
        {"chain.asm", "f64.inc:1: INCLUDE nested too deeply (more than 64 levels)"},
    };
    for (const auto& [source, message] : cases) {
        RunResult run = run_asm6803({"-o", "out.bin", source}, folder.path());
        EXPECT_EQ(run.status, 1) << source;
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors.substr(0, 300);
        // The count must be one: the levels already open when the bound is hit must not each add
        // an error of their own.
        EXPECT_NE(run.errors.find("asm6803: 1 error, no image written"), std::string::npos);
        EXPECT_FALSE(fs::exists(folder / "out.bin"));
    }
}

TEST(CommandLine, EveryErrorIsReportedAsFileLineMessage) {
    ScratchFolder folder;
    folder.write("bad.asm", " FROB\n NOP\n LDAA #999\n BRA FAR\n RMB 200\nFAR NOP\n");
    RunResult run = run_asm6803({"-o", "bad.bin", "bad.asm"}, folder.path());
    EXPECT_EQ(run.status, 1);
    // Both messages are searched for as one string, which proves their order and that nothing is
    // printed between them.
    EXPECT_NE(run.errors.find("bad.asm:1: unknown mnemonic 'FROB'\n"
                              "bad.asm:3: value 999 ($3E7) too wide for an 8-bit immediate"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("bad.asm:4: branch out of range"), std::string::npos);
    EXPECT_NE(run.errors.find("3 errors"), std::string::npos);
}

// The command line itself is well formed here, so the status is 1 and not the 2 of a bad command
// line.
TEST(CommandLine, MissingSourceIsAnAssemblyError) {
    ScratchFolder folder;
    RunResult run = run_asm6803({"-o", "x.bin", "absent.asm"}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("absent.asm: cannot read the source file"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "x.bin"));
}

// defs.inc is in both folders with different values, and A must be 1: the folders are searched in
// the order given and the first match wins. more.inc is only in the second, so the search has to
// go on past the first. The arguments also mix the joined and the separate spelling of -I and use
// --map= with its value attached.
TEST(CommandLine, IncludeFoldersFromTheCommandLine) {
    ScratchFolder folder;
    folder.write("src/main.asm", " INCLUDE \"defs.inc\"\n INCLUDE \"more.inc\"\n FCB A,B\n");
    folder.write("first/defs.inc", "A EQU 1\n");
    folder.write("second/defs.inc", "A EQU 99\n");
    folder.write("second/more.inc", "B EQU 2\n");
    RunResult run =
        run_asm6803({"-I", "first", "-Isecond", "-o", "out.bin", "--map=out.map", "src/main.asm"},
                    folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(read_file(folder / "out.bin"), std::string("\x01\x02", 2));
    EXPECT_EQ(read_file(folder / "out.map"), "A $0001\nB $0002\n");
}

// b.inc names the source as ../a.asm, while the command line calls it a.asm, so the cycle is found
// only if both spellings are taken for one file. The path counts from the folder of b.inc, and the
// error stands on the line that closes the circle.
TEST(CommandLine, IncludeCycleOnDisk) {
    ScratchFolder folder;
    folder.write("a.asm", " INCLUDE \"sub/b.inc\"\n");
    folder.write("sub/b.inc", " INCLUDE \"../a.asm\"\n");
    RunResult run = run_asm6803({"-o", "out.bin", "a.asm"}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("sub/b.inc:1: include cycle"), std::string::npos) << run.errors;
}

}  // namespace
