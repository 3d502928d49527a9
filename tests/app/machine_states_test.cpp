// State files, quick saves and rewind as the File menu and F2, F3, F4 use them: a
// loaded state goes on exactly where the saved one stopped; every refusal leaves the
// machine as it was; a file that is not a state is never replaced; the tape follows.
#include "app/machine_states.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "board/machine_history.h"
#include "core/headless_host.h"
#include "core/message_numbers.h"
#include "tests/support/basic_machine.h"

namespace {

// Adds scratch paths and the end of the history to BasicMachine, whose helpers mount tapes, type,
// run ticks and take snapshots of the machine.
class MachineStatesTest : public BasicMachine {
  protected:
    void TearDown() override {
        // The rewind test starts the history and does not stop it itself, and a failed ASSERT may
        // leave that test early. The call also runs after tests that started none.
        history_stop();
        BasicMachine::TearDown();
    }
    std::string path(const std::string& name) const { return scratch.file(name); }
};

// Runs 40 ticks from the same point twice, once straight after saving and once after loading.
// Anything the file failed to carry over that affects the run can then show up as a difference
// between the two snapshots.
TEST_F(MachineStatesTest, ALoadedStateGoesOnExactlyWhereTheSavedOneStopped) {
    mount("data.k7", pattern_bytes(2000));
    // The program loops without end, so the state is saved in the middle of running BASIC code,
    // not at an idle prompt.
    type("10 A=PEEK(32777):PRINT A;:GOTO 10\rRUN\r");
    ticks(7);
    StateFileReport saved = save_state_file(path("run.zst"));
    ASSERT_TRUE(saved.ok);
    EXPECT_TRUE(has_state_magic(scratch.read("run.zst")));
    ticks(40);
    const std::vector<std::uint8_t> forty_ticks_on = state_now();

    ticks(25);  // anywhere else
    StateFileReport loaded;
    ASSERT_TRUE(load_state_file(path("run.zst"), nullptr, &loaded));
    // A message of -1 means there is nothing to tell the user.
    EXPECT_EQ(loaded.message, -1);
    ticks(40);
    EXPECT_EQ(difference(state_now(), forty_ticks_on), "the same");
}

// Each case spoils the file in one way and expects the message for that way, with the machine
// unchanged after every attempt.
TEST_F(MachineStatesTest, EveryRefusedFileLeavesTheMachineAsItWas) {
    mount("data.k7", pattern_bytes(100), 0);
    ASSERT_TRUE(save_state_file(path("good.zst")).ok);
    const Bytes good = scratch.read("good.zst");
    Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    Bytes flipped = good;
    // One flipped bit near the end keeps the length and the start of the file intact, so the
    // damage has to be noticed from the content.
    flipped[good.size() - 10] ^= 1;
    Bytes newer = good;
    // The version byte follows the magic directly. Only this byte differs from the good file, and
    // the answer must be the version message, not the one for damage.
    newer[kStateMagic.size()] = kStateFormatVersion + 1;
    scratch.write("truncated.zst", truncated);
    scratch.write("flipped.zst", flipped);
    scratch.write("newer.zst", newer);
    scratch.write_text("text.zst", "10 PRINT \"NOT A STATE\"\n");
    std::filesystem::create_directory(scratch.file("folder.zst"));
    // Opening a FIFO that has no writer would block the test, so the load has to refuse it by its
    // kind.
    ASSERT_EQ(::mkfifo(scratch.file("fifo.zst").c_str(), 0600), 0);

    struct Case {
        const char* name;
        int message;
    };
    const Case cases[] = {
        {"missing.zst", kStateUnreadableMessage}, {"folder.zst", kStateUnreadableMessage},
        {"fifo.zst", kStateUnreadableMessage},    {"truncated.zst", kStateDamagedMessage},
        {"flipped.zst", kStateDamagedMessage},    {"newer.zst", kStateVersionMessage},
        {"text.zst", kStateForeignMessage},
    };
    ticks(5);
    tape_write_byte(0x55);  // a change of the tape not yet written back
    const std::vector<std::uint8_t> present = state_now();
    for (const Case& c : cases) {
        StateFileReport report;
        // The callback agrees to other firmware, so a refusal cannot come from the user's answer.
        EXPECT_FALSE(load_state_file(
            path(c.name), [] { return true; }, &report))
            << c.name;
        EXPECT_EQ(report.message, c.message) << c.name;
        EXPECT_EQ(difference(state_now(), present), "the same") << c.name;
    }
    StateFileReport report;
    load_state_file(path("newer.zst"), nullptr, &report);
    // For a version it does not accept, the report carries the number found in the file as text.
    EXPECT_EQ(report.detail, std::to_string(kStateFormatVersion + 1));
    // A successful load writes the mounted tape back first; a refused one must stop before that,
    // with the change still pending in memory.
    EXPECT_EQ(tape.dirty, 1);
    EXPECT_EQ(scratch.read("data.k7"), pattern_bytes(100)) << "no load wrote the tape";
}

// The state is saved under the built-in BASIC, then a ROM file with one inverted byte appears in
// the folder. The load has to notice the difference and ask.
TEST_F(MachineStatesTest, AStateOfOtherFirmwareIsLoadedOnlyWhenTheUserSaysYes) {
    ASSERT_TRUE(save_state_file(path("state.zst")).ok);
    const RomImage& basic = rom_image(RomId::basic14k);
    Bytes other(basic.builtin.begin(), basic.builtin.end());
    other[0x100] ^= 0xFF;
    scratch.write(std::string(basic.file_name), other);
    // Marks memory as changed since the save: 0x77 must survive a refusal, and the 0 of the saved
    // state must replace it after a yes.
    machine.memory[0x3000] = 0x77;
    const std::vector<std::uint8_t> present = state_now();

    int asked = 0;
    StateFileReport report;
    EXPECT_FALSE(load_state_file(
        path("state.zst"),
        [&] {
            ++asked;
            return false;
        },
        &report));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(report.other_firmware);
    EXPECT_EQ(report.message, -1) << "declined: nothing to tell";
    EXPECT_EQ(state_now(), present);
    // Without a callback the answer counts as no.
    EXPECT_FALSE(load_state_file(path("state.zst"), nullptr, &report)) << "nobody to ask";

    ASSERT_TRUE(load_state_file(
        path("state.zst"),
        [&] {
            ++asked;
            return true;
        },
        &report));
    // The count goes from 1 to 2: one question for each load that had a callback.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(machine.memory[0x3000], 0);
    // Subtracting kRomWindowBase turns the image's address into an index into the window; 0x100 is
    // the offset of the inverted byte.
    EXPECT_EQ(machine.rom_window[basic.base - kRomWindowBase + 0x100], other[0x100])
        << "the firmware in force runs the state";
}

// The content of the existing file decides, not its name: notes.zst has the right ending but holds
// plain text, so it is kept as it is.
TEST_F(MachineStatesTest, OnlyAStateFileIsEverReplaced) {
    scratch.write_text("notes.zst", "my notes");
    StateFileReport report = save_state_file(path("notes.zst"));
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.message, kStateWriteErrorMessage);
    EXPECT_EQ(scratch.read("notes.zst"), Bytes({'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}));
    std::filesystem::create_directory(scratch.file("folder.zst"));
    EXPECT_FALSE(save_state_file(path("folder.zst")).ok);

    ASSERT_TRUE(save_state_file(path("state.zst")).ok);
    // Written between the two saves, so finding 0x42 after the load shows that the second save
    // took the place of the first.
    machine.memory[0x3000] = 0x42;
    ASSERT_TRUE(save_state_file(path("state.zst")).ok) << "an older state is replaced";
    machine.memory[0x3000] = 0;
    ASSERT_TRUE(load_state_file(path("state.zst"), nullptr));
    EXPECT_EQ(machine.memory[0x3000], 0x42);
    // Whatever the saves do on the way, no additional file may remain in the folder.
    for (const std::string& name : scratch.entries()) {
        EXPECT_TRUE(name == "notes.zst" || name == "folder.zst" || name == "state.zst") << name;
    }
}

// The state and the tape file on disk must agree, so the pending byte is in data.k7 and dirty is
// cleared once the save returns.
TEST_F(MachineStatesTest, SavingWritesTheChangedTapeBackFirst) {
    mount("data.k7", pattern_bytes(10), 0);
    tape_write_byte(0x99);
    ASSERT_TRUE(save_state_file(path("state.zst")).ok);
    EXPECT_EQ(scratch.read("data.k7")[0], 0x99);
    EXPECT_EQ(tape.dirty, 0);
}

// The state belongs to first.k7 at position 123, while second.k7 is mounted with an unsaved byte.
// The load must first write that byte to second.k7, then mount first.k7 again at the saved
// position rather than at its start.
TEST_F(MachineStatesTest, LoadingBringsTheStatesTapeBackAfterWritingTheMountedOne) {
    mount("first.k7", pattern_bytes(500), 0);
    tape.position = 123;
    ASSERT_TRUE(save_state_file(path("state.zst")).ok);
    tape_unload();
    mount("second.k7", Bytes(20, 0), 0);
    tape_write_byte(0x31);
    ASSERT_TRUE(load_state_file(path("state.zst"), nullptr));
    EXPECT_EQ(scratch.read("second.k7")[0], 0x31) << "written back as at unload";
    EXPECT_EQ(tape.file_name, "first.k7");
    EXPECT_EQ(tape.position, 123);
    EXPECT_EQ(tape.write_protected, 0);
    EXPECT_EQ(scratch.read("first.k7"), pattern_bytes(500));
}

TEST_F(MachineStatesTest, AMountedTapeThatCannotBeWrittenBackKeepsTheStateOut) {
    mount("first.k7", pattern_bytes(50), 0);
    ASSERT_TRUE(save_state_file(path("state.zst")).ok);
    // This folder does not exist, so writing the tape back fails.
    tape.folder = scratch.folder() + "gone/";
    tape.file_name = "second.k7";
    tape_write_byte(7);
    const std::vector<std::uint8_t> present = state_now();
    StateFileReport report;
    EXPECT_FALSE(load_state_file(path("state.zst"), nullptr, &report));
    EXPECT_EQ(report.message, kTapeOpenErrorMessage);
    // The tape is written back before anything of the state takes effect; going on after the
    // failure would lose the byte just written.
    EXPECT_EQ(state_now(), present);
    EXPECT_EQ(tape.dirty, 1) << "the changes stay in memory";
}

TEST_F(MachineStatesTest, QuickSavesTakeTheFirstFreeNumberAndTheLatestIsLoaded) {
    std::string latest;
    EXPECT_FALSE(latest_quick_save(latest));
    StateFileReport report;
    // With no quick save there is no path to try, and the report has a message of its own for
    // that.
    EXPECT_FALSE(quick_load_state(nullptr, &report));
    EXPECT_EQ(report.message, kNoQuickSaveMessage);

    // Each save holds a different byte at 0x3000, 1 in file 01 and 2 in file 02, so the byte read
    // after a load tells which file was used.
    machine.memory[0x3000] = 1;
    StateFileReport first = quick_save_state();
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.path, scratch.folder() + "zelmorand01.zst");
    machine.memory[0x3000] = 2;
    StateFileReport second = quick_save_state();
    EXPECT_EQ(second.path, scratch.folder() + "zelmorand02.zst");
    ASSERT_TRUE(latest_quick_save(latest));
    EXPECT_EQ(latest, second.path);

    ASSERT_TRUE(quick_load_state(nullptr));
    EXPECT_EQ(machine.memory[0x3000], 2);
    // The one written last counts, whatever its number.
    std::filesystem::last_write_time(
        first.path, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    // File 01 now carries a time one hour ahead, so it counts as the latest although 02 has the
    // higher number.
    ASSERT_TRUE(quick_load_state(nullptr));
    EXPECT_EQ(machine.memory[0x3000], 1);
}

// A name is taken whatever the file contains: these 99 hold plain text, and the save must neither
// replace one nor go on to a number 100.
TEST_F(MachineStatesTest, NinetyNineQuickSavesAreTheMost) {
    for (int n = 1; n <= 99; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "zelmorand%02d.zst", n);
        scratch.write_text(name, "taken");
    }
    StateFileReport report = quick_save_state();
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.message, kQuickSaveLimitMessage);
    EXPECT_EQ(scratch.entries().size(), 99u);
}

TEST_F(MachineStatesTest, RewindShowsTheEarlierScreenAndLoadingStartsTheHistoryAgain) {
    history_start();
    EXPECT_FALSE(rewind_machine()) << "nothing earlier yet";
    type("10 PRINT \"LINE\":GOTO 10\rRUN\r");
    ticks(100);
    const int frames = headless_host.frames_presented;
    const std::uint64_t before = machine.total_cycles;
    ASSERT_TRUE(rewind_machine());
    EXPECT_GT(headless_host.frames_presented, frames);
    // The rewind must go back at least 5,000,000 cycles. Adding on the left avoids an unsigned
    // subtraction that would wrap if fewer cycles had passed.
    EXPECT_LE(machine.total_cycles + 5'000'000, before);

    ASSERT_TRUE(save_state_file(path("state.zst")).ok);
    ticks(100);
    ASSERT_TRUE(load_state_file(path("state.zst"), nullptr));
    // Only the loaded state is in the history, so a rewind cannot lead back to the machine as it
    // was before the load.
    EXPECT_EQ(history_state_count(), 1u);
    EXPECT_FALSE(rewind_machine()) << "the loaded state begins the history";
}

}  // namespace
