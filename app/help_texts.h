// The built-in help texts and how the help window lists them. Each text is UTF-8,
// lines end with "\n"; a line holding only "\" is drawn as a rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// 0: the general help text, 1: the keyboard table (the window's help mode).
inline constexpr int kGeneralHelp = 0;
inline constexpr int kKeyboardHelp = 1;

// The general help in French (0) or English (1); any other language gives French.
std::string_view general_help_text(int language);

// The table of what each key of a French AZERTY keyboard types, in French whatever the
// language; laid out in columns for a fixed-pitch font.
std::string_view keyboard_help_text();

// What the keys type when the keyboard goes by character, in French (0) or English (1),
// with a line of every sign a key can type.
std::string_view character_keyboard_help_text(int language);

enum class KeyboardMode;

// The keyboard table of the mode: by position the French AZERTY table, by character the
// text above in the language.
std::string_view keyboard_help_text(KeyboardMode mode, int language);

// The list entries of a text: four spaces before each line, a line starting with "\"
// as four spaces and 120 dashes, a line longer than 1019 characters cut there.
std::vector<std::string> help_list_entries(std::string_view text);
