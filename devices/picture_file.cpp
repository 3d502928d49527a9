#include "devices/picture_file.h"

#include <array>
#include <cstring>
#include <string_view>

#include "core/file_system.h"
#include "devices/frame_buffer.h"

namespace {

constexpr int kRowBytes = kBmpWidth * 4;  // a multiple of 4: no row padding

static_assert(kBmpWidth == kFrameWidth && kBmpHeight == 2 * kFrameHeight);

void put16(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// File header, then the frame's bitmap information header with a positive height: the
// rows are stored bottom to top.
void put_bmp_header(std::uint8_t* h) {
    std::memset(h, 0, kBmpHeaderBytes);
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, kBmpFileBytes);
    put32(h + 10, kBmpHeaderBytes);  // where the pixels start; bytes 6..9 reserved, 0
    put32(h + 14, 40);               // information header size
    put32(h + 18, kBmpWidth);
    put32(h + 22, kBmpHeight);
    put16(h + 26, 1);   // planes
    put16(h + 28, 32);  // bits per pixel; compression, sizes and colour counts stay 0
}

// One frame row as stored in the file: blue, green, red, 0 per pixel.
void encode_bmp_row(int y, std::uint8_t* bytes) {
    const std::uint32_t* pixel = frame.pixels.data() + y * kFrameWidth;
    for (int x = 0; x < kFrameWidth; ++x) put32(bytes + 4 * x, static_cast<std::int32_t>(pixel[x]));
}

bool ends_with_png(const std::string& path) {
    constexpr std::string_view kExtension = ".png";
    if (path.size() < kExtension.size()) return false;
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        char c = path[path.size() - kExtension.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i]) return false;
    }
    return true;
}

}  // namespace

PictureFormat picture_format_of(const std::string& path) {
    return ends_with_png(path) ? PictureFormat::png : PictureFormat::bmp;
}

std::vector<std::uint8_t> bmp_file_bytes() {
    std::vector<std::uint8_t> bytes(kBmpFileBytes);
    put_bmp_header(bytes.data());
    std::uint8_t* row = bytes.data() + kBmpHeaderBytes;
    for (int y = kFrameHeight - 1; y >= 0; --y) {
        encode_bmp_row(y, row);
        std::memcpy(row + kRowBytes, row, kRowBytes);  // every frame row twice
        row += 2 * kRowBytes;
    }
    return bytes;
}

PictureWrite write_picture(const std::string& path) {
    PictureWrite result;
    std::vector<std::uint8_t> bytes;
    if (picture_format_of(path) == PictureFormat::png) {
        if (!png_pictures_available()) {
            result.problem = "this build cannot write PNG pictures (write a .bmp name)";
            return result;
        }
        if (!png_file_bytes(bytes)) {
            result.problem = "the PNG picture could not be made";
            return result;
        }
    } else {
        bytes = bmp_file_bytes();
    }
    FileWrite written = write_output_file(path, bytes.data(), bytes.size());
    result.ok = written.ok;
    if (!written.ok) result.problem = file_write_problem_description(written);
    return result;
}
