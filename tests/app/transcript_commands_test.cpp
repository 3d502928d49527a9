// The transcript command's rules: no file the program reads is ever the transcript, and
// the reports the boxes show.
#include "app/transcript_commands.h"

#include <gtest/gtest.h>

#include "app/extra_settings.h"
#include "core/working_folder.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "devices/transcript.h"
#include "tests/support/emulation_reset.h"
#include "tests/support/scratch_folder.h"

namespace {

class TranscriptCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        working_folder = folder.folder();
    }
    void TearDown() override {
        transcript_abandon();
        working_folder.clear();
        simulation_file_path.clear();
        extra_settings = ExtraSettings{};
        reset_emulation();
    }
    ScratchFolder folder;
};

TEST_F(TranscriptCommandsTest, NoFileTheProgramReadsBecomesTheTranscript) {
    folder.write_text("listing.bas", "10 PRINT\n");
    folder.write_text("game.k7", "TZ");
    folder.write_text("syms.map", "START $C800\n");
    tape.folder = folder.folder();
    tape.file_name = "game.k7";
    simulation_file_path = folder.file("listing.bas");
    extra_settings.symbol_files = {folder.file("syms.map")};
    std::filesystem::create_directory(folder.file("sub"));

    // Each by another spelling of its place; the settings files and ROM images need not
    // exist yet to be refused.
    for (const char* name : {"sub/../game.k7", "./listing.bas", "sub/../syms.map", "zelmorand.ini",
                             "zelmorand.cfg", "basic14k.rom", "basic8k.rom", "monitor.rom"}) {
        TranscriptReport report;
        EXPECT_FALSE(start_transcript(folder.file(name), report)) << name;
        EXPECT_EQ(report.caption_message, kTranscriptErrorMessage) << name;
        EXPECT_EQ(report.text_message, kTranscriptNamesAnInputMessage) << name;
        EXPECT_EQ(report.path, folder.file(name));
        EXPECT_FALSE(transcript.recording) << name;
    }
    EXPECT_EQ(folder.read("game.k7"), Bytes({'T', 'Z'}));
}

TEST_F(TranscriptCommandsTest, StartsAndStopsWithTheirReports) {
    TranscriptReport report;
    ASSERT_TRUE(start_transcript(folder.file("out.txt"), report));
    EXPECT_TRUE(transcript.recording);
    TranscriptReport stopped = stop_transcript();
    EXPECT_EQ(stopped.path, folder.file("out.txt"));
    EXPECT_EQ(stopped.caption_message, kTranscriptSavedMessage);
    EXPECT_EQ(stopped.text_message, -1);
    EXPECT_TRUE(folder.exists("out.txt"));

    EXPECT_FALSE(start_transcript(folder.file("missing/out.txt"), report));
    EXPECT_EQ(report.text_message, kTranscriptCannotWriteMessage);

    // A file that went away while recording (its folder removed, with what was written
    // so far) is reported at the stop.
    std::filesystem::create_directory(folder.file("gone"));
    ASSERT_TRUE(start_transcript(folder.file("gone/out.txt"), report));
    std::filesystem::remove_all(folder.file("gone"));
    stopped = stop_transcript();
    EXPECT_EQ(stopped.caption_message, kTranscriptErrorMessage);
    EXPECT_EQ(stopped.text_message, kTranscriptCannotWriteMessage);
    EXPECT_FALSE(transcript.recording);
}

}  // namespace
