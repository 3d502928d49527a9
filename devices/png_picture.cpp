// PNG pictures through libpng's simplified interface, which does its own error
// handling (no setjmp here) and writes into memory.
#include <png.h>

#include <algorithm>

#include "devices/frame_buffer.h"
#include "devices/picture_file.h"

namespace {

constexpr int kChannels = 3;  // red, green, blue
constexpr int kRowBytes = kBmpWidth * kChannels;

// The picture as libpng takes it: rows top down, every frame row twice.
std::vector<std::uint8_t> rgb_rows() {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(kRowBytes) * kBmpHeight);
    std::uint8_t* out = rows.data();
    for (int y = 0; y < kFrameHeight; ++y) {
        const std::uint32_t* pixel = frame.pixels.data() + y * kFrameWidth;
        for (int x = 0; x < kFrameWidth; ++x) {
            out[kChannels * x] = static_cast<std::uint8_t>(pixel[x] >> 16);
            out[kChannels * x + 1] = static_cast<std::uint8_t>(pixel[x] >> 8);
            out[kChannels * x + 2] = static_cast<std::uint8_t>(pixel[x]);
        }
        std::copy(out, out + kRowBytes, out + kRowBytes);
        out += 2 * kRowBytes;
    }
    return rows;
}

png_image picture_description() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kBmpWidth;
    image.height = kBmpHeight;
    image.format = PNG_FORMAT_RGB;
    return image;
}

}  // namespace

bool png_pictures_available() {
    return true;
}

bool png_file_bytes(std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> rows = rgb_rows();
    // First the size the file needs, then the file itself.
    png_image image = picture_description();
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), kRowBytes, nullptr)) {
        png_image_free(&image);
        return false;
    }
    bytes.resize(size);
    image = picture_description();
    bool written = png_image_write_to_memory(&image, bytes.data(), &size, 0, rows.data(), kRowBytes,
                                             nullptr) != 0;
    png_image_free(&image);
    bytes.resize(written ? size : 0);
    return written;
}
