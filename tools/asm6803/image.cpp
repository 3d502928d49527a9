/*
 * Keeps the bytes of the 64 KB address space as they are assembled and turns them into the
 * contents of an image file. put() fills two parallel arrays, the value and a mark that it was
 * assembled, and widens the lowest-to-highest range; image_file_bytes() reads them back
 * afterwards.
 */
#include "tools/asm6803/image.h"

Image::Image() : bytes_(kAddressSpace, kFillByte), assembled_(kAddressSpace, false) {}

// The address indexes both arrays unchecked, so the caller must keep it in 0..0xFFFF. Storing the
// same byte twice succeeds; on a clash the first byte stays.
bool Image::put(int address, std::uint8_t value) {
    if (assembled_[address]) return bytes_[address] == value;
    assembled_[address] = true;
    bytes_[address] = value;
    if (address < lowest_) lowest_ = address;
    if (address > highest_) highest_ = address;
    return true;
}

std::vector<std::uint8_t> image_file_bytes(const Image& image,
                                           const std::optional<ImageWindow>& window) {
    int first = 0;
    int count = 0;
    if (window) {
        first = window->origin;
        count = window->size;
    } else if (!image.empty()) {
        first = image.lowest();
        // Both ends are included: 0xC000 to 0xC002 gives 3 bytes. With no window and an empty
        // image, count stays 0.
        count = image.highest() - image.lowest() + 1;
    }
    std::vector<std::uint8_t> bytes(count, kFillByte);
    for (int i = 0; i < count; ++i) {
        int address = first + i;
        // A window may run past the address space: with origin 0xFFF0 and size 32, the last 16
        // bytes keep kFillByte.
        if (address < kAddressSpace && image.assembled(address)) bytes[i] = image.at(address);
    }
    return bytes;
}
