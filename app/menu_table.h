// The menu bar: its pop-ups, items and commands in order, each with the message that
// gives its text. Every text is set from the catalogue at start-up.
#pragma once

#include <array>

#include "core/message_numbers.h"

// Command numbers of the menu bar and the shortcut keys.
inline constexpr int kCommandTape = 9001;
inline constexpr int kCommandTranscript = 9005;
inline constexpr int kCommandPaste = 9003;       // types the clipboard (Shift+Insert)
inline constexpr int kCommandCopyScreen = 9004;  // the screen's text to the clipboard (Ctrl+Insert)
inline constexpr int kCommandScreenshot = 9010;
inline constexpr int kCommandSimulation = 9013;
inline constexpr int kCommandPause = 9020;
inline constexpr int kCommandReset = 9021;
inline constexpr int kCommandColdStart = 9022;
inline constexpr int kCommandWarp = 9023;  // as fast as the host allows (F11)
inline constexpr int kCommandSaveState = 9030;
inline constexpr int kCommandLoadState = 9031;
inline constexpr int kCommandQuickSave = 9032;  // F2
inline constexpr int kCommandQuickLoad = 9033;  // F3
inline constexpr int kCommandRewind = 9034;     // F4
inline constexpr int kCommandExit = 9099;
inline constexpr int kCommandSettings = 9101;
inline constexpr int kCommandDebugger = 9201;
inline constexpr int kCommandAbout = 9301;
inline constexpr int kCommandHelp = 9302;
inline constexpr int kCommandKeyboardHelp = 9303;

enum class MenuKind {
    popup,        // a menu on the bar; the items after it belong to it
    item,         // an item of the last pop-up
    separator,    // a line in the last pop-up
    bar_command,  // a command directly on the bar
};

struct MenuRow {
    MenuKind kind;
    int command;  // 0 for pop-ups and separators
    int message;  // 0 for separators
};

inline constexpr std::array<MenuRow, 27> kMenuBar = {{
    {MenuKind::popup, 0, 48},
    {MenuKind::item, kCommandTape, 49},
    {MenuKind::separator, 0, 0},
    {MenuKind::item, kCommandScreenshot, 53},
    {MenuKind::item, kCommandTranscript, kTranscriptMenuMessage},
    {MenuKind::item, kCommandSimulation, 63},
    {MenuKind::item, kCommandPaste, kPasteMenuMessage},
    {MenuKind::item, kCommandCopyScreen, kCopyScreenMenuMessage},
    {MenuKind::separator, 0, 0},
    {MenuKind::item, kCommandSaveState, kSaveStateItemMessage},
    {MenuKind::item, kCommandLoadState, kLoadStateItemMessage},
    {MenuKind::item, kCommandQuickSave, kQuickSaveItemMessage},
    {MenuKind::item, kCommandQuickLoad, kQuickLoadItemMessage},
    {MenuKind::item, kCommandRewind, kRewindItemMessage},
    {MenuKind::separator, 0, 0},
    {MenuKind::item, kCommandPause, 56},
    {MenuKind::item, kCommandReset, 57},
    {MenuKind::item, kCommandColdStart, 58},
    {MenuKind::item, kCommandWarp, kWarpMenuMessage},
    {MenuKind::separator, 0, 0},
    {MenuKind::item, kCommandExit, 59},
    {MenuKind::bar_command, kCommandSettings, 61},
    {MenuKind::bar_command, kCommandDebugger, 66},
    {MenuKind::popup, 0, 70},
    {MenuKind::item, kCommandAbout, 71},
    {MenuKind::item, kCommandHelp, 72},
    {MenuKind::item, kCommandKeyboardHelp, 73},
}};
