/*
 * Holds the text helpers too long to be inline: ASCII upper-casing and the wording of values in
 * messages.
 */
#include "tools/asm6803/text_scan.h"

#include <cstdio>

// Bytes outside a-z pass through unchanged, whatever the locale.
std::string to_upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string describe_value(long long value) {
    // Negatives skip the hexadecimal part, which would show 16 digits of two's complement. The
    // longest text below takes 20 characters and a closing zero, within the 24 of the buffer.
    if (value < 0) return std::to_string(value);
    char hex[24];
    std::snprintf(hex, sizeof hex, " ($%llX)", value);
    return std::to_string(value) + hex;
}
