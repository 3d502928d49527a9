// The 64 KB of assembled bytes, and what they become as an image file.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int kAddressSpace = 0x10000;
inline constexpr std::uint8_t kFillByte = 0xFF;  // every byte of an image not assembled

// The address range an image file covers when the command line fixes it.
struct ImageWindow {
    int origin = 0;
    int size = 0;
    bool contains(int address) const { return address >= origin && address < origin + size; }
};

class Image {
  public:
    Image();
    // Stores a byte; false when a different byte was already assembled there.
    bool put(int address, std::uint8_t value);
    bool assembled(int address) const { return assembled_[address]; }
    std::uint8_t at(int address) const { return bytes_[address]; }
    bool empty() const { return highest_ < 0; }
    int lowest() const { return lowest_; }
    int highest() const { return highest_; }

  private:
    std::vector<std::uint8_t> bytes_;
    std::vector<bool> assembled_;
    int lowest_ = kAddressSpace;
    int highest_ = -1;
};

// The file's bytes: the window when given, else the lowest to the highest byte
// assembled (nothing at all when none was); gaps hold kFillByte.
std::vector<std::uint8_t> image_file_bytes(const Image& image,
                                           const std::optional<ImageWindow>& window);
