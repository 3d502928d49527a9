// Reading the hexadecimal boxes of the debugger: registers, break address, dump address
// and patch value. Any text is accepted; what is not a number reads as 0.
#pragma once

#include <string_view>

// The first max_chars characters of text read as a base-16 number: leading white space
// skipped, then an optional sign, an optional "0x" and the hexadecimal digits up to the
// first character that is not one. 0 when there is no digit.
int read_hex_field(std::string_view text, int max_chars);
