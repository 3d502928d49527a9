// INCLUDE: the including file's folder first, then each -I folder in order; messages
// name the included file; cycles are refused; END closes only its own file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/asm_test_support.h"

namespace {

// The expected message in the nesting test spells out both f64.inc and 64 levels, so a change here
// must be matched in that text.
constexpr int kDeepestInclude = 64;  // files below the main source, as --help says

// One layout of the search path. A file is written only into the folders listed in present, so the
// winner is the first of them in search order.
struct SearchCase {
    const char* name;
    std::vector<std::string> present;  // folders holding a defs.inc
    int expected;                      // index in kFolders of the one that must win
};

// Each folder's defs.inc gives WHERE its own value.
const std::vector<std::string> kFolders = {"src", "inc1", "inc2"};

// The value of WHERE tells which file was read, because each copy defines it as its folder's
// index. In the second row src holds no copy, so inc1 is reached first and WHERE must be 1.
TEST(Include, SearchOrder) {
    const SearchCase cases[] = {
        {"own folder first", {"src", "inc1", "inc2"}, 0},
        {"then -I in order", {"inc1", "inc2"}, 1},
        {"the second -I", {"inc2"}, 2},
    };
    for (const SearchCase& c : cases) {
        MemoryFiles files;
        files.files["src/main.asm"] = " INCLUDE \"defs.inc\"\n FCB WHERE\n";
        for (const std::string& folder : c.present) {
            // The index comes from kFolders and not from the position in present: with only inc2
            // present the file still says 2, which is what expected is compared with.
            int index = static_cast<int>(std::find(kFolders.begin(), kFolders.end(), folder) -
                                         kFolders.begin());
            files.files[folder + "/defs.inc"] = "WHERE EQU " + std::to_string(index) + "\n";
        }
        AssemblerOptions options;
        options.include_dirs = {"inc1", "inc2"};
        Assembly assembly = assemble_files(files, "src/main.asm", options);
        ASSERT_TRUE(assembly.ok()) << c.name << "\n" << joined_errors(assembly);
        EXPECT_EQ(symbol_value(assembly, "WHERE"), c.expected) << c.name;
    }
}

// The message lists src before the two option folders although it is in no option: it is the
// folder of the including file, taken from the path src/main.asm.
TEST(Include, MissingFileNamesTheFoldersSearched) {
    MemoryFiles files;
    files.files["src/main.asm"] = " NOP\n INCLUDE \"defs.inc\"\n";
    AssemblerOptions options;
    options.include_dirs = {"inc1", "inc2"};
    std::vector<std::string> errors = error_texts(assemble_files(files, "src/main.asm", options));
    // This must stop the test on a mismatch, since errors[0] below would read past the end of an
    // empty vector.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "src/main.asm:2: include file not found: 'defs.inc' (looked in src, inc1, inc2)");
}

// Whatever stands first in the search under the name decides: a folder, a FIFO or a
// device there is named for what it is, and not passed over for a file further on.
TEST(Include, ANameThatIsNotASourceFileSaysWhatItIs) {
    const std::pair<PathKind, const char*> cases[] = {
        {PathKind::directory, "it is a folder"},
        {PathKind::fifo, "it is a FIFO"},
        {PathKind::character_device, "it is a character device"},
        {PathKind::block_device, "it is a block device"},
        {PathKind::other, "it is neither a file nor a folder"},
        {PathKind::regular_file, "it may not be read"},
    };
    for (const auto& [kind, reason] : cases) {
        MemoryFiles files;
        files.files["src/main.asm"] = " NOP\n INCLUDE \"defs.inc\"\n";
        // An entry in others gives the path a kind but no text. With regular_file this stands for
        // a file that exists and cannot be read.
        files.others["src/defs.inc"] = kind;
        // A readable file waits in the next folder. If the search passed over the odd entry in
        // src, the source would assemble and the single expected error would be absent.
        files.files["inc/defs.inc"] = "X EQU 1\n";
        AssemblerOptions options;
        options.include_dirs = {"inc"};
        std::vector<std::string> errors =
            error_texts(assemble_files(files, "src/main.asm", options));
        ASSERT_EQ(errors.size(), 1u) << reason;
        EXPECT_EQ(errors[0], std::string("src/main.asm:2: cannot include 'defs.inc' "
                                         "(src/defs.inc): ") +
                                 reason);
    }
}

TEST(Include, AMainSourceThatIsNotAFileSaysWhatItIs) {
    const std::pair<PathKind, const char*> cases[] = {
        {PathKind::missing, "there is no such file"},
        {PathKind::fifo, "it is a FIFO"},
        {PathKind::directory, "it is a folder"},
    };
    for (const auto& [kind, reason] : cases) {
        MemoryFiles files;
        // For the missing kind nothing is entered at all, so the path is simply unknown to the
        // file set.
        if (kind != PathKind::missing) files.others["main.asm"] = kind;
        std::vector<std::string> errors = error_texts(assemble_files(files, "main.asm"));
        ASSERT_EQ(errors.size(), 1u) << reason;
        // No line number follows the file name here, unlike the INCLUDE errors, because no source
        // line asked for the file.
        EXPECT_EQ(errors[0], std::string("main.asm: cannot read the source file: ") + reason);
    }
}

// A chain of includes as deep as a script may make: the bound is an error on the line of
// the INCLUDE that would pass it, and a chain that stays within it assembles.
TEST(Include, NestingPastTheBoundIsAnErrorNotACrash) {
    // Builds main.asm and the files f1.inc to f<length>.inc, each including the next, with last as
    // the text of the final one. For length 3, main includes f1, f1 includes f2, f2 includes f3,
    // and f3 holds last. For length 1 the loop does not run and f1 holds last directly.
    auto chain = [](int length, const std::string& last) {
        MemoryFiles files;
        files.files["main.asm"] = " INCLUDE \"f1.inc\"\n";
        for (int i = 1; i < length; ++i) {
            files.files["f" + std::to_string(i) + ".inc"] =
                " INCLUDE \"f" + std::to_string(i + 1) + ".inc\"\n";
        }
        files.files["f" + std::to_string(length) + ".inc"] = last;
        return files;
    };
    MemoryFiles deepest = chain(kDeepestInclude, " FCB 7\n");
    Assembly within = assemble_files(deepest, "main.asm");
    ASSERT_TRUE(within.ok()) << joined_errors(within);
    EXPECT_EQ(assembled_bytes(within), std::vector<int>{7});

    for (int length : {kDeepestInclude + 1, 20000}) {
        MemoryFiles files = chain(length, " FCB 7\n");
        std::vector<std::string> errors = error_texts(assemble_files(files, "main.asm"));
        ASSERT_EQ(errors.size(), 1u) << length;
        EXPECT_EQ(errors[0], "f64.inc:1: INCLUDE nested too deeply (more than 64 levels)")
            << length;
    }
}

// outer.inc is found through the inc option, and its own INCLUDE must then look in inc/lib.
// Starting from the main source's folder instead would find src/inner.inc and emit 99.
TEST(Include, NestedIncludesStartFromTheirOwnFolder) {
    MemoryFiles files;
    files.files["src/main.asm"] = " INCLUDE \"lib/outer.inc\"\n";
    files.files["inc/lib/outer.inc"] = " INCLUDE \"inner.inc\"\n FCB 1\n";
    files.files["inc/lib/inner.inc"] = " FCB 2\n";
    files.files["src/inner.inc"] = " FCB 99\n";  // must not be taken: wrong folder
    AssemblerOptions options;
    options.include_dirs = {"inc"};
    Assembly assembly = assemble_files(files, "src/main.asm", options);
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    // The byte of inner.inc comes first because its INCLUDE stands before FCB 1 in outer.inc.
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{2, 1}));
}

TEST(Include, ErrorsNameTheIncludedFileAndItsLine) {
    MemoryFiles files;
    files.files["main.asm"] = " NOP\n INCLUDE \"part.inc\"\n FROB\n";
    files.files["part.inc"] = " NOP\n LDQ\n";
    std::vector<std::string> errors = error_texts(assemble_files(files, "main.asm"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "part.inc:2: unknown mnemonic 'LDQ'");
    EXPECT_EQ(errors[1], "main.asm:3: unknown mnemonic 'FROB'");
}

TEST(Include, CyclesAreErrors) {
    MemoryFiles files;
    files.files["a.asm"] = " FCB 1\n INCLUDE \"b.inc\"\n";
    files.files["b.inc"] = " FCB 2\n INCLUDE \"a.asm\"\n";
    std::vector<std::string> errors = error_texts(assemble_files(files, "a.asm"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "b.inc:2: include cycle: 'a.asm' is already being assembled");

    // The shortest cycle, a file that includes itself. The earlier files stay in the set but this
    // source does not refer to them.
    files.files["self.asm"] = " INCLUDE \"self.asm\"\n";
    errors = error_texts(assemble_files(files, "self.asm"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("include cycle"), std::string::npos);
}

// A file counts towards a cycle only while it is still being assembled. The first byte.inc has
// ended when the second INCLUDE is reached, so its byte is emitted twice.
TEST(Include, SameFileTwiceInARowIsNoCycle) {
    MemoryFiles files;
    files.files["main.asm"] = " INCLUDE \"byte.inc\"\n INCLUDE \"byte.inc\"\n";
    files.files["byte.inc"] = " FCB 5\n";
    Assembly assembly = assemble_files(files, "main.asm");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{5, 5}));
}

// The 99 after END must be dropped while the 2 in main.asm is kept, which tells an END that closes
// one file from an END that stops the whole assembly.
TEST(Include, EndClosesOnlyTheIncludedFile) {
    MemoryFiles files;
    files.files["main.asm"] = " INCLUDE \"part.inc\"\n FCB 2\n";
    files.files["part.inc"] = " FCB 1\n END\n FCB 99\n";
    Assembly assembly = assemble_files(files, "main.asm");
    ASSERT_TRUE(assembly.ok()) << joined_errors(assembly);
    EXPECT_EQ(assembled_bytes(assembly), (std::vector<int>{1, 2}));
}

// Joined as plain text, the two files would hold a matched IF and ENDIF and give no error. Two
// errors show that the open IF is reported when part.inc ends and is not left for main.asm to
// close.
TEST(Include, ConditionalsMustCloseInTheirOwnFile) {
    MemoryFiles files;
    files.files["main.asm"] = " INCLUDE \"part.inc\"\n ENDIF\n";
    files.files["part.inc"] = " IF 1\n";
    std::vector<std::string> errors = error_texts(assemble_files(files, "main.asm"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "part.inc:1: IF without ENDIF");
    EXPECT_EQ(errors[1], "main.asm:2: ENDIF without IF");
}

}  // namespace
