#include "debugger/hex_field.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int read_hex_field(std::string_view text, int max_chars) {
    if (max_chars < 0) max_chars = 0;
    text = text.substr(0, static_cast<std::size_t>(max_chars));
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // "0x" counts as a prefix only when a digit follows; otherwise the "0" is the number.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hex_digit(text[i + 2]) >= 0) {
        i += 2;
    }
    int value = 0;
    for (; i < text.size(); ++i) {
        int digit = hex_digit(text[i]);
        if (digit < 0) break;
        // The boxes are read over a few characters only; a longer text stops before
        // the value would overflow.
        if (value > 0x7FFFFFF) break;
        value = value * 16 + digit;
    }
    return negative ? -value : value;
}
