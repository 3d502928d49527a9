// The tape's K7 file: write-back that never costs the user's file, very large files and
// memory running out.
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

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

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

struct Attributes {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

Attributes attributes_of(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return {info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
}

bool operator==(const Attributes& a, const Attributes& b) {
    return a.owner == b.owner && a.group == b.group && a.mode == b.mode;
}

void PrintTo(const Attributes& a, std::ostream* os) {
    *os << a.owner << ":" << a.group << " " << std::oct << a.mode << std::dec;
}

// Runs the write-back as the program would run it: as this process's user, or, for the
// cases about another user, in a child that has become nobody. 0 when the tape was
// written back, -1 when it was refused with the tape still dirty; 2 when the child could
// not take nobody's identity, 3 when a refusal left the tape clean.
int save_back_as(bool as_nobody) {
    if (!as_nobody) return tape_save_back();
    pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(2);
        }
        int result = tape_save_back();
        ::_exit(result == 0 ? 0 : tape.dirty == 1 ? 1 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return 4;
    int code = WEXITSTATUS(status);
    return code == 0 ? 0 : code == 1 ? -1 : code;
}

struct WriteBackCase {
    const char* what;
    bool as_nobody;   // run the write-back as nobody (needs the administrator)
    Attributes file;  // the K7 file as the test leaves it
    bool written;     // whether the write-back may replace it
};

// Who may write a K7 decides, not who may write its folder: the folder is open to
// everyone here, so a rename would go through for any user.
TEST_F(TapeWriteBackTest, OnlyAFileTheUserMayWriteIsWrittenBackAndItKeepsItsAttributes) {
    const uid_t me = ::geteuid();
    const gid_t my_group = ::getegid();
    const WriteBackCase cases[] = {
        {"read-only for everyone, even the administrator", false, {me, my_group, 0444}, false},
        {"no write bit at all", false, {me, my_group, 0000}, false},
        {"the owner's own file", false, {me, my_group, 0640}, true},
        {"set-group-id kept with its group", false, {me, my_group, 02664}, true},
        {"the administrator's file, for nobody", true, {kRoot, kRoot, 0644}, false},
        {"a group nobody is in may write it", true, {kRoot, kRoot, 0664}, false},
        {"nobody's group may only read it", true, {kRoot, kNoGroup, 0640}, false},
        {"nobody's read-only file", true, {kNobody, kNoGroup, 0444}, false},
        {"nobody's own file", true, {kNobody, kNoGroup, 0604}, true},
        {"given away, rewritten by the administrator", false, {kNobody, kNoGroup, 0604}, true},
    };
    const bool root = me == kRoot;
    fs::permissions(scratch.folder(), fs::perms::all);
    for (const WriteBackCase& c : cases) {
        if ((c.as_nobody || c.file.owner != me) && !root) continue;  // needs the administrator
        SCOPED_TRACE(c.what);
        scratch.write("t.k7", original);
        std::string file = scratch.file("t.k7");
        ASSERT_EQ(::chown(file.c_str(), c.file.owner, c.file.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.file.mode), 0);
        tape.dirty = 1;

        EXPECT_EQ(save_back_as(c.as_nobody), c.written ? 0 : -1);
        EXPECT_EQ(scratch.read("t.k7"), c.written ? modified : original);
        EXPECT_EQ(attributes_of(file), c.file);
        EXPECT_THAT(scratch.entries(), ElementsAre("t.k7")) << "no temporary file is left";
    }
}

TEST_F(TapeWriteBackTest, AReadOnlyFileKeepsTheChangesInMemoryAsAnyFailedWriteBack) {
    fs::permissions(scratch.file("t.k7"), fs::perms::owner_read | fs::perms::group_read);
    tape_unload();
    EXPECT_EQ(tape.loaded, 1);
    EXPECT_EQ(tape.dirty, 1);
    EXPECT_EQ(tape_content(), modified);
    EXPECT_THAT(headless_host.warnings, ElementsAre(kTapeOpenErrorMessage));
    EXPECT_EQ(scratch.read("t.k7"), original);

    tape_load(0);  // a cold start keeps them too, rewound
    EXPECT_EQ(tape.dirty, 1);
    EXPECT_EQ(tape.position, 0);
    EXPECT_EQ(tape_content(), modified);

    fs::permissions(scratch.file("t.k7"), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(tape_save_back(), 0) << "once the user may write it, the next write-back does";
    EXPECT_EQ(scratch.read("t.k7"), modified);
}

// Writing in place would keep the other names up to date, but a full disk half-way
// would leave the file neither old nor new: the tape's name gets the new file, the
// other names keep the old contents.
TEST_F(TapeWriteBackTest, AFileWithOtherHardLinksIsReplacedUnderTheTapesNameOnly) {
    fs::create_hard_link(scratch.file("t.k7"), scratch.file("other.k7"));
    ASSERT_EQ(tape_save_back(), 0);
    EXPECT_EQ(scratch.read("t.k7"), modified);
    EXPECT_EQ(scratch.read("other.k7"), original);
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
