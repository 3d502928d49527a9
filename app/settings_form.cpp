/*
 * Moves values between the settings and the text and choices of the settings window. A form is
 * filled from the settings or from the defaults, the buttons compute new field contents, and
 * taking the form writes the settings. RAM and BASIC are the exception: they are only compared and
 * returned, so the running machine's configuration does not change before the caller confirms it.
 */
#include "app/settings_form.h"

#include <algorithm>
#include <climits>

#include "app/extra_settings.h"
#include "app/settings.h"
#include "board/machine_config.h"

int read_field_number(std::string_view text) {
    if (text.empty()) return 0;
    long long value = 0;
    for (char c : text) {
        // One stray character voids the whole field, even after valid digits: "-5" and "12a" both
        // read as 0.
        if (c < '0' || c > '9') return 0;
        // Capping after each digit keeps the next multiplication by ten within long long, however
        // many digits follow.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

int speed_after_button(int button, int value) {
    // The wider type lets a value near the largest int be doubled or stepped up without overflow
    // before the limit is applied.
    long long v = value;
    switch (button) {
        case kIdSpeedHalve: v /= 2; break;
        case kIdSpeedDown: v -= 1; break;
        case kIdSpeedNormal: return kNormalSpeedKhz;
        case kIdSpeedUp: v += 1; break;
        case kIdSpeedDouble: v *= 2; break;
        default: return value;
    }
    // Halving and stepping down stop at the lowest speed, stepping up and doubling at
    // the highest; a value already out of range in the other direction is left so.
    if ((button == kIdSpeedHalve || button == kIdSpeedDown) && v < kMinSpeedKhz) {
        // 150 halved is 75 and becomes 100, while 20000 halved is 10000 and is returned although
        // it is above the highest speed.
        return kMinSpeedKhz;
    }
    if ((button == kIdSpeedUp || button == kIdSpeedDouble) && v > kMaxSpeedKhz) {
        // 6000 doubled is 12000 and becomes 9999, while 50 stepped up gives 51.
        return kMaxSpeedKhz;
    }
    return static_cast<int>(v);
}

int zoom_button_percent(int button) {
    switch (button) {
        case kIdZoom50: return 50;
        case kIdZoom100: return 100;
        case kIdZoom150: return 150;
        case kIdZoom200: return 200;
        default: return 0;
    }
}

SettingsForm form_from_settings() {
    SettingsForm form;
    form.language = settings.language == 1 ? 1 : 0;
    form.speed = std::to_string(machine_config.speed_khz);
    form.stop_on_invalid = machine_config.stop_on_invalid_opcode != 0;
    form.ram_choice = machine_config.ram_setting >= 0 && machine_config.ram_setting <= 2
                          ? machine_config.ram_setting
                          : -1;
    form.basic_choice = machine_config.basic_setting == 0 || machine_config.basic_setting == 1
                            ? machine_config.basic_setting
                            : -1;
    form.zoom_width = std::to_string(settings.zoom_width_percent);
    form.zoom_height = std::to_string(settings.zoom_height_percent);
    form.keyboard_choice = extra_settings.keyboard == KeyboardMode::by_position ? 1 : 0;
    return form;
}

// Fills only a form, so no setting changes until the form is taken. The keyboard choice keeps its
// initial 0.
SettingsForm default_form() {
    SettingsForm form;
    form.language = 0;
    form.speed = std::to_string(kNormalSpeedKhz);
    form.stop_on_invalid = false;
    form.ram_choice = 1;
    form.basic_choice = 1;
    form.zoom_width = "100";
    form.zoom_height = "100";
    return form;
}

MachineChoice take_settings_form(const SettingsForm& form) {
    // An empty or invalid field reads as 0 and so becomes the lowest speed, 100.
    machine_config.speed_khz =
        std::clamp(read_field_number(form.speed), kMinSpeedKhz, kMaxSpeedKhz);
    machine_config.stop_on_invalid_opcode = form.stop_on_invalid ? 1 : 0;
    settings.zoom_width_percent = read_field_number(form.zoom_width);
    settings.zoom_height_percent = read_field_number(form.zoom_height);
    settings.language = form.language == 1 ? 1 : 0;
    extra_settings.keyboard =
        form.keyboard_choice == 1 ? KeyboardMode::by_position : KeyboardMode::by_character;

    MachineChoice choice;
    // A choice of -1 falls through to 0: with a ram_setting of 16, which has no button, an
    // untouched form returns 0 and differs is true.
    choice.ram_setting = form.ram_choice == 2 ? 2 : form.ram_choice == 1 ? 1 : 0;
    choice.basic_setting = form.basic_choice == 1 ? 1 : 0;
    choice.differs = choice.ram_setting != machine_config.ram_setting ||
                     choice.basic_setting != machine_config.basic_setting;
    return choice;
}
