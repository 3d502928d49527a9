/*
 * Checks how a screenshot gets its name, is written and is reported. The quick shot looks for a
 * free numbered name in the global working_folder, while the other command writes to the path it
 * is handed; both answer with a report holding the path and message numbers. The fixture points
 * working_folder at a scratch folder, so the files a test puts there decide which numbers are
 * taken.
 */
#include "app/screenshot_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/machine_config.h"
#include "core/working_folder.h"
#include "devices/frame_buffer.h"
#include "tests/support/scratch_folder.h"

namespace {

// The files that merely occupy a name hold one byte, so a size check tells a real picture from a
// name that was already taken.
constexpr std::uintmax_t kBmpBytes = 967734;

// Numbers are padded to two digits: 5 gives zelmorand05.bmp and 11 gives zelmorand11.bmp.
std::string shot_name(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "zelmorand%02d.bmp", n);
    return name;
}

class ScreenshotCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        working_folder = folder.folder();
        reset_frame();
    }
    void TearDown() override { working_folder.clear(); }
    ScratchFolder folder;
};

TEST_F(ScreenshotCommandsTest, QuickShotsTakeTheFirstFreeNumber) {
    for (int n = 1; n <= 10; ++n) {
        // The gap at 5 must be filled before anything after 10. Once it is, 1 to 10 are taken and
        // the second shot gets 11.
        if (n != 5) folder.write(shot_name(n), {1});
    }
    ScreenshotReport report = write_quick_screenshot();
    EXPECT_EQ(report.path, folder.file(shot_name(5)));
    EXPECT_EQ(report.text_message, -1);
    EXPECT_EQ(report.caption_message, kScreenshotSavedMessage);
    EXPECT_EQ(folder.size(shot_name(5)), kBmpBytes);

    report = write_quick_screenshot();
    EXPECT_EQ(report.path, folder.file(shot_name(11)));
}

TEST_F(ScreenshotCommandsTest, WithAll99NamesTakenNothingIsWritten) {
    for (int n = 1; n <= 99; ++n) folder.write(shot_name(n), {1});
    ScreenshotReport report = write_quick_screenshot();
    EXPECT_EQ(report.text_message, kScreenshotLimitMessage);
    EXPECT_EQ(report.caption_message, kScreenshotErrorMessage);
    // A size still at 1 shows that no earlier shot was overwritten when the numbers ran out.
    for (int n = 1; n <= 99; ++n) ASSERT_EQ(folder.size(shot_name(n)), 1u) << n;
}

TEST_F(ScreenshotCommandsTest, AShotThatCannotBeWrittenIsReportedAsAnError) {
    // This folder does not exist, so the write fails, yet the report still names the path that was
    // tried: number 1, as no file there can hold it.
    working_folder = folder.file("missing") + "/";
    ScreenshotReport report = write_quick_screenshot();
    EXPECT_EQ(report.caption_message, kScreenshotErrorMessage);
    EXPECT_EQ(report.path, working_folder + shot_name(1));

    report = write_screenshot_to(folder.file("missing/chosen.bmp"));
    EXPECT_EQ(report.caption_message, kScreenshotErrorMessage);
    EXPECT_EQ(report.path, folder.file("missing/chosen.bmp"));
}

TEST_F(ScreenshotCommandsTest, TheChosenPathIsWrittenAndNamed) {
    ScreenshotReport report = write_screenshot_to(folder.file("chosen.bmp"));
    EXPECT_EQ(report.caption_message, kScreenshotSavedMessage);
    EXPECT_EQ(report.path, folder.file("chosen.bmp"));
    EXPECT_EQ(folder.size("chosen.bmp"), kBmpBytes);
}

}  // namespace
