// The rules of the settings window, apart from its widgets: what each button writes
// into the fields, how the fields are read, and what Apply and OK take over.
#pragma once

#include <string>
#include <string_view>

// Control ids of the settings window.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdRestoreDefaults = 4;
inline constexpr int kIdApply = 6;
inline constexpr int kIdLanguageGroup = 610;
inline constexpr int kIdFrench = 611;
inline constexpr int kIdEnglish = 612;
inline constexpr int kIdProcessorGroup = 660;
inline constexpr int kIdSpeed = 661;
inline constexpr int kIdSpeedUnit = 662;
inline constexpr int kIdSpeedHalve = 663;
inline constexpr int kIdSpeedDown = 664;
inline constexpr int kIdSpeedNormal = 665;
inline constexpr int kIdSpeedUp = 666;
inline constexpr int kIdSpeedDouble = 667;
inline constexpr int kIdStopOnInvalid = 668;
inline constexpr int kIdRamGroup = 670;
inline constexpr int kIdRam16K = 671;
inline constexpr int kIdRam32K = 672;
inline constexpr int kIdRam48K = 673;
inline constexpr int kIdBasicGroup = 680;
inline constexpr int kIdBasic8K = 681;
inline constexpr int kIdBasic14K = 682;
inline constexpr int kIdZoomGroup = 685;
inline constexpr int kIdWidthLabel = 686;
inline constexpr int kIdZoomWidth = 687;
inline constexpr int kIdWidthUnit = 688;
inline constexpr int kIdHeightLabel = 689;
inline constexpr int kIdZoomHeight = 690;
inline constexpr int kIdHeightUnit = 691;
inline constexpr int kIdZoom50 = 692;
inline constexpr int kIdZoom100 = 693;
inline constexpr int kIdZoom150 = 694;
inline constexpr int kIdZoom200 = 695;
inline constexpr int kIdKeyboardGroup = 620;
inline constexpr int kIdByCharacter = 621;
inline constexpr int kIdByPosition = 622;

inline constexpr int kMinSpeedKhz = 100;
inline constexpr int kMaxSpeedKhz = 9999;
inline constexpr int kNormalSpeedKhz = 1000;

// A change of RAM or BASIC is confirmed (kRebootQuestionMessage) before the cold start.

// What the window's controls hold. A choice of -1 means no button of its group is
// selected (a setting from the file that no button stands for).
struct SettingsForm {
    int language = 0;  // 0 French (611), 1 English (612)
    std::string speed;
    bool stop_on_invalid = false;
    int ram_choice = 1;    // 0 16K (671), 1 32K (672), 2 48K (673)
    int basic_choice = 1;  // 0 8K (681), 1 14K (682)
    std::string zoom_width;
    std::string zoom_height;
    int keyboard_choice = 0;  // 0 by character (621), 1 by position (622)
};

// A field read as an unsigned decimal number: 0 when it is empty or holds anything but
// digits; numbers too large for an int read as the largest int.
int read_field_number(std::string_view text);

// The speed after one of the buttons 663..667, from the value in the field.
int speed_after_button(int button, int value);

// The percentage that zoom button 692..695 writes into both zoom fields; 0 for any
// other id.
int zoom_button_percent(int button);

// The form as the window opens: from the settings.
SettingsForm form_from_settings();
// The form after "Restore all default values": French, 32K, 14K BASIC, 1000 kHz, no
// stop on invalid codes, 100 % both ways, the keyboard by character.
SettingsForm default_form();

// RAM and BASIC as the form chooses them, which only a confirmed cold start may take.
struct MachineChoice {
    int ram_setting = 1;
    int basic_setting = 1;
    bool differs = false;  // from the settings in force
};

// Apply and OK: the speed (clamped to 100..9999), the stop switch, the zoom factors as
// typed, the language and the keyboard mode are taken into the settings at once. The RAM and BASIC
// of the form are returned, for the caller to confirm before it takes them.
MachineChoice take_settings_form(const SettingsForm& form);
