/*
 * Checks the rules of the settings window without opening one. form_from_settings turns the
 * globals settings and machine_config into a form of texts and button choices, and
 * take_settings_form puts an edited form back. Language, stop option, speed and zoom take effect
 * at once, whereas RAM and BASIC come back in a MachineChoice and leave the running configuration
 * untouched. Helpers for the speed buttons, the zoom buttons and the number fields are tested by
 * themselves.
 */
#include "app/settings_form.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/settings.h"
#include "board/machine_config.h"
#include "tests/support/emulation_reset.h"

namespace {

class SettingsFormTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_configuration(); }
};

TEST_F(SettingsFormTest, SpeedButtonsStepAndStopAtTheLimits) {
    struct Case {
        int button, value, expected;
    };
    // The limits depend on the direction. Halving and stepping down stop at 100, so 201 gives 100
    // by integer division and 0 is raised to 100. Stepping up and doubling stop at 9999 but have
    // no lower limit: 0 becomes 1 or stays 0. Doubling INT_MAX must give 9999 without overflowing
    // on the way.
    const Case cases[] = {
        {kIdSpeedHalve, 150, 100},    {kIdSpeedHalve, 5000, 2500}, {kIdSpeedHalve, 0, 100},
        {kIdSpeedHalve, 201, 100},    {kIdSpeedDown, 100, 100},    {kIdSpeedDown, 101, 100},
        {kIdSpeedDown, 0, 100},       {kIdSpeedDown, 9999, 9998},  {kIdSpeedNormal, 123, 1000},
        {kIdSpeedNormal, 0, 1000},    {kIdSpeedUp, 0, 1},          {kIdSpeedUp, 5000, 5001},
        {kIdSpeedUp, 9999, 9999},     {kIdSpeedUp, 20000, 9999},   {kIdSpeedDouble, 5000, 9999},
        {kIdSpeedDouble, 4999, 9998}, {kIdSpeedDouble, 0, 0},      {kIdSpeedDouble, INT_MAX, 9999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(speed_after_button(c.button, c.value), c.expected)
            << "button " << c.button << " on " << c.value;
    }
}

TEST_F(SettingsFormTest, FieldsReadAsUnsignedNumbers) {
    struct Case {
        const char* text;
        int value;
    };
    // Text counts only if it is digits throughout: a sign, a leading space or a trailing letter
    // makes the whole field 0, not the part before it. Leading zeros are harmless, and a number
    // too large for an int stops at INT_MAX instead of wrapping.
    const Case cases[] = {{"", 0},
                          {"abc", 0},
                          {"12a", 0},
                          {"-5", 0},
                          {" 5", 0},
                          {"0100", 100},
                          {"9999", 9999},
                          {"2147483647", INT_MAX},
                          {"99999999999999999999", INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(read_field_number(c.text), c.value) << c.text;
}

TEST_F(SettingsFormTest, ZoomButtonsGiveTheirPercentage) {
    EXPECT_EQ(zoom_button_percent(kIdZoom50), 50);
    EXPECT_EQ(zoom_button_percent(kIdZoom100), 100);
    EXPECT_EQ(zoom_button_percent(kIdZoom150), 150);
    EXPECT_EQ(zoom_button_percent(kIdZoom200), 200);
    // 0 is the answer for a control that is no zoom button.
    EXPECT_EQ(zoom_button_percent(kIdSpeedUp), 0);
}

TEST_F(SettingsFormTest, ApplyClampsTheSpeedAndTakesTheZoomAsTyped) {
    struct Case {
        const char* speed;
        int speed_khz;
        const char* zoom;
        int zoom_percent;
    };
    // An unreadable or empty field counts as 0. The speed is then raised to 100, while the zoom is
    // stored as 0, with no limit applied here.
    const Case cases[] = {{"", 100, "", 0},           {"abc", 100, "0", 0},
                          {"99", 100, "1", 1},        {"100", 100, "250", 250},
                          {"9999", 9999, "999", 999}, {"10000", 9999, "75", 75}};
    for (const Case& c : cases) {
        // Starting from the settings in force keeps the fields this test does not touch at valid
        // values.
        SettingsForm form = form_from_settings();
        form.speed = c.speed;
        form.zoom_width = c.zoom;
        form.zoom_height = c.zoom;
        take_settings_form(form);
        EXPECT_EQ(machine_config.speed_khz, c.speed_khz) << c.speed;
        EXPECT_EQ(settings.zoom_width_percent, c.zoom_percent) << c.zoom;
        EXPECT_EQ(settings.zoom_height_percent, c.zoom_percent) << c.zoom;
    }
}

TEST_F(SettingsFormTest, ApplyTakesLanguageAndStopAtOnceButOnlyReturnsRamAndBasic) {
    SettingsForm form = form_from_settings();
    form.language = 1;
    form.stop_on_invalid = true;
    form.ram_choice = 0;
    form.basic_choice = 0;
    MachineChoice choice = take_settings_form(form);
    EXPECT_EQ(settings.language, 1);
    EXPECT_EQ(machine_config.stop_on_invalid_opcode, 1);
    // Still the old values although the form chose 0 for both: the caller has to act on the
    // returned choice for the machine to change.
    EXPECT_EQ(machine_config.ram_setting, 1);
    EXPECT_EQ(machine_config.basic_setting, 1);
    EXPECT_TRUE(choice.differs);
    EXPECT_EQ(choice.ram_setting, 0);
    EXPECT_EQ(choice.basic_setting, 0);
}

TEST_F(SettingsFormTest, TheMachineChoiceComesFromTheSelectedButtons) {
    struct Case {
        int ram_setting, basic_setting;  // in force
        int ram_choice, basic_choice;    // selected in the form (-1: none)
        int ram, basic;
        bool differs;
    };
    // With no button selected the choice falls to 0, not to the setting in force. So RAM 5 with no
    // button returns 0 and differs, while 0 with no button returns 0 and does not.
    const Case cases[] = {
        {1, 1, 1, 1, 1, 1, false},   {1, 1, 0, 1, 0, 1, true},  {1, 1, 1, 0, 1, 0, true},
        {2, 1, 2, 1, 2, 1, false},   {5, 1, -1, 1, 0, 1, true}, {1, 3, 1, -1, 1, 0, true},
        {0, 0, -1, -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        machine_config.ram_setting = c.ram_setting;
        machine_config.basic_setting = c.basic_setting;
        SettingsForm form = form_from_settings();
        form.ram_choice = c.ram_choice;
        form.basic_choice = c.basic_choice;
        MachineChoice choice = take_settings_form(form);
        EXPECT_EQ(choice.ram_setting, c.ram);
        EXPECT_EQ(choice.basic_setting, c.basic);
        EXPECT_EQ(choice.differs, c.differs) << c.ram_setting << "/" << c.basic_setting;
    }
}

TEST_F(SettingsFormTest, OpeningShowsTheSettingsAndNoButtonForValuesWithoutOne) {
    machine_config.ram_setting = 2;
    machine_config.basic_setting = 0;
    machine_config.speed_khz = 2345;
    settings.zoom_width_percent = 125;
    settings.zoom_height_percent = 116;
    SettingsForm form = form_from_settings();
    EXPECT_EQ(form.ram_choice, 2);
    EXPECT_EQ(form.basic_choice, 0);
    EXPECT_EQ(form.speed, "2345");
    EXPECT_EQ(form.zoom_width, "125");
    EXPECT_EQ(form.zoom_height, "116");

    // These two values have no button of their own, so the form shows -1 for none. Taking that
    // form back unchanged would return 0 for both, as the table in the test above shows.
    machine_config.ram_setting = 48;
    machine_config.basic_setting = 14;
    form = form_from_settings();
    EXPECT_EQ(form.ram_choice, -1);
    EXPECT_EQ(form.basic_choice, -1);
}

TEST_F(SettingsFormTest, DefaultsAreFrench32K14KAtNormalSpeedAndFullSize) {
    // RAM and BASIC choice 1 stand for the 32K and 14K of the test's name.
    SettingsForm form = default_form();
    EXPECT_EQ(form.language, 0);
    EXPECT_EQ(form.ram_choice, 1);
    EXPECT_EQ(form.basic_choice, 1);
    EXPECT_EQ(form.speed, "1000");
    EXPECT_FALSE(form.stop_on_invalid);
    EXPECT_EQ(form.zoom_width, "100");
    EXPECT_EQ(form.zoom_height, "100");
}

}  // namespace
