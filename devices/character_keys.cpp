/*
 * Finds the key press for a machine code or a character by turning the built-in key map round. The
 * first lookup of either kind builds both reverse tables, and later ones only read them.
 */
#include "devices/character_keys.h"

#include <array>
#include <map>
#include <string_view>

#include "devices/key_table.h"
#include "devices/screen_reader.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kNoCodePoint = 0;
constexpr int kCodes = 256;

// The one code point of a UTF-8 text, or kNoCodePoint when it holds anything else.
char32_t single_code_point(std::string_view text) {
    if (text.empty()) return kNoCodePoint;
    auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    // The lead byte alone gives the length, and the text must be exactly that long, so a text of
    // two characters is turned away.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    if (text.size() != length) return kNoCodePoint;
    if (length == 1) return lead;
    // The mask keeps the lead byte's own bits, and each further byte adds six. For E2 96 88 the
    // lead gives 2, then 16 and 08 (hexadecimal) follow, which makes 2588.
    char32_t point = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) point = point << 6 | (byte(i) & 0x3F);
    return point;
}

struct ReverseTables {
    std::array<KeyStroke, kCodes> by_code{};
    std::array<bool, kCodes> has_code{};
    std::map<char32_t, KeyStroke> by_character;
};

const ReverseTables& reverse_tables() {
    static const ReverseTables tables = [] {
        ReverseTables t;
        // Columns are the outer loop so that a plain key anywhere in the map comes before a
        // shifted one for the same code.
        for (int column = 0; column < kKeyColumns; ++column) {
            for (const KeyMapRecord& record : DefaultKeyMap) {
                int code = record.codes[static_cast<std::size_t>(column)];
                if (code <= 0 || code >= kCodes || t.has_code[code]) continue;
                t.has_code[code] = true;
                t.by_code[code] = {record.key, column};
                char32_t character = single_code_point(character_text(code));
                if (character < U' ' || character == kReplacementCharacter) continue;
                // emplace leaves an earlier entry alone, so when two codes show the same character
                // the first stroke found keeps it.
                t.by_character.emplace(character, KeyStroke{record.key, column});
            }
        }
        return t;
    }();
    return tables;
}

}  // namespace

bool key_stroke_for_code(int code, KeyStroke& stroke) {
    const ReverseTables& tables = reverse_tables();
    if (code <= 0 || code >= kCodes || !tables.has_code[code]) return false;
    stroke = tables.by_code[code];
    return true;
}

bool key_stroke_for_character(char32_t character, KeyStroke& stroke) {
    // Small letters are folded before the search: 'a' (61 hexadecimal) looks for 'A' (41) and gets
    // its stroke.
    if (character >= U'a' && character <= U'z') character -= U'a' - U'A';
    const auto& by_character = reverse_tables().by_character;
    auto found = by_character.find(character);
    if (found == by_character.end()) return false;
    stroke = found->second;
    return true;
}
