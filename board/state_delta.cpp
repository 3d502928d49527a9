/*
 * Codes a state as alternating counts of unchanged bytes and literal XOR bytes, and applies such a
 * code in place. code_difference scans the state once and writes each group through put_count;
 * apply_difference reads the groups back with get_count and XORs the literals over the base. Both
 * sides must use the same base, since the code holds only differences and carries no size or
 * checksum.
 */
#include "board/state_delta.h"

#include <cstddef>

namespace {

// Zero bytes inside a literal run shorter than this are kept in it: a group costs at
// least two count bytes.
constexpr std::size_t kZerosThatEndALiteral = 4;

// Seven bits go out at a time, lowest first: 300 (0x12C) becomes 0xAC, 0x02.
void put_count(std::vector<std::uint8_t>& out, std::size_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// False when the bytes run out before a byte with a clear top bit, or when ten bytes in a row have
// it set.
bool get_count(std::span<const std::uint8_t> coded, std::size_t& at, std::size_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= coded.size()) return false;
        std::uint8_t b = coded[at++];
        value |= static_cast<std::size_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return true;
    }
    return false;
}

}  // namespace

void code_difference(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> base,
                     std::vector<std::uint8_t>& out) {
    out.clear();
    const std::size_t n = bytes.size();
    const bool against_base = !base.empty();
    auto changed = [&](std::size_t i) -> std::uint8_t {
        return against_base ? static_cast<std::uint8_t>(bytes[i] ^ base[i]) : bytes[i];
    };
    std::size_t i = 0;
    while (i < n) {
        std::size_t zeros_start = i;
        while (i < n && changed(i) == 0) ++i;
        std::size_t zeros = i - zeros_start;
        std::size_t start = i;
        while (i < n) {
            if (changed(i) != 0) {
                ++i;
                continue;
            }
            // Looks ahead over zeros. One to three of them between changed bytes stay in the
            // literal; zeros that reach the end are left to a last group with no literal.
            std::size_t k = 0;
            while (k < kZerosThatEndALiteral && i + k < n && changed(i + k) == 0) ++k;
            if (k == kZerosThatEndALiteral || i + k == n) break;
            i += k;
        }
        put_count(out, zeros);
        put_count(out, i - start);
        for (std::size_t j = start; j < i; ++j) out.push_back(changed(j));
    }
}

bool apply_difference(std::span<const std::uint8_t> coded, std::span<std::uint8_t> bytes) {
    std::size_t at = 0;
    std::size_t place = 0;
    while (at < coded.size()) {
        std::size_t zeros = 0;
        std::size_t literal = 0;
        if (!get_count(coded, at, zeros) || !get_count(coded, at, literal)) return false;
        // place never exceeds the size, so comparing with what remains cannot wrap, as place +
        // zeros could.
        if (zeros > bytes.size() - place) return false;
        place += zeros;
        if (literal > bytes.size() - place || literal > coded.size() - at) return false;
        for (std::size_t j = 0; j < literal; ++j) bytes[place + j] ^= coded[at + j];
        place += literal;
        at += literal;
    }
    return true;
}
