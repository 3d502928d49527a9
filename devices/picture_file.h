// Screenshots to file: the frame buffer as a 560 x 432 picture, every frame row written
// twice so that the picture looks like the window at 100 % zoom. A BMP of 32-bit pixels
// always; a PNG of 24-bit pixels where the program is built with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kBmpHeaderBytes = 54;  // 14-byte file header + 40-byte info header
inline constexpr int kBmpWidth = 560;
inline constexpr int kBmpHeight = 432;
inline constexpr int kBmpFileBytes = kBmpHeaderBytes + kBmpWidth * kBmpHeight * 4;  // 967734

enum class PictureFormat { bmp, png };

// PNG for a name that ends in ".png" (in any case), BMP for every other name.
PictureFormat picture_format_of(const std::string& path);

// Whether this build can write PNG pictures (it was built with libpng).
bool png_pictures_available();

// The frame as the bytes of a BMP file.
std::vector<std::uint8_t> bmp_file_bytes();

// The frame as the bytes of a PNG file; false when the build has no PNG or libpng
// failed (out of memory).
bool png_file_bytes(std::vector<std::uint8_t>& bytes);

struct PictureWrite {
    bool ok = false;
    std::string problem;  // why not, to follow "cannot write 'FILE': "
};

// Writes the frame to path, as PNG or BMP by the name (picture_format_of). A regular
// file is replaced through a new file beside it, renamed over it once complete, so the
// target is either the whole new picture or as it was, and it keeps its mode; a
// character device or a FIFO that a program reads is written into and never replaced;
// a folder, a read-only file, a FIFO that no program reads and a PNG name in a build
// without PNG are refused with the reason.
PictureWrite write_picture(const std::string& path);
