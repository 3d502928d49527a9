#include "app/code_page_1252.h"

#include <array>

namespace {

constexpr char kNoByte = '?';

// Bytes 0x80..0x9F. The code page leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D unassigned;
// they stand for the control characters of the same numbers, so that every byte reads
// as a character and comes back as itself.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

constexpr char32_t kFirstHigh = 0x80;
constexpr char32_t kPastHigh = 0xA0;
constexpr char32_t kPastLatin1 = 0x100;

bool is_high_surrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

char16_t cp1252_char(std::uint8_t b) {
    if (b >= kFirstHigh && b < kPastHigh) return kHighControls[b - kFirstHigh];
    return b;  // the rest is the same as the first 256 Unicode characters
}

int cp1252_byte(char32_t c) {
    if (c < kFirstHigh || (c >= kPastHigh && c < kPastLatin1)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) return static_cast<int>(kFirstHigh + i);
    }
    return -1;
}

std::u16string cp1252_to_utf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char b : bytes) text.push_back(cp1252_char(static_cast<std::uint8_t>(b)));
    return text;
}

std::string utf16_to_cp1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            ++i;  // no character beyond the first 65536 has a byte
            bytes.push_back(kNoByte);
            continue;
        }
        int b = cp1252_byte(u);
        bytes.push_back(b < 0 ? kNoByte : static_cast<char>(b));
    }
    return bytes;
}
