// The file-system module on this system: the kind of every sort of path, file identity,
// reading that never waits on a FIFO, who may write a file, safe replacement that keeps
// mode and owner and never touches a folder, device or FIFO, and writing into streams.
// Each test works in a scratch folder of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/file_system.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWatchdogSeconds = 10;  // a call that blocks ends the test program instead
// The ids are plain numbers, so no entry for them is needed in the user or group database: chown,
// setuid and setgid take the numbers as they are.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// The effective id decides, because that is what the system judges for chown, mknod and a change
// of identity. Tests that need these skip themselves or leave out a case when the answer is false.
bool running_as_root() {
    return ::geteuid() == 0;
}

// The mask 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file type
// that st_mode also carries. A failed stat gives 0, so a file that has vanished fails a comparison
// with any non-zero mode. Links are followed.
mode_t mode_of(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// GoogleTest builds a new fixture object for each test, so folder_ and the watchdog belong to one
// test, and names such as "file" can be used again in the next one without meeting.
class FileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so it needs a string it may modify. folder_ is
        // set after it succeeds: a failed assertion leaves SetUp with folder_ still empty, and
        // TearDown, which runs all the same, then has no folder to remove.
        std::string pattern = (fs::temp_directory_path() / "zelmorand-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::alarm(kWatchdogSeconds);
    }
    // The alarm is process-wide, so it is cancelled here; left pending, it would go off in
    // whatever runs after this test.
    void TearDown() override {
        ::alarm(0);
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test. It removes symbolic links themselves, not what they point to.
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    // The name has to be relative: joining an absolute path with operator/ would drop folder_ and
    // lead out of the scratch folder.
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // The unnamed ofstream is destroyed at the end of its statement, so the bytes are flushed and
    // the file closed before chmod. The chmod sets the mode exactly, where creation alone would be
    // cut by the umask. An existing file is truncated and keeps its owner.
    std::string write(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
        std::ofstream(path(name), std::ios::binary) << bytes;
        ::chmod(path(name).c_str(), mode);
        return path(name);
    }
    // A file that cannot be opened reads as an empty string, so compare with contents that are not
    // empty when the file must exist.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns a string.
    std::string make_fifo(const std::string& name) {
        EXPECT_EQ(::mkfifo(path(name).c_str(), 0666), 0);
        return path(name);
    }
    std::string make_folder(const std::string& name) {
        fs::create_directory(path(name));
        return path(name);
    }
    // It is bind that creates the socket file, and closing the descriptor does not unlink it. The
    // address starts zeroed and strncpy leaves its last byte alone, so the path stays terminated;
    // the whole path has to fit into sun_path.
    std::string make_socket(const std::string& name) {
        int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path(name).c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(descriptor);  // the socket file stays
        return path(name);
    }
    // The target is stored as given and need not exist, which is how the dangling links are made.
    // A relative target such as "real" is resolved from the folder that holds the link, not from
    // the working directory.
    std::string link(const std::string& name, const std::string& target) {
        fs::create_symlink(target, path(name));
        return path(name);
    }
    // The names in the folder, to catch a temporary file left behind.
    std::vector<std::string> entries() const {
        // The iterator gives names in no fixed order, so they are sorted and two lists can be
        // compared directly. Links are listed by their own name, even when they lead nowhere.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

// A block device to look at, if the system shows one.
std::string some_block_device() {
    // The type is checked as well as the existence, since a name may exist without being a block
    // device. When no candidate fits, the answer is an empty string and the caller leaves its case
    // out.
    for (const char* candidate : {"/dev/loop0", "/dev/vda", "/dev/sda", "/dev/nvme0n1"}) {
        struct stat info {};
        if (::stat(candidate, &info) == 0 && S_ISBLK(info.st_mode)) return candidate;
    }
    return {};
}

TEST_F(FileSystemTest, TellsTheKindOfEverySortOfPathWithoutOpeningIt) {
    struct KindCase {
        std::string path;
        PathKind kind;
        const char* description;
    };
    // The entries of a braced list are evaluated from left to right, so the helpers create "file",
    // "folder" and "fifo" before the later rows link to them. A path below a regular file can name
    // nothing, so it counts as missing and not as a separate error.
    std::vector<KindCase> cases = {
        {write("file", "x"), PathKind::regular_file, "a regular file"},
        {make_folder("folder"), PathKind::directory, "a folder"},
        {make_fifo("fifo"), PathKind::fifo, "a FIFO"},  // opening it would block
        {"/dev/null", PathKind::character_device, "a character device"},
        {make_socket("socket"), PathKind::other, "neither a file nor a folder"},
        {path("absent"), PathKind::missing, "missing"},
        {link("to-file", path("file")), PathKind::regular_file, "a regular file"},
        {link("to-folder", "folder"), PathKind::directory, "a folder"},
        {link("to-fifo", path("fifo")), PathKind::fifo, "a FIFO"},
        {link("to-nothing", path("absent")), PathKind::missing, "missing"},
        {path("file") + "/below", PathKind::missing, "missing"},
    };
    // Containers often show no block device, so this row is added at run time and the test passes
    // without it.
    if (std::string block = some_block_device(); !block.empty()) {
        cases.push_back({block, PathKind::block_device, "a block device"});
    }
    for (const KindCase& c : cases) {
        EXPECT_EQ(path_kind(c.path), c.kind) << c.path;
        EXPECT_STREQ(path_kind_description(path_kind(c.path)), c.description) << c.path;
    }
}

TEST_F(FileSystemTest, SameFileFollowsEveryWayToReachAFile) {
    std::string file = write("file", "same");
    std::string twin = write("twin", "same");  // equal contents, another file
    make_folder("sub");
    // A hard link is a second directory entry for the same inode, so identity must match although
    // the names differ; "twin" is the opposite case, with equal bytes in another inode.
    fs::create_hard_link(file, path("hard"));
    link("soft", file);
    struct SameCase {
        std::string a;
        std::string b;
        bool same;
    };
    // For "sub/../file" the system walks through each part of the path, so the folder "sub" has to
    // exist for that row to reach the file.
    const SameCase cases[] = {
        {file, file, true},
        {file, path("sub/../file"), true},
        {file, path("hard"), true},
        {path("soft"), path("hard"), true},
        {file, twin, false},
        {file, path("absent"), false},
        {path("absent"), path("absent"), false},  // nothing is there to be the same
    };
    for (const SameCase& c : cases) EXPECT_EQ(same_file(c.a, c.b), c.same) << c.a << " " << c.b;

    // The identity is also asked for directly: two names of one file must give the same index, and
    // an absent path must be reported by the return value.
    FileIdentity first;
    FileIdentity second;
    ASSERT_TRUE(file_identity(file, first));
    ASSERT_TRUE(file_identity(path("hard"), second));
    EXPECT_EQ(first.index, second.index);
    EXPECT_FALSE(file_identity(path("absent"), first));
}

TEST_F(FileSystemTest, OpensOnlyRegularFilesAndNeverWaits) {
    std::string file = write("file", "contents");
    PathKind kind = PathKind::missing;
    // The caller owns the stream that comes back and closes it with fclose. The kind is filled in
    // through the second argument, on success and on refusal alike.
    std::FILE* opened = open_regular_file(file, kind);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(kind, PathKind::regular_file);
    // The buffer is zeroed and larger than the contents: 8 of 16 bytes are filled, so the ninth
    // ends the string for the comparison. Asking for 16 also shows that no more than 8 come.
    char buffer[16] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, opened), 8u);
    EXPECT_STREQ(buffer, "contents");
    std::uint64_t size = 0;
    EXPECT_TRUE(opened_file_size(opened, size));
    EXPECT_EQ(size, 8u);
    std::fclose(opened);

    // Sizes past 32 bits come whole (a sparse file: large on paper, nothing written).
    constexpr std::uint64_t kLarge = (std::uint64_t{1} << 32) + 7;
    std::string large = write("large", "");
    // kLarge is 4294967303, so a size cut to 32 bits would come out as 7. A file system that
    // cannot hold such a file makes truncate fail, and this part is then passed over.
    if (::truncate(large.c_str(), static_cast<off_t>(kLarge)) == 0) {
        opened = open_regular_file(large, kind);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened_file_size(opened, size));
        EXPECT_EQ(size, kLarge);
        std::fclose(opened);
    }

    // A FIFO with no writer: a plain open would wait for one for ever (the watchdog
    // would end the test program).
    struct RefusedCase {
        std::string path;
        PathKind kind;
    };
    // The rows run from left to right here too, so the FIFO exists before the link to it is made.
    // The link must be refused with the kind of its target.
    const RefusedCase refused[] = {
        {make_fifo("fifo"), PathKind::fifo},
        {link("to-fifo", path("fifo")), PathKind::fifo},
        {make_folder("folder"), PathKind::directory},
        {"/dev/zero", PathKind::character_device},  // would read for ever
        {make_socket("socket"), PathKind::other},
        {path("absent"), PathKind::missing},
    };
    // Both ways in are tried on each path, and both must name the kind they found, so that a
    // caller can say why the file was refused. The limit of 100 does not come into play, because
    // the refusal is about the kind.
    for (const RefusedCase& c : refused) {
        EXPECT_EQ(open_regular_file(c.path, kind), nullptr) << c.path;
        EXPECT_EQ(kind, c.kind) << c.path;
        FileContents contents = read_regular_file(c.path, 100);
        EXPECT_FALSE(contents.ok) << c.path;
        EXPECT_EQ(contents.kind, c.kind) << c.path;
    }
}

TEST_F(FileSystemTest, ReadsWholeFilesUpToTheLimit) {
    // The size is chosen so that one read of a usual buffer cannot fetch it all; losing or
    // repeating a block would show in the comparison of the bytes below.
    std::string big(200000, 'b');  // several blocks of reading
    write("big", big);
    write("empty", "");
    struct ReadCase {
        const char* name;
        std::size_t limit;
        bool ok;
        bool too_large;
    };
    // The limit is inclusive: 200000 bytes pass with a limit of 200000 and are too large with
    // 199999. An empty file passes even with a limit of 0, so 0 does not mean "no limit", nor is
    // it an error.
    const ReadCase cases[] = {
        {"big", 200000, true, false}, {"big", 199999, false, true}, {"big", 10, false, true},
        {"empty", 0, true, false},    {"empty", 10, true, false},
    };
    for (const ReadCase& c : cases) {
        FileContents contents = read_regular_file(path(c.name), c.limit);
        EXPECT_EQ(contents.ok, c.ok) << c.name << " " << c.limit;
        EXPECT_EQ(contents.too_large, c.too_large) << c.name << " " << c.limit;
        // A file over the limit is still reported as a regular file, which lets a caller tell "too
        // large" from "wrong kind".
        EXPECT_EQ(contents.kind, PathKind::regular_file);
        if (c.ok) {
            EXPECT_EQ(contents.bytes, read(c.name));
        }
    }
}

TEST_F(FileSystemTest, AFileWithoutWriteBitsIsReadOnlyEvenForTheAdministrator) {
    struct ModeCase {
        mode_t mode;
        bool writable;
    };
    // The system lets root write a file of mode 0444, so asking it for access would answer yes;
    // the expected answers follow the write bits instead. Mode 0200 shows that the right to read
    // plays no part.
    const ModeCase cases[] = {{0644, true}, {0200, true}, {0444, false}, {0000, false}};
    for (const ModeCase& c : cases) {
        std::string file = write("file", "x", c.mode);
        EXPECT_EQ(may_write_file(file), c.writable) << std::oct << c.mode;
    }
    EXPECT_FALSE(may_write_file(path("absent")));
}

// The owner, group and other classes, judged for an ordinary user: a child process that
// takes the identity of nobody asks about files set up by the administrator.
TEST_F(FileSystemTest, OrdinaryUserMayWriteOnlyWhatTheirClassAllows) {
    // Changing owners and taking another identity both need root. GTEST_SKIP leaves the test body
    // at once and reports the test as skipped, not as passed.
    if (!running_as_root()) GTEST_SKIP() << "needs the administrator to take another identity";
    ::chmod(folder_.c_str(), 0755);  // nobody must reach the files
    struct ClassCase {
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool writable;  // for nobody:nogroup
    };
    // Exactly one class applies: the owner's if the user matches, else the group's if a group
    // matches, else the others'. With 0:nogroup and 0646, nobody falls into the group class, whose
    // digit 4 has no write bit, so the 6 for others is not consulted and the answer is no.
    const ClassCase cases[] = {
        {0, 0, 0644, false},              // someone else's file
        {0, 0, 0646, true},               // others may write
        {0, kNoGroup, 0664, true},        // the group may write
        {0, kNoGroup, 0646, false},       // the group class decides, not the others'
        {kNobody, 0, 0644, true},         // their own file
        {kNobody, 0, 0466, false},        // the owner class decides
        {kNobody, kNoGroup, 0444, false}  // their own read-only file
    };
    for (const ClassCase& c : cases) {
        std::string file = write("file", "x", c.mode);
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        // Giving up root cannot be undone, so it happens in a child for each row; the parent stays
        // root and can set up the next file.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The order matters: once setuid has dropped root, the process may no longer change
            // its groups. Clearing the extra groups matters too: an inherited group 0 would put
            // the 0:0 0646 row into the group class and turn its yes into a no. The child leaves
            // by _exit, so it runs no exit handlers and does not flush output buffers copied from
            // the parent.
            bool dropped =
                ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0;
            ::_exit(!dropped ? 2 : may_write_file(file) ? 1 : 0);
        }
        // The parent's alarm keeps running while it waits, so a child that hangs is covered by the
        // watchdog as well.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // The child answers with 1 for writable and 0 for not. Its 2 means that the identity could
        // not be dropped, which matches neither and so fails the row instead of passing for an
        // answer.
        EXPECT_EQ(WEXITSTATUS(status), c.writable ? 1 : 0)
            << c.owner << ":" << c.group << " " << std::oct << c.mode;
    }
}

TEST_F(FileSystemTest, ReplacingWritesANewFileOrKeepsTheModeOfTheOldOne) {
    // The umask can be read only by setting it, so it is set to some value and put back at once,
    // before any file is made.
    mode_t mask = ::umask(022);
    ::umask(mask);
    FileWrite created = replace_file(path("new"), "fresh", 5);
    EXPECT_TRUE(created.ok);
    // The kind tells what stood at the path before the write, so a newly created file reports
    // missing together with ok.
    EXPECT_EQ(created.kind, PathKind::missing);
    EXPECT_EQ(read("new"), "fresh");
    // A new file gets the mode an ordinary creation would give: with a umask of 022 that is 0644.
    // A temporary file made private for safety must not pass its narrow mode on.
    EXPECT_EQ(mode_of(path("new")), 0666 & ~mask);

    // Under the common umask of 022 a new file would have 0644, so finding 0640 afterwards shows
    // that the mode was taken from the old file.
    write("old", "old contents", 0640);
    FileWrite replaced = replace_file(path("old"), "new", 3);
    EXPECT_TRUE(replaced.ok);
    EXPECT_EQ(replaced.kind, PathKind::regular_file);
    EXPECT_EQ(read("old"), "new");
    EXPECT_EQ(mode_of(path("old")), 0640u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"new", "old"}));  // no temporary file left
}

TEST_F(FileSystemTest, ReplacingKeepsTheOwnerAndGroup) {
    if (!running_as_root()) GTEST_SKIP() << "only the administrator may give a file away";
    // The replacement is done by root, so without a transfer the new file would belong to root.
    // The mode 0604 is an unusual one, which a default would hardly produce by chance.
    std::string file = write("tape.k7", "old", 0604);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNoGroup), 0);
    ASSERT_TRUE(replace_file(file, "new", 3).ok);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNoGroup);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(read("tape.k7"), "new");
}

TEST_F(FileSystemTest, ReplacingFollowsALinkAndKeepsIt) {
    write("real", "old");
    // Renaming a new file onto the link's own name would turn the link into a regular file and
    // leave "real" with the old bytes. The link has to be resolved first, and the two checks below
    // look at both ends.
    link("link", "real");
    ASSERT_TRUE(replace_file(path("link"), "new", 3).ok);
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_EQ(read("real"), "new");
}

TEST_F(FileSystemTest, ReplacingRefusesWhatItMustNotTouch) {
    struct RefusalCase {
        std::string path;
        FileWriteProblem problem;
        PathKind kind;
        const char* description;
    };
    // The dangling link and the file in an absent folder both have the kind missing; the problem
    // tells them apart. The first is refused although its folder would accept a new file, and the
    // read-only file is refused for root as well.
    std::vector<RefusalCase> cases = {
        {write("read-only", "keep", 0444), FileWriteProblem::read_only, PathKind::regular_file,
         "it is read-only"},
        {make_folder("folder"), FileWriteProblem::wrong_kind, PathKind::directory,
         "it is a folder"},
        {make_fifo("fifo"), FileWriteProblem::wrong_kind, PathKind::fifo, "it is a FIFO"},
        {link("to-fifo", path("fifo")), FileWriteProblem::wrong_kind, PathKind::fifo,
         "it is a FIFO"},
        {make_socket("socket"), FileWriteProblem::wrong_kind, PathKind::other,
         "it is neither a file nor a folder"},
        {link("dangling", path("absent")), FileWriteProblem::broken_link, PathKind::missing,
         "it is a symbolic link that leads nowhere"},
        {path("no-folder/file"), FileWriteProblem::cannot_create, PathKind::missing,
         "no new file can be made in its folder (missing or read-only)"},
    };
    // Making a device node needs root, so this row exists only there. It comes before the list of
    // names is taken, so the node counts as part of the state to keep.
    if (running_as_root()) {  // a device node of its own, so that a fault costs nothing
        ASSERT_EQ(::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        cases.push_back({path("null"), FileWriteProblem::wrong_kind, PathKind::character_device,
                         "it is a character device"});
    }
    std::vector<std::string> before = entries();
    for (const RefusalCase& c : cases) {
        FileWrite refused = replace_file(c.path, "lost", 4);
        EXPECT_FALSE(refused.ok) << c.path;
        EXPECT_EQ(refused.problem, c.problem) << c.path;
        EXPECT_EQ(refused.kind, c.kind) << c.path;
        EXPECT_EQ(file_write_problem_description(refused), c.description) << c.path;
    }
    // This compares names alone; a file replaced under its own name would go unnoticed, hence the
    // checks of contents and kinds that follow.
    EXPECT_EQ(entries(), before);  // nothing added, nothing removed
    EXPECT_EQ(read("read-only"), "keep");
    EXPECT_EQ(path_kind(path("folder")), PathKind::directory);
    EXPECT_EQ(path_kind(path("fifo")), PathKind::fifo);
    EXPECT_TRUE(fs::is_symlink(path("dangling")));
    if (running_as_root()) {
        EXPECT_EQ(path_kind(path("null")), PathKind::character_device);
    }
}

TEST_F(FileSystemTest, APreparedReplacementTouchesNothingUntilCommitted) {
    write("file", "old");
    // The work is split in two: prepare_replacement stores the new contents apart and records them
    // here, then commit_replacement puts them in place or abandon_replacement drops them. Each
    // successful prepare is ended by one of the two.
    PendingReplacement pending;
    ASSERT_TRUE(prepare_replacement(path("file"), "new", 3, pending).ok);
    EXPECT_TRUE(pending.target_existed);
    EXPECT_EQ(read("file"), "old");
    abandon_replacement(pending);
    EXPECT_EQ(read("file"), "old");
    // The single name shows that abandoning also removed whatever had been stored in the folder.
    EXPECT_EQ(entries(), std::vector<std::string>{"file"});

    // The same object is prepared a second time, so abandoning must leave it fit for use again.
    ASSERT_TRUE(prepare_replacement(path("file"), "new", 3, pending).ok);
    EXPECT_TRUE(commit_replacement(pending));
    EXPECT_EQ(read("file"), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"file"});
}

TEST_F(FileSystemTest, WritesIntoDevicesAndFifosThatAreRead) {
    EXPECT_TRUE(write_into_stream("/dev/null", "discarded", 9).ok);

    std::string fifo = make_fifo("fifo");
    // Opening a FIFO for writing normally waits until a reader comes, which here would be for
    // ever, since this one thread plays both parts.
    FileWrite unread = write_into_stream(fifo, "x", 1);  // no reader: refused at once
    EXPECT_FALSE(unread.ok);
    EXPECT_EQ(unread.problem, FileWriteProblem::no_reader);
    EXPECT_EQ(file_write_problem_description(unread), "no program reads from the FIFO");

    // With O_NONBLOCK the open for reading returns at once although no writer exists yet. The
    // descriptor must stay open across the write: it counts as the reader, and it keeps the bytes
    // in the pipe after the writer has closed.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(write_into_stream(fifo, "through", 7).ok);
    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "through");
    ::close(reader);

    struct NotStreamCase {
        std::string path;
        PathKind kind;
    };
    // These are the paths for replace_file, not for a stream: a regular file must not be written
    // over in place, and an absent one must not be created. All three give wrong_kind, and the
    // kind tells which it was.
    const NotStreamCase cases[] = {
        {write("file", "keep"), PathKind::regular_file},
        {make_folder("folder"), PathKind::directory},
        {path("absent"), PathKind::missing},
    };
    for (const NotStreamCase& c : cases) {
        FileWrite refused = write_into_stream(c.path, "lost", 4);
        EXPECT_FALSE(refused.ok) << c.path;
        EXPECT_EQ(refused.problem, FileWriteProblem::wrong_kind) << c.path;
        EXPECT_EQ(refused.kind, c.kind) << c.path;
    }
    EXPECT_EQ(read("file"), "keep");
    EXPECT_FALSE(fs::exists(path("absent")));
}

// An output the user names: streams are written into, everything else goes through the
// safe replacement; the check made before an output is produced gives the same answer.
TEST_F(FileSystemTest, OutputsGoIntoStreamsAndReplaceOnlyRegularFiles) {
    // This FIFO gets a reader for the whole test, while "unread" in the table gets none; the pair
    // separates a refused FIFO from an accepted one.
    std::string fifo = make_fifo("fifo");
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    link("to-fifo", fifo);
    write("old", "old contents", 0640);
    mode_t mask = ::umask(022);
    ::umask(mask);

    // The problem is none for the rows that succeed, so it can be compared on each row after the
    // write.
    struct OutputCase {
        std::string path;
        bool ok;
        FileWriteProblem problem;
    };
    std::vector<OutputCase> cases = {
        {fifo, true, FileWriteProblem::none},
        {path("to-fifo"), true, FileWriteProblem::none},
        {path("old"), true, FileWriteProblem::none},
        {path("new"), true, FileWriteProblem::none},
        {make_fifo("unread"), false, FileWriteProblem::no_reader},
        {make_folder("folder"), false, FileWriteProblem::wrong_kind},
        {write("read-only", "keep", 0444), false, FileWriteProblem::read_only},
        {make_socket("socket"), false, FileWriteProblem::wrong_kind},
        {link("dangling", path("absent")), false, FileWriteProblem::broken_link},
        {path("no-folder/file"), false, FileWriteProblem::cannot_create},
    };
    if (running_as_root()) {  // a device node of its own, so that a fault costs nothing
        ASSERT_EQ(::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        cases.push_back({path("null"), true, FileWriteProblem::none});
    }
    // The check comes before the write for each path, as a program would do it; for "new" the
    // order matters, because the file exists once it has been written.
    for (const OutputCase& c : cases) {
        FileWrite checked = check_output_file(c.path);
        // A FIFO's reader can only be found by opening it, which the check never does.
        bool check_ok = c.ok || c.problem == FileWriteProblem::no_reader;
        // For "unread" the two answers differ on purpose: the check says yes and the write then
        // says no_reader. A caller must therefore still look at the result of the write.
        EXPECT_EQ(checked.ok, check_ok) << c.path;
        if (!check_ok) {
            EXPECT_EQ(checked.problem, c.problem) << c.path;
        }

        FileWrite written = write_output_file(c.path, "out", 3);
        EXPECT_EQ(written.ok, c.ok) << c.path;
        EXPECT_EQ(written.problem, c.problem) << c.path;
    }
    char buffer[16] = {};
    // The FIFO was written once by its own name and once through the link, 3 bytes each time, so 6
    // bytes wait in the pipe. The checks in between must have added nothing.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "outout");
    ::close(reader);
    EXPECT_EQ(path_kind(fifo), PathKind::fifo);
    EXPECT_TRUE(fs::is_symlink(path("to-fifo")));
    EXPECT_EQ(read("old"), "out");
    EXPECT_EQ(mode_of(path("old")), 0640u);
    EXPECT_EQ(mode_of(path("new")), 0666 & ~mask);
    EXPECT_EQ(read("read-only"), "keep");
    EXPECT_EQ(path_kind(path("folder")), PathKind::directory);
    EXPECT_EQ(path_kind(path("unread")), PathKind::fifo);
    if (running_as_root()) {
        EXPECT_EQ(path_kind(path("null")), PathKind::character_device);
    }
}

TEST_F(FileSystemTest, TwoNamesOfOnePlaceAreTheSameOutput) {
    std::string file = write("file", "x");
    make_folder("sub");
    fs::create_hard_link(file, path("hard"));
    link("soft", file);
    struct PlaceCase {
        std::string a;
        std::string b;
        bool same;
    };
    // Existing files are matched by identity, which covers hard and symbolic links. Names with
    // nothing behind them yet have no identity, so their folder and last part must decide; "sub"
    // exists so that "sub/../new" can be resolved.
    const PlaceCase cases[] = {
        {file, path("hard"), true},
        {file, path("soft"), true},
        {path("new"), path("sub/../new"), true},  // not there yet: compared by place
        {path("new"), path("./new"), true},
        {path("new"), path("other"), false},
        {file, path("new"), false},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(name_one_place(c.a, c.b), c.same) << c.a << " " << c.b;
    }
}

// Writes pieces into a stream and closes it; false when anything failed.
bool stream_pieces(const std::string& path, const std::vector<std::string>& pieces) {
    // The results of the single writes are not looked at, because a failed write must also make
    // close_output_stream return false. When the open is refused there is nothing to close.
    OutputStream stream;
    if (!open_output_stream(path, stream).ok) return false;
    for (const std::string& piece : pieces) write_output_stream(stream, piece.data(), piece.size());
    return close_output_stream(stream);
}

TEST_F(FileSystemTest, AStreamReplacesARegularFileOnlyWhenClosed) {
    write("trace.txt", "old", 0640);
    link("link.txt", path("trace.txt"));
    // One object serves two rounds here, so both closing and abandoning must leave it ready to be
    // opened again.
    OutputStream stream;
    ASSERT_TRUE(open_output_stream(path("link.txt"), stream).ok);
    EXPECT_TRUE(write_output_stream(stream, "one ", 4));
    EXPECT_TRUE(write_output_stream(stream, "two", 3));
    // The bytes have been accepted but are held apart from the target, so a program that stops
    // halfway leaves the old file intact.
    EXPECT_EQ(read("trace.txt"), "old") << "the old contents stay whole until the close";
    EXPECT_TRUE(close_output_stream(stream));
    EXPECT_EQ(read("trace.txt"), "one two");
    EXPECT_EQ(mode_of(path("trace.txt")), 0640u);
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(entries(), (std::vector<std::string>{"link.txt", "trace.txt"}));

    // Abandoned, nothing changes and nothing is left behind.
    ASSERT_TRUE(open_output_stream(path("trace.txt"), stream).ok);
    write_output_stream(stream, "lost", 4);
    abandon_output_stream(stream);
    EXPECT_EQ(read("trace.txt"), "one two");
    EXPECT_EQ(entries(), (std::vector<std::string>{"link.txt", "trace.txt"}));

    EXPECT_TRUE(stream_pieces(path("new.txt"), {"fresh"}));
    EXPECT_EQ(read("new.txt"), "fresh");
}

TEST_F(FileSystemTest, AStreamGoesIntoAFifoThatIsReadAndNeverReplacesIt) {
    std::string fifo = make_fifo("fifo");
    link("to-fifo", fifo);
    OutputStream stream;
    // The refusal comes from the open, through the link, so a caller learns of it before producing
    // any output.
    FileWrite unread = open_output_stream(path("to-fifo"), stream);  // refused at once
    EXPECT_FALSE(unread.ok);
    EXPECT_EQ(unread.problem, FileWriteProblem::no_reader);

    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(stream_pieces(path("to-fifo"), {"piece ", "by ", "piece"}));
    char buffer[32] = {};
    // The pieces have 6, 3 and 5 bytes, 14 together, and arrive in order. They can be read after
    // the close because the reader's descriptor has kept the pipe alive.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 14);
    EXPECT_STREQ(buffer, "piece by piece");
    EXPECT_EQ(path_kind(fifo), PathKind::fifo);

    // A reader that goes away makes the writes fail instead of ending the program.
    ASSERT_TRUE(open_output_stream(fifo, stream).ok);
    ::close(reader);
    // The open succeeded while a reader was there, and the last one is now gone. Such a write
    // raises SIGPIPE, whose default action ends the process, so reaching this check at all shows
    // that the signal was dealt with.
    EXPECT_FALSE(write_output_stream(stream, "nobody", 6));
    EXPECT_FALSE(close_output_stream(stream));
    EXPECT_EQ(path_kind(fifo), PathKind::fifo);
    EXPECT_EQ(entries(), (std::vector<std::string>{"fifo", "to-fifo"}));
}

TEST_F(FileSystemTest, AStreamRefusesWhatItMustNotTouch) {
    struct RefusalCase {
        std::string path;
        FileWriteProblem problem;
    };
    std::vector<RefusalCase> cases = {
        {write("read-only", "keep", 0444), FileWriteProblem::read_only},
        {make_folder("folder"), FileWriteProblem::wrong_kind},
        {make_socket("socket"), FileWriteProblem::wrong_kind},
        {link("dangling", path("absent")), FileWriteProblem::broken_link},
    };
    // The device is accepted as a stream, so it stays out of the table of refusals. It is written
    // before the names are listed and must still be a device afterwards, not a regular file put in
    // its place.
    if (running_as_root()) {  // a device node of its own: written into, never replaced
        ASSERT_EQ(::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        EXPECT_TRUE(stream_pieces(path("null"), {"discarded"}));
        EXPECT_EQ(path_kind(path("null")), PathKind::character_device);
    }
    std::vector<std::string> before = entries();
    for (const RefusalCase& c : cases) {
        // A new object for each row means that it has never been open when the write and the close
        // below are tried. Both must answer false, so a caller that overlooks the refused open
        // still learns that nothing was written.
        OutputStream stream;
        FileWrite refused = open_output_stream(c.path, stream);
        EXPECT_FALSE(refused.ok) << c.path;
        EXPECT_EQ(refused.problem, c.problem) << c.path;
        EXPECT_FALSE(write_output_stream(stream, "lost", 4)) << c.path;
        EXPECT_FALSE(close_output_stream(stream)) << c.path;
    }
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(read("read-only"), "keep");
}

}  // namespace
