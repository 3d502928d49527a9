// The cassette device: loading K7 files, reading and writing at the head, the end of
// the tape, write protection, the counter refreshes, seeking and unloading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/machine.h"
#include "core/message_numbers.h"
#include "core/working_folder.h"
#include "tests/devices/tape_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One file size to mount. The other expectations follow from it, so the size is the whole case.
struct LoadCase {
    int size;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as LoadCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.size << " bytes";
}

// Adds a parameter to the tape fixture while keeping its SetUp and TearDown, so each size starts
// with no tape and a scratch folder of its own.
class TapeLoadTest : public TapeTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TapeLoadTest, MountsTheWholeFileRewoundWithRoomToGrow) {
    const int size = GetParam().size;
    const Bytes content = pattern_bytes(static_cast<std::size_t>(size));
    // A head position left over from before the load, so that the 0 expected below proves the load
    // rewinds.
    tape.position = 77;
    mount_bytes("t.k7", content, 0);

    EXPECT_EQ(tape.loaded, 1);
    EXPECT_EQ(tape.length, size);
    // The buffer is larger than the file by the slack, so the first appended bytes need no
    // reallocation.
    EXPECT_EQ(tape.capacity, size + kTapeSlackBytes);
    EXPECT_EQ(tape.position, 0);
    EXPECT_EQ(tape.dirty, 0);
    EXPECT_EQ(tape.write_protected, 0) << "loading keeps the protection setting";
    EXPECT_EQ(tape_content(), content);
    EXPECT_EQ(read_bytes(size), content);
    EXPECT_GE(headless_host.tape_window_refreshes, 1);
    EXPECT_THAT(headless_host.warnings, IsEmpty());
}

// Size 0 checks that an empty file still counts as a loaded tape, and 70001 that lengths do not
// wrap at 16 bits.
INSTANTIATE_TEST_SUITE_P(Sizes, TapeLoadTest,
                         ::testing::Values(LoadCase{0}, LoadCase{1}, LoadCase{511}, LoadCase{4096},
                                           LoadCase{70001}));

TEST_F(TapeTest, EmptyTapeWarnsAtTheFirstRead) {
    mount_bytes("blank.k7", {}, 1);
    // With no content the capacity is the slack alone, 0 + 4096.
    EXPECT_EQ(tape.capacity, 4096);
    EXPECT_EQ(tape_read_byte(), 0);
    EXPECT_THAT(headless_host.warnings, ElementsAre(kTapeEndMessage));
}

// The warning belongs to the read made with the head exactly at length. That read still moves the
// head one past the end, and being past the end is what keeps the later reads silent.
TEST_F(TapeTest, EndOfTapeWarnsOnceThenReadsZeroUntilMoved) {
    mount_bytes("t.k7", Bytes(100, 0x55), 1);
    EXPECT_EQ(read_bytes(100), Bytes(100, 0x55));
    EXPECT_THAT(headless_host.warnings, IsEmpty()) << "reading exactly length bytes is fine";

    EXPECT_EQ(tape_read_byte(), 0);
    EXPECT_THAT(headless_host.warnings, ElementsAre(kTapeEndMessage));
    // The head was at 100 for the warning read and stands at 101 after it.
    EXPECT_EQ(tape.position, 101);
    EXPECT_EQ(read_bytes(3), Bytes(3, 0));
    EXPECT_THAT(headless_host.warnings, ElementsAre(kTapeEndMessage)) << "silent after the first";

    // The silent reads took the head to 104. Seeking puts it back at 100, exactly on the end, so
    // the next read warns a second time.
    tape_seek(tape.length);
    EXPECT_EQ(tape_read_byte(), 0);
    EXPECT_THAT(headless_host.warnings, ElementsAre(kTapeEndMessage, kTapeEndMessage));

    tape_seek(0);
    EXPECT_EQ(tape_read_byte(), 0x55);
}

struct GrowthCase {
    int initial_size;
    int written;
    // Expected buffer size after the writes: initial_size + 4096, doubled each time a byte finds
    // the buffer full.
    int capacity;
};

void PrintTo(const GrowthCase& c, std::ostream* os) {
    *os << c.written << " bytes written after " << c.initial_size;
}

class TapeGrowthTest : public TapeTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(TapeGrowthTest, BufferDoublesWhenFullAndKeepsItsContent) {
    const GrowthCase& c = GetParam();
    Bytes initial(static_cast<std::size_t>(c.initial_size), 0x11);
    mount_bytes("t.k7", initial, 0);
    // Loading leaves the head at 0, so without this seek the writes would overwrite the initial
    // bytes instead of extending the tape.
    tape_seek(tape.length);
    const Bytes written = pattern_bytes(static_cast<std::size_t>(c.written));
    write_bytes(written);

    Bytes expected = initial;
    expected.insert(expected.end(), written.begin(), written.end());
    EXPECT_EQ(tape.capacity, c.capacity);
    EXPECT_EQ(tape.length, c.initial_size + c.written);
    EXPECT_EQ(tape_content(), expected);
    EXPECT_EQ(tape.dirty, 1);
}

// Filling the buffer exactly must not grow it; one byte more does. From 100 bytes the buffer
// starts at 4196, so 4096 writes just fit and the 4097th doubles it to 8392. From an empty file,
// 8193 writes need two doublings: 4096, 8192, 16384.
INSTANTIATE_TEST_SUITE_P(Cases, TapeGrowthTest,
                         ::testing::Values(GrowthCase{0, 4096, 4096}, GrowthCase{0, 4097, 8192},
                                           GrowthCase{0, 8193, 16384}, GrowthCase{100, 4096, 4196},
                                           GrowthCase{100, 4097, 8392}));

// A refused byte has no effect beyond its warning: the head stays at 10 and the tape stays clean,
// so a later unload has nothing to write back.
TEST_F(TapeTest, ProtectedTapeRefusesEveryByteWithAWarning) {
    const Bytes content = pattern_bytes(100);
    mount_bytes("t.k7", content, 1);
    tape_seek(10);
    write_bytes({1, 2, 3});

    EXPECT_THAT(headless_host.warnings,
                ElementsAre(kTapeProtectedMessage, kTapeProtectedMessage, kTapeProtectedMessage));
    EXPECT_EQ(tape_content(), content);
    EXPECT_EQ(tape.position, 10);
    EXPECT_EQ(tape.dirty, 0);
}

TEST_F(TapeTest, WritingMidTapeOverwritesInPlace) {
    Bytes content = pattern_bytes(100);
    mount_bytes("t.k7", content, 0);
    tape_seek(10);
    tape_write_byte(0xAA);

    content[10] = 0xAA;
    EXPECT_EQ(tape_content(), content);
    EXPECT_EQ(tape.length, 100);
    EXPECT_EQ(tape.position, 11);
    EXPECT_EQ(tape.dirty, 1);
}

// The eleventh read finds the end and leaves the head at 11, so the write lands at index 11 and
// index 10 becomes part of the tape without having been written. It must hold zero, not leftover
// buffer content, and the length becomes 12.
TEST_F(TapeTest, WritingAfterReadingPastTheEndLeavesAZeroGap) {
    mount_bytes("t.k7", Bytes(10, 0x77), 0);
    read_bytes(11);  // position is now length + 1
    tape_write_byte(0x42);

    Bytes expected(10, 0x77);
    expected.push_back(0x00);
    expected.push_back(0x42);
    EXPECT_EQ(tape_content(), expected);
}

struct CounterCase {
    bool write;
    int bytes;
    // Number of 512-byte boundaries the head reaches, starting from 0.
    int refreshes;
};

void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << (c.write ? "write " : "read ") << c.bytes;
}

class TapeCounterTest : public TapeTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(TapeCounterTest, CounterAndStatusBarRefreshAtBlockBoundaries) {
    const CounterCase& c = GetParam();
    mount_bytes("t.k7", pattern_bytes(3000), 0);
    // Mounting refreshes the display too; clearing the counts leaves only those caused by the
    // bytes below.
    headless_host_reset();
    if (c.write) {
        write_bytes(pattern_bytes(static_cast<std::size_t>(c.bytes)));
    } else {
        read_bytes(c.bytes);
    }
    EXPECT_EQ(headless_host.tape_counter_refreshes, c.refreshes);
    EXPECT_EQ(headless_host.status_bar_updates, c.refreshes);
    EXPECT_EQ(tape.position / kTapeBlockBytes, c.refreshes) << "the counter shows the blocks";
}

// The refresh comes when the head arrives on a multiple of 512: byte 511 gives none, byte 512 the
// first, and 1023 still only one. Reads and writes follow the same rule.
INSTANTIATE_TEST_SUITE_P(Cases, TapeCounterTest,
                         ::testing::Values(CounterCase{false, 511, 0}, CounterCase{false, 512, 1},
                                           CounterCase{false, 1023, 1}, CounterCase{false, 1024, 2},
                                           CounterCase{true, 511, 0}, CounterCase{true, 512, 1},
                                           CounterCase{true, 1536, 3}));

struct SeekCase {
    int target;
    int position;
};

void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << "seek " << c.target;
}

class TapeSeekTest : public TapeTest, public ::testing::WithParamInterface<SeekCase> {};

// The tape is write-protected here, which does not stop the head from moving. Each seek refreshes
// once, even the one to 0 that leaves the head where it was.
TEST_P(TapeSeekTest, ClampsToTheTapeAndRefreshes) {
    mount_bytes("t.k7", pattern_bytes(300), 1);
    headless_host_reset();
    tape_seek(GetParam().target);
    EXPECT_EQ(tape.position, GetParam().position);
    EXPECT_EQ(headless_host.tape_counter_refreshes, 1);
    EXPECT_EQ(headless_host.status_bar_updates, 1);
}

// Position 300, equal to the length, is allowed because that is where appending starts; 301 and
// beyond are pulled back to it, and negative targets to 0.
INSTANTIATE_TEST_SUITE_P(Cases, TapeSeekTest,
                         ::testing::Values(SeekCase{-5, 0}, SeekCase{0, 0}, SeekCase{150, 150},
                                           SeekCase{300, 300}, SeekCase{301, 300},
                                           SeekCase{1 << 30, 300}));

// Having no tape differs from being at the end of one or from a protected one: neither reads nor
// writes warn.
TEST_F(TapeTest, WithoutATapeReadsGiveZeroAndWritesAreIgnored) {
    EXPECT_EQ(read_bytes(3), Bytes(3, 0));
    write_bytes({1, 2});
    EXPECT_EQ(tape.length, 0);
    EXPECT_EQ(tape.dirty, 0);
    EXPECT_THAT(headless_host.warnings, IsEmpty());
}

TEST_F(TapeTest, MachineReachesTheTapeThroughPort8009) {
    machine.ram_size = 0x8000;
    machine.watch_address = -1;
    mount_bytes("t.k7", {0x10, 0x20}, 0);

    EXPECT_EQ(bus_read(0x8009), 0x10);
    EXPECT_EQ(bus_read(0x8008), 3) << "the tape always reads ready";
    // The data read moved the head to 1 and the status read left it there, so this write replaces
    // the second byte.
    bus_write(0x8009, 0x99);
    EXPECT_EQ(tape_content(), Bytes({0x10, 0x99}));
}

// The changes have to reach the file before the buffer and the name are dropped, since both are
// needed to write them.
TEST_F(TapeTest, UnloadWritesBackThenForgetsAndProtects) {
    mount_bytes("t.k7", pattern_bytes(50), 0);
    tape_seek(50);
    write_bytes({0xA1, 0xA2});
    // Drops the refreshes made by mounting and seeking, so the counts of 1 below come from the
    // unload alone.
    headless_host_reset();
    tape_unload();

    Bytes expected = pattern_bytes(50);
    expected.push_back(0xA1);
    expected.push_back(0xA2);
    EXPECT_EQ(scratch.read("t.k7"), expected);
    EXPECT_EQ(tape.loaded, 0);
    // The tape was mounted writable, so this 1 is set by the unload.
    EXPECT_EQ(tape.write_protected, 1);
    EXPECT_EQ(tape.dirty, 0);
    EXPECT_TRUE(tape.file_name.empty());
    EXPECT_EQ(tape.data, nullptr);
    EXPECT_EQ(tape.length, 0);
    EXPECT_EQ(tape.capacity, 0);
    EXPECT_EQ(tape.position, 0);
    EXPECT_EQ(headless_host.tape_counter_refreshes, 1);
    EXPECT_EQ(headless_host.tape_window_refreshes, 1);
    EXPECT_EQ(headless_host.status_bar_updates, 1);
}

// Only a dirty tape is written back. If this one were, the file would hold the 20 mounted bytes
// again instead of the two written here.
TEST_F(TapeTest, UnloadOfAnUnmodifiedTapeLeavesTheFileAlone) {
    mount_bytes("t.k7", pattern_bytes(20), 0);
    scratch.write("t.k7", {9, 9});  // changed behind the tape's back
    tape_unload();
    EXPECT_EQ(scratch.read("t.k7"), Bytes({9, 9}));
}

// Reopening must save the change before the tape counts as clean, or the 0xEE would be lost. The
// head was at 6 after the write and returns to 0.
TEST_F(TapeTest, ReopenWritesBackAModifiedTapeAndRewinds) {
    mount_bytes("t.k7", pattern_bytes(40), 0);
    tape_seek(5);
    tape_write_byte(0xEE);
    tape_load(0);

    Bytes expected = pattern_bytes(40);
    expected[5] = 0xEE;
    EXPECT_EQ(scratch.read("t.k7"), expected);
    EXPECT_EQ(tape_content(), expected);
    EXPECT_EQ(tape.position, 0);
    EXPECT_EQ(tape.dirty, 0);
}

// The folder named here is never created. Clearing the name means a later reopen has nothing to
// look for, and the folder falls back to the working folder.
TEST_F(TapeTest, ReopenOfAMissingFileForgetsTheTapeSilently) {
    tape.folder = scratch.folder() + "elsewhere/";
    tape.file_name = "gone.k7";
    tape_load(0);
    EXPECT_EQ(tape.loaded, 0);
    EXPECT_TRUE(tape.file_name.empty());
    EXPECT_EQ(tape.folder, working_folder);
    EXPECT_THAT(headless_host.warnings, IsEmpty());
}

// An empty file name ends the load early, before even the status bar is updated.
TEST_F(TapeTest, ReopenWithNoRememberedTapeDoesNothing) {
    tape_load(0);
    EXPECT_EQ(tape.loaded, 0);
    EXPECT_EQ(headless_host.status_bar_updates, 0);
}

// The mounted tape is given up even though no other is chosen, and protection goes from 0 back to
// 1, as after an unload.
TEST_F(TapeTest, ChoosingAndCancellingLeavesNoTapeMounted) {
    mount_bytes("t.k7", pattern_bytes(20), 0);
    tape_load(1);  // the headless host has no chooser: the user cancels
    EXPECT_EQ(tape.loaded, 0);
    EXPECT_TRUE(tape.file_name.empty());
    EXPECT_EQ(tape.write_protected, 1);
    EXPECT_THAT(headless_host.warnings, IsEmpty());
}

// The path exists, so finding it is not enough to mount it; the refusal must also leave no buffer
// behind.
TEST_F(TapeTest, AFolderCannotBeMountedAsATape) {
    std::filesystem::create_directory(scratch.file("dir.k7"));
    mount("dir.k7", 0);
    EXPECT_EQ(tape.loaded, 0);
    EXPECT_EQ(tape.data, nullptr);
}

}  // namespace
