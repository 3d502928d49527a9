#include "devices/picture_file.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "devices/frame_buffer.h"

namespace {

constexpr int kRowBytes = kBmpWidth * 4;  // a multiple of 4: no row padding
constexpr int kTemporaryNames = 100;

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
std::array<std::uint8_t, kBmpHeaderBytes> bmp_header() {
    std::array<std::uint8_t, kBmpHeaderBytes> header{};
    std::uint8_t* h = header.data();
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, kBmpFileBytes);
    put32(h + 10, kBmpHeaderBytes);  // where the pixels start; bytes 6..9 reserved, 0
    put32(h + 14, 40);               // information header size
    put32(h + 18, kBmpWidth);
    put32(h + 22, kBmpHeight);
    put16(h + 26, 1);   // planes
    put16(h + 28, 32);  // bits per pixel; compression, sizes and colour counts stay 0
    return header;
}

// One frame row as stored in the file: blue, green, red, 0 per pixel.
void encode_row(int y, std::array<std::uint8_t, kRowBytes>& bytes) {
    const std::uint32_t* pixel = frame.pixels.data() + y * kFrameWidth;
    for (int x = 0; x < kFrameWidth; ++x)
        put32(bytes.data() + 4 * x, static_cast<std::int32_t>(pixel[x]));
}

bool write_picture(std::FILE* file) {
    const auto header = bmp_header();
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) return false;
    std::array<std::uint8_t, kRowBytes> row;
    for (int y = kFrameHeight - 1; y >= 0; --y) {
        encode_row(y, row);
        for (int twice = 0; twice < 2; ++twice) {
            if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
        }
    }
    return true;
}

// Creates a file that did not exist yet beside path; null when none could be made.
std::FILE* create_temporary(const std::string& path, std::string& temporary) {
    for (int n = 0; n < kTemporaryNames; ++n) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%02d.tmp", n);
        temporary = path + suffix;
        // "x": fails instead of truncating a file that happens to have this name.
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
        std::error_code error;
        if (!std::filesystem::exists(temporary, error)) return nullptr;  // cannot create here
    }
    return nullptr;
}

// A file may be replaced only where it could have been overwritten in place: a
// read-only picture, a folder or a name that cannot be checked stays as it is.
bool may_replace(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return !error;
    std::FILE* file = std::fopen(path.c_str(), "r+b");  // neither creates nor truncates
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

bool write_bmp(const std::string& path) {
    if (!may_replace(path)) return false;
    std::string temporary;
    std::FILE* file = create_temporary(path, temporary);
    if (!file) return false;
    bool written = write_picture(file);
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, path, error);
        if (!error) return true;
    }
    std::filesystem::remove(temporary, error);
    return false;
}
