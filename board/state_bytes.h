// The bytes of a machine state: numbers written least significant byte first whatever
// the host, texts and byte blocks with their length in front, and the CRC-32 that
// guards each section of a state file. The reader never reads past its bytes: a read
// that would fails, and every later read fails too, so a decoder checks once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// CRC-32 as zip and PNG compute it (polynomial 0xEDB88320, reflected, inverted).
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes);

class StateWriter {
  public:
    explicit StateWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void u8(unsigned value) { out_.push_back(static_cast<std::uint8_t>(value)); }
    void u16(unsigned value);
    void u32(std::uint32_t value);
    void u64(std::uint64_t value);
    void i32(int value) { u32(static_cast<std::uint32_t>(value)); }
    void bytes(std::span<const std::uint8_t> block);
    // A length (u32) and the text's bytes.
    void text(const std::string& value);
    // Where the next byte goes, and a u32 written again at an earlier place.
    std::size_t size() const { return out_.size(); }
    void patch_u32(std::size_t at, std::uint32_t value);
    std::span<const std::uint8_t> written_since(std::size_t at) const {
        return std::span<const std::uint8_t>(out_).subspan(at);
    }

  private:
    std::vector<std::uint8_t>& out_;
};

class StateReader {
  public:
    explicit StateReader(std::span<const std::uint8_t> in) : in_(in) {}

    bool ok() const { return ok_; }
    bool at_end() const { return at_ == in_.size(); }
    std::size_t left() const { return in_.size() - at_; }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::uint64_t u64();
    int i32() { return static_cast<int>(u32()); }
    // Copies out.size() bytes; false (and out zeroed) when that many are not left.
    bool bytes(std::span<std::uint8_t> out);
    // The next count bytes without copying; empty when that many are not left.
    std::span<const std::uint8_t> take(std::size_t count);
    // A text written by StateWriter::text, at most max_length bytes long.
    bool text(std::string& out, std::size_t max_length);
    // Marks the bytes as not what they should be (a value out of range, say).
    void fail() { ok_ = false; }

  private:
    bool have(std::size_t count);

    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};
