// The tape unit window's lines (counter, recordings found on the tape) and what its
// controls do to the tape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/tape_panel.h"
#include "core/headless_host.h"
#include "core/message_numbers.h"
#include "devices/tape.h"
#include "tests/devices/tape_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A tape of filler bytes (none of them 'T' or 'Z') with pieces put at given offsets.
Bytes tape_with(std::size_t length,
                std::initializer_list<std::pair<std::size_t, std::string>> pieces) {
    // Each piece must end within the length, since the writes below are not checked against it.
    Bytes bytes(length, '.');
    for (const auto& [offset, text] : pieces) {
        for (std::size_t i = 0; i < text.size(); ++i)
            bytes[offset + i] = static_cast<std::uint8_t>(text[i]);
    }
    return bytes;
}

std::vector<std::string> lines_of(const Bytes& bytes) {
    return tape_recording_lines(bytes.data(), static_cast<int>(bytes.size()));
}

struct CounterCase {
    int position;
    const char* text;
};

class CounterText : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterText, ShowsBlocksOf512WithFourDigits) {
    EXPECT_EQ(tape_counter_text(GetParam().position), GetParam().text);
}

// 511 is still block 0 and 512 starts block 1. The last row, three bytes into block 10000, shows
// that the text grows to five digits rather than being cut.
INSTANTIATE_TEST_SUITE_P(Cases, CounterText,
                         ::testing::Values(CounterCase{0, "0000"}, CounterCase{511, "0000"},
                                           CounterCase{512, "0001"}, CounterCase{1000, "0001"},
                                           CounterCase{9999 * 512, "9999"},
                                           CounterCase{10000 * 512 + 3, "10000"}));

struct ListCase {
    const char* name;
    Bytes tape;
    std::vector<std::string> lines;
};

// Lives in the namespace of ListCase so that GoogleTest finds it and prints the row's name rather
// than the bytes of the tape.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordingList : public ::testing::TestWithParam<ListCase> {};

TEST_P(RecordingList, ListsEveryHeaderInTapeOrder) {
    EXPECT_EQ(lines_of(GetParam().tape), GetParam().lines);
}

// A recording starts at the mark TZ; its name is the next five bytes at most, ended sooner by a
// carriage return, a NUL or the end of the tape. The number is the offset divided by 500: 510
// gives 1, where blocks of 512 would give 0. The search goes on right behind a mark, so TZTZX at
// offset 10 is listed as TZX and again as X. A lone T in the last byte must not make the search
// read past the end.
const ListCase kListCases[] = {
    {"a 44-byte tape is not searched", tape_with(44, {{0, "TZHELLO\r"}}), {}},
    {"a 45-byte tape is", tape_with(45, {{0, "TZHELLO\r"}}), {"0000 : HELLO"}},
    {"position in units of 500, name of five bytes",
     tape_with(1200, {{1000, "TZHELLO1\r"}}),
     {"0002 : HELLO"}},
    {"a unit is 500 bytes, not a block", tape_with(1200, {{510, "TZA\r"}}), {"0001 : A"}},
    {"a name ended by a carriage return", tape_with(100, {{3, "TZABC\rDE"}}), {"0000 : ABC"}},
    {"a name ended by a NUL", tape_with(100, {{3, std::string("TZAB\0CD", 7)}}), {"0000 : AB"}},
    {"an empty name", tape_with(100, {{3, "TZ\rABC"}}), {"0000 : "}},
    {"a name cut by the end of the tape", tape_with(60, {{56, "TZAB"}}), {"0000 : AB"}},
    {"a mark in the last two bytes", tape_with(60, {{58, "TZ"}}), {"0000 : "}},
    {"half a mark in the last byte", tape_with(60, {{59, "T"}}), {}},
    {"marks inside a name are listed too",
     tape_with(2600, {{10, "TZTZX\r"}, {2550, "TZLAST\r"}}),
     {"0000 : TZX", "0000 : X", "0005 : LAST"}},
    {"the order of the tape",
     tape_with(3000, {{2600, "TZB\r"}, {700, "TZA\r"}}),
     {"0001 : A", "0005 : B"}},
    {"a T without its Z", tape_with(100, {{5, "TXZ"}}), {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RecordingList, ::testing::ValuesIn(kListCases));

TEST(RecordingListEdges, NoTapeHasNoLines) {
    EXPECT_THAT(tape_recording_lines(nullptr, 0), IsEmpty());
    // The pointer is checked by itself: a length of 100 with no data must not be read.
    EXPECT_THAT(tape_recording_lines(nullptr, 100), IsEmpty());
}

TEST(RecordingListEdges, NameBytesAreTheTapesOwn) {
    // Bytes above 0x7F go into the line unchanged, with no conversion to another encoding.
    Bytes bytes = tape_with(50, {{0, "TZ\xe9t\xe9\r"}});
    EXPECT_THAT(lines_of(bytes), ElementsAre("0000 : \xe9t\xe9"));
}

constexpr int kEnd = 2000;  // the length of the mounted tape

// The window's controls acting on a mounted, protected tape.
class TapePanelTest : public TapeTest {
  protected:
    void mount_long_tape() {
        // Mounting can touch the host's counters and warnings, so they are cleared afterwards and
        // a test sees just what its own commands caused.
        mount_bytes("t.k7", pattern_bytes(kEnd), 1);
        headless_host_reset();
    }
};

struct WindCase {
    const char* name;
    int start;  // kEnd + 1: just past the end, as a read past the end leaves it
    std::vector<int> controls;
    int position;
};

void PrintTo(const WindCase& c, std::ostream* os) {
    *os << c.name;
}

class WindButtons : public TapePanelTest, public ::testing::WithParamInterface<WindCase> {};

TEST_P(WindButtons, MoveTheTapeWithinItsEnds) {
    const WindCase& c = GetParam();
    mount_long_tape();
    tape.position = c.start;
    for (int control : c.controls) EXPECT_TRUE(tape_panel_command(control, false));
    EXPECT_EQ(tape.position, c.position);
    int n = static_cast<int>(c.controls.size());
    // Exactly one counter refresh for each command, even when the tape was at its end and did not
    // move.
    EXPECT_EQ(headless_host.tape_counter_refreshes, n);
    EXPECT_GE(headless_host.status_bar_updates, n) << "every command refreshes the status bar";
}

// A step is 512 bytes, limited to the tape: 100 goes to 612 and 1500 back to 988, while 1800 would
// reach 2312 and stops at 2000, and 300 would fall below zero and stops at 0. From one past the
// end, going back is a plain step to 1489, but going forward lands on the end itself.
const WindCase kWindCases[] = {
    {"|< rewinds", 1500, {kTapeRewindButton}, 0},
    {">| winds to the end", 3, {kTapeWindToEndButton}, kEnd},
    {">| then >> stays at the end", 0, {kTapeWindToEndButton, kTapeForwardButton}, kEnd},
    {">> moves a block", 100, {kTapeForwardButton}, 612},
    {">> stops at the end", 1800, {kTapeForwardButton}, kEnd},
    {"<< moves a block back", 1500, {kTapeBackButton}, 988},
    {"<< below one block goes to the start", 300, {kTapeBackButton}, 0},
    {"<< twice from the end", kEnd, {kTapeBackButton, kTapeBackButton}, kEnd - 1024},
    {"<< from past the end", kEnd + 1, {kTapeBackButton}, kEnd + 1 - 512},
    {">> from past the end comes back to it", kEnd + 1, {kTapeForwardButton}, kEnd},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindButtons, ::testing::ValuesIn(kWindCases));

TEST_F(TapePanelTest, ForwardAtTheLargestPositionStaysAtTheEnd) {
    // No data is touched by a seek: a tape of the largest length can be pretended.
    tape.loaded = 1;
    tape.length = kTapeMaxCapacity;
    tape.position = kTapeMaxCapacity - 10;
    tape_panel_command(kTapeForwardButton, false);
    EXPECT_EQ(tape.position, kTapeMaxCapacity);
    // Adding a block to this position does not fit in an int, so the step has to be limited
    // without relying on that sum.
    tape.position = std::numeric_limits<int>::max();
    tape_panel_command(kTapeForwardButton, false);
    EXPECT_EQ(tape.position, kTapeMaxCapacity);
}

TEST_F(TapePanelTest, UntickingProtectionLetsTheMachineWriteAtOnce) {
    mount_long_tape();
    tape_write_byte(0x11);
    EXPECT_THAT(headless_host.warnings, ElementsAre(kTapeProtectedMessage));
    EXPECT_EQ(tape.dirty, 0);

    EXPECT_TRUE(tape_panel_command(kTapeProtectionBox, false));
    EXPECT_EQ(tape.write_protected, 0);
    tape_write_byte(0x22);
    // The byte lands at offset 0, which shows that the refused write before it did not move the
    // tape.
    EXPECT_EQ(tape.data[0], 0x22);
    EXPECT_EQ(headless_host.warnings.size(), 1u);

    EXPECT_TRUE(tape_panel_command(kTapeProtectionBox, true));
    EXPECT_EQ(tape.write_protected, 1);
    tape_write_byte(0x33);
    // The next byte still holds the mounted pattern, so ticking the box again stops writes at
    // once.
    EXPECT_EQ(tape.data[1], pattern_bytes(kEnd)[1]);
}

TEST_F(TapePanelTest, UnloadWritesBackAndProtectsTheNextTape) {
    mount_long_tape();
    tape_panel_command(kTapeProtectionBox, false);
    tape_write_byte(0x44);
    EXPECT_TRUE(tape_panel_command(kTapeUnloadButton, false));
    EXPECT_EQ(tape.loaded, 0);
    // The box was unticked for the old tape. Going back to protected keeps that choice from
    // applying to whatever is loaded next.
    EXPECT_EQ(tape.write_protected, 1);
    // The byte was written to the tape in memory; finding it in the file shows that unloading
    // saves a changed tape.
    EXPECT_EQ(scratch.read("t.k7")[0], 0x44);
    EXPECT_EQ(headless_host.tape_window_refreshes, 1);
}

TEST_F(TapePanelTest, LoadAsksForAFileAndCancellingLeavesNoTape) {
    mount_long_tape();
    EXPECT_TRUE(tape_panel_command(kTapeLoadButton, false));  // the headless chooser cancels
    // The old tape is gone although no new one was chosen, so cancelling does not bring it back.
    EXPECT_EQ(tape.loaded, 0);
    EXPECT_TRUE(tape.file_name.empty());
    EXPECT_GE(headless_host.status_bar_updates, 1);
}

TEST_F(TapePanelTest, ProtectionCanBeChangedWithoutATape) {
    EXPECT_TRUE(tape_panel_command(kTapeProtectionBox, false));
    EXPECT_EQ(tape.write_protected, 0);
    // With no tape the button still counts as handled, and the position stays at 0.
    EXPECT_TRUE(tape_panel_command(kTapeRewindButton, false));
    EXPECT_EQ(tape.position, 0);
}

TEST_F(TapePanelTest, OtherControlsHaveNoCommand) {
    mount_long_tape();
    tape.position = 700;
    for (int control : {kTapeNameList, kTapeRecordingList, kTapeCounterList, 0, 862}) {
        // False tells the caller that the control is not one of the tape's commands; nothing may
        // move or be refreshed.
        EXPECT_FALSE(tape_panel_command(control, true)) << control;
    }
    EXPECT_EQ(tape.position, 700);
    EXPECT_EQ(tape.write_protected, 1);
    EXPECT_EQ(headless_host.status_bar_updates, 0);
}

}  // namespace

namespace {

TEST(RecordingStarts, AreTheMarksOfTheListedLines) {
    Bytes bytes = tape_with(120, {{3, "TZONE\r"}, {50, "TZTWO\r"}, {118, "TZ"}});
    // The offsets come in the same order as the listed lines, one for each, so a line's index
    // picks its start. The mark at 118 fills the last two bytes of the tape and still counts.
    EXPECT_THAT(tape_recording_starts(bytes.data(), int(bytes.size())), ElementsAre(3, 50, 118));
    EXPECT_EQ(lines_of(bytes).size(), 3u);
    // The length passed in decides, not the size of the buffer: 44 bytes are too few to search
    // even though a mark lies at offset 3.
    EXPECT_THAT(tape_recording_starts(bytes.data(), 44), IsEmpty());  // too short a tape
    EXPECT_THAT(tape_recording_starts(nullptr, 120), IsEmpty());
}

TEST_F(TapePanelTest, AClickedRecordingWindsTheTapeToItsStart) {
    mount_long_tape();
    tape.data[600] = 'T';
    tape.data[601] = 'Z';
    // The pattern may hold marks of its own, so the test follows the last start found instead of
    // expecting 600.
    std::vector<int> starts = tape_recording_starts(tape.data.get(), tape.length);
    ASSERT_FALSE(starts.empty());
    int updates = headless_host.status_bar_updates;
    EXPECT_TRUE(wind_to_recording(int(starts.size()) - 1));
    EXPECT_EQ(tape.position, starts.back());
    EXPECT_GT(headless_host.status_bar_updates, updates);
    tape.position = 5;
    // Valid indexes run from 0 to size minus 1. The first one past them and -1 are refused, and
    // the tape stays where it was.
    EXPECT_FALSE(wind_to_recording(int(starts.size())));
    EXPECT_FALSE(wind_to_recording(-1));
    EXPECT_EQ(tape.position, 5);
}

TEST_F(TapePanelTest, AWriteEndsOnceTheTapeStops) {
    mount_long_tape();
    tape_panel_command(kTapeProtectionBox, false);
    // The two watches carry the state from call to call, so the order of calls matters. A call
    // that finds the tape moved since the previous one answers false; the first call after it has
    // stopped answers true, and the next false again.
    TapeWriteWatch shown = tape_write_watch();
    TapeWriteWatch last = shown;
    EXPECT_FALSE(tape_write_ended(shown, last));  // nothing written
    tape_write_byte(1);
    EXPECT_FALSE(tape_write_ended(shown, last));  // still moving
    tape_write_byte(2);
    EXPECT_FALSE(tape_write_ended(shown, last));
    EXPECT_TRUE(tape_write_ended(shown, last));   // stopped: show it
    EXPECT_FALSE(tape_write_ended(shown, last));  // once
    // Winding a tape that was written moves it: shown again once, when it stops.
    tape_seek(0);
    EXPECT_FALSE(tape_write_ended(shown, last));
    EXPECT_TRUE(tape_write_ended(shown, last));
    // Reading a tape never written is no write.
    mount_long_tape();
    // Mounting another tape calls for fresh watches; the old ones still describe the tape that was
    // written.
    shown = last = tape_write_watch();
    tape_read_byte();
    // The read moves the tape, but neither this call nor the next, when it has stopped, reports a
    // write, as this tape has had none.
    EXPECT_FALSE(tape_write_ended(shown, last));
    EXPECT_FALSE(tape_write_ended(shown, last));
}

}  // namespace
