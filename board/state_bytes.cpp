/*
 * Packs numbers, blocks and texts into a byte vector, unpacks them again and computes checksums.
 * The writer appends to a vector that its caller owns; patch_u32 alone goes back to bytes already
 * there. The reader steps through borrowed bytes and checks with have() before it touches them. A
 * failed check leaves the position where it was and clears ok_, which no method sets again.
 */
#include "board/state_bytes.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;

// Each entry is what eight single-bit steps make of one byte value, so that crc32_of can take a
// whole byte at a time. For n = 128, seven shifts bring c down to 1 and the eighth step gives the
// polynomial itself, so entry 128 is 0xEDB88320.
constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? kCrcPolynomial ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = make_crc_table();

}  // namespace

std::uint32_t crc32_of(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void StateWriter::u16(unsigned value) {
    u8(value & 0xFF);
    u8((value >> 8) & 0xFF);
}

void StateWriter::u32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) u8((value >> shift) & 0xFF);
}

void StateWriter::u64(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) u8(static_cast<unsigned>((value >> shift) & 0xFF));
}

void StateWriter::bytes(std::span<const std::uint8_t> block) {
    out_.insert(out_.end(), block.begin(), block.end());
}

void StateWriter::text(const std::string& value) {
    u32(static_cast<std::uint32_t>(value.size()));
    out_.insert(out_.end(), value.begin(), value.end());
}

// The four bytes at this offset must have been written already, as indexing does not grow the
// vector.
void StateWriter::patch_u32(std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) out_[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

bool StateReader::have(std::size_t count) {
    // Subtracting at_ from the size, rather than adding count to at_, keeps a huge count from
    // wrapping round. The difference cannot go below zero, since at_ moves only after this check.
    if (!ok_ || count > in_.size() - at_) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t StateReader::u8() {
    if (!have(1)) return 0;
    return in_[at_++];
}

std::uint16_t StateReader::u16() {
    if (!have(2)) return 0;
    std::uint16_t value = static_cast<std::uint16_t>(in_[at_] | (in_[at_ + 1] << 8));
    at_ += 2;
    return value;
}

std::uint32_t StateReader::u32() {
    if (!have(4)) return 0;
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = (value << 8) | in_[at_ + k];
    at_ += 4;
    return value;
}

std::uint64_t StateReader::u64() {
    if (!have(8)) return 0;
    std::uint64_t value = 0;
    for (int k = 7; k >= 0; --k) value = (value << 8) | in_[at_ + k];
    at_ += 8;
    return value;
}

bool StateReader::bytes(std::span<std::uint8_t> out) {
    if (!have(out.size())) {
        std::fill(out.begin(), out.end(), 0);
        return false;
    }
    std::copy_n(in_.begin() + static_cast<std::ptrdiff_t>(at_), out.size(), out.begin());
    at_ += out.size();
    return true;
}

std::span<const std::uint8_t> StateReader::take(std::size_t count) {
    if (!have(count)) return {};
    std::span<const std::uint8_t> block = in_.subspan(at_, count);
    at_ += count;
    return block;
}

// A length above max_length fails the reader before the text is taken, and on failure out keeps
// its old contents.
bool StateReader::text(std::string& out, std::size_t max_length) {
    std::uint32_t length = u32();
    if (!ok_ || length > max_length) {
        ok_ = false;
        return false;
    }
    std::span<const std::uint8_t> block = take(length);
    if (!ok_) return false;
    out.assign(block.begin(), block.end());
    return true;
}
