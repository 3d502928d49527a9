// The host's 8-bit character set for the machine's texts: names read from a tape are
// shown through it, and clipboard text is turned into the bytes the machine types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The character of byte b.
char16_t cp1252_char(std::uint8_t b);

// The byte of character c, or -1 when the code page has none.
int cp1252_byte(char32_t c);

// The text of a string of bytes, one character per byte.
std::u16string cp1252_to_utf16(std::string_view bytes);

// The bytes of a text: each character (a surrogate pair is one character) becomes its
// byte, or '?' when it has none; a stray half of a pair is one '?' as well.
std::string utf16_to_cp1252(std::u16string_view text);
