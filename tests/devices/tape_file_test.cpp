// The tape's K7 file: write-back that never costs the user's file, very large files and
// memory running out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "core/message_numbers.h"
#include "tests/devices/tape_fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
#else
constexpr bool kUnderSanitizer = false;
#endif

// A mounted writable tape whose content differs from its file.
class TapeWriteBackTest : public TapeTest {
  protected:
    void SetUp() override {
        TapeTest::SetUp();
        mount_bytes("t.k7", original, 0);
        tape_seek(tape.length);
        write_bytes(pattern_bytes(3000));
        modified = tape_content();
    }

    // Puts a folder with a file in it where the K7 file was: no file can be renamed
    // over it, whoever runs the test.
    void make_target_unreplaceable() {
        fs::remove(scratch.file("t.k7"));
        fs::create_directory(scratch.file("t.k7"));
        scratch.write("t.k7/inside", {1});
    }

    const Bytes original = pattern_bytes(600);
    Bytes modified;
};

TEST_F(TapeWriteBackTest, WritesTheWholeTapeAndClearsDirty) {
    EXPECT_EQ(tape_save_back(), 0);
    EXPECT_EQ(scratch.read("t.k7"), modified);
    EXPECT_EQ(tape.dirty, 0);
    EXPECT_THAT(scratch.entries(), ElementsAre("t.k7")) << "no temporary file is left";
}

TEST_F(TapeWriteBackTest, FailingHalfWayLeavesTheFileIntactAndTheTapeDirty) {
    // The write stops after 1024 bytes, as on a full disk.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1024;
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    int result = tape_save_back();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(scratch.read("t.k7"), original);
    EXPECT_EQ(tape.dirty, 1);
    EXPECT_EQ(tape_content(), modified);
    EXPECT_THAT(scratch.entries(), ElementsAre("t.k7")) << "the partial file is removed";

    EXPECT_EQ(tape_save_back(), 0) << "a later write-back tries again";
    EXPECT_EQ(scratch.read("t.k7"), modified);
}

TEST_F(TapeWriteBackTest, ATargetThatCannotBeReplacedKeepsTheTapeDirty) {
    make_target_unreplaceable();
    EXPECT_EQ(tape_save_back(), -1);
    EXPECT_EQ(tape.dirty, 1);
    EXPECT_TRUE(fs::is_directory(scratch.file("t.k7")));
    EXPECT_EQ(scratch.read("t.k7/inside"), Bytes({1}));
    EXPECT_THAT(scratch.entries(), ElementsAre("t.k7"));
}

TEST_F(TapeWriteBackTest, AReadOnlyFolderKeepsTheOriginalFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    fs::permissions(scratch.folder(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(tape_save_back(), -1);
    fs::permissions(scratch.folder(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(scratch.read("t.k7"), original);
    EXPECT_EQ(tape.dirty, 1);
}

TEST_F(TapeWriteBackTest, UnloadKeepsATapeWhoseChangesCannotBeWritten) {
    make_target_unreplaceable();
    tape_unload();
    EXPECT_EQ(tape.loaded, 1);
    EXPECT_EQ(tape.dirty, 1);
    EXPECT_EQ(tape_content(), modified);
    EXPECT_THAT(headless_host.warnings, ElementsAre(kTapeOpenErrorMessage));
}

TEST_F(TapeWriteBackTest, ReopenKeepsChangesThatCannotBeWritten) {
    make_target_unreplaceable();
    tape_load(0);
    EXPECT_EQ(tape.loaded, 1);
    EXPECT_EQ(tape.dirty, 1);
    EXPECT_EQ(tape.position, 0) << "a cold start rewinds the tape";
    EXPECT_EQ(tape_content(), modified);
}

TEST_F(TapeWriteBackTest, KeepsTheFilePermissions) {
    fs::permissions(scratch.file("t.k7"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(tape_save_back(), 0);
    EXPECT_EQ(fs::status(scratch.file("t.k7")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TapeWriteBackTest, ALinkedTapeIsWrittenThroughTheLink) {
    fs::rename(scratch.file("t.k7"), scratch.file("real.k7"));
    fs::create_symlink(scratch.file("real.k7"), scratch.file("t.k7"));
    ASSERT_EQ(tape_save_back(), 0);
    EXPECT_TRUE(fs::is_symlink(scratch.file("t.k7")));
    EXPECT_EQ(scratch.read("real.k7"), modified);
}

TEST_F(TapeTest, ALargeFileLoadsWhole) {
    const Bytes content = pattern_bytes(8 << 20);
    mount_bytes("big.k7", content, 1);
    ASSERT_EQ(tape.loaded, 1);
    EXPECT_EQ(tape.length, 8 << 20);
    EXPECT_EQ(tape_content(), content);
    tape_seek(tape.length - 2);
    EXPECT_EQ(read_bytes(2), Bytes(content.end() - 2, content.end()));
    EXPECT_EQ(tape_read_byte(), 0);
    EXPECT_THAT(headless_host.warnings, ElementsAre(kTapeEndMessage));
}

TEST_F(TapeTest, AFileTooLongForATapeIsRefusedUntouched) {
    // A sparse file: large on paper, nothing written.
    const std::uintmax_t size = static_cast<std::uintmax_t>(kTapeMaxCapacity) + 1;
    { std::ofstream(scratch.file("huge.k7"), std::ios::binary); }
    std::error_code error;
    fs::resize_file(scratch.file("huge.k7"), size, error);
    if (error) GTEST_SKIP() << "no sparse files here: " << error.message();

    mount("huge.k7", 0);
    EXPECT_EQ(tape.loaded, 0);
    EXPECT_EQ(tape.data, nullptr);
    EXPECT_EQ(fs::file_size(scratch.file("huge.k7")), size);
}

// The address space a process may still grow by, from now.
void limit_address_space_growth(std::uintmax_t bytes) {
    std::ifstream statm("/proc/self/statm");
    std::uintmax_t pages = 0;
    statm >> pages;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max =
        pages * static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE)) + bytes;
    setrlimit(RLIMIT_AS, &limit);
}

TEST_F(TapeTest, NoMemoryToLoadLeavesNoTape) {
    if (kUnderSanitizer) GTEST_SKIP() << "the sanitizer reserves the address space itself";
    { std::ofstream(scratch.file("big.k7"), std::ios::binary); }
    fs::resize_file(scratch.file("big.k7"), 256u << 20);
    // The child forks from here, so the parent keeps the scratch folder to remove.
    EXPECT_EXIT(
        {
            limit_address_space_growth(64u << 20);
            mount("big.k7", 0);
            bool consistent = tape.loaded == 0 && tape.data == nullptr && tape.length == 0 &&
                              tape.capacity == 0 && tape_read_byte() == 0;
            std::_Exit(consistent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TapeTest, NoMemoryToGrowDropsTheByteAndKeepsTheTape) {
    if (kUnderSanitizer) GTEST_SKIP() << "the sanitizer reserves the address space itself";
    const int size = 32 << 20;
    mount_bytes("big.k7", pattern_bytes(static_cast<std::size_t>(size)), 0);
    ASSERT_EQ(tape.loaded, 1);
    EXPECT_EXIT(
        {
            tape_seek(tape.length);
            write_bytes(Bytes(kTapeSlackBytes, 0x5A));  // fills the buffer exactly
            limit_address_space_growth(16u << 20);      // doubling needs 64 MB more
            tape_write_byte(0x66);
            const std::uint8_t* data = tape.data.get();
            bool consistent = tape.length == size + kTapeSlackBytes &&
                              tape.capacity == tape.length && tape.position == tape.length &&
                              data[0] == 0 && data[size - 1] == (size - 1) % 251 &&
                              data[tape.length - 1] == 0x5A;
            std::_Exit(consistent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
