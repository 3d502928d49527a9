// The command line's options hold for one run: put in force at start-up, given back
// before the settings files are written, except what the user changed in the settings
// window meanwhile; and a save of the second settings file during the run writes what
// the file had, not the run's options.
#include "app/run_options.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "board/machine_config.h"
#include "core/working_folder.h"
#include "tests/support/emulation_reset.h"
#include "tests/support/scratch_folder.h"

namespace {

class RunOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        forget_run_options();
        working_folder = folder.folder();
    }
    void TearDown() override {
        forget_run_options();
        working_folder.clear();
        reset_emulation();
    }
    ScratchFolder folder;
};

TEST_F(RunOptionsTest, OptionsHoldForTheRunAndAChangeInTheWindowStays) {
    machine_config.speed_khz = 1000;
    machine_config.basic_setting = kBasic14K;
    DesktopOptions options;
    options.speed_khz = 2500;
    options.basic_setting = kBasic8K;
    options.keyboard = KeyboardMode::by_position;
    apply_run_options(options);
    EXPECT_EQ(machine_config.speed_khz, 2500);
    EXPECT_EQ(machine_config.basic_setting, kBasic8K);
    EXPECT_EQ(extra_settings.keyboard, KeyboardMode::by_position);

    // The user sets the speed in the settings window: that one is theirs from now on.
    RunSettings before = current_run_settings();
    machine_config.speed_khz = 3000;
    keep_settings_changed_since(before);

    restore_settings_for_saving();
    EXPECT_EQ(machine_config.speed_khz, 3000);
    EXPECT_EQ(machine_config.basic_setting, kBasic14K);
    EXPECT_EQ(extra_settings.keyboard, KeyboardMode::by_character);
}

TEST_F(RunOptionsTest, ASaveDuringTheRunWritesTheFilesOwnKeyboard) {
    DesktopOptions options;
    options.keyboard = KeyboardMode::by_position;
    apply_run_options(options);
    extra_settings.symbol_files = {"game.map"};
    ASSERT_TRUE(save_extra_settings_for_later_runs());
    Bytes file = folder.read("zelmorand.cfg");
    EXPECT_EQ(std::string(file.begin(), file.end()), "keyboard=character\nsymbols=game.map\n");
    EXPECT_EQ(extra_settings.keyboard, KeyboardMode::by_position) << "the run keeps its option";
}

}  // namespace
