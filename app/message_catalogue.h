// Every text the program shows, in French and English, looked up by message number in
// the current language. Code refers to texts by number only; warnings travel between the
// parts of the program as numbers and are turned into text when they are shown.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int kMessageCount = 180;
inline constexpr int kLanguageCount = 2;  // 0 French, 1 English

// Slot n holds its French text at 2n and its English text at 2n + 1. The texts are
// UTF-8; "%s" and "%i" are filled in by the code that shows them.
extern const std::array<const char*, kMessageCount * kLanguageCount> MessageCatalogue;

// The text of message n (0..179) in the current language (settings.language). A number
// outside the catalogue, or a language other than 0 and 1, gives "?".
const char* message_text(int n);

// The text of message n in the given language.
const char* message_text(int n, int language);

// The text with its first "%s" replaced by value.
std::string fill_message(std::string_view text, std::string_view value);
