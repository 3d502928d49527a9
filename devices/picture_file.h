// Screenshots to file: the frame buffer as a 560 x 432 BMP of 32-bit pixels, every
// frame row written twice so that the picture looks like the window at 100 % zoom.
#pragma once

#include <string>

inline constexpr int kBmpHeaderBytes = 54;  // 14-byte file header + 40-byte info header
inline constexpr int kBmpWidth = 560;
inline constexpr int kBmpHeight = 432;
inline constexpr int kBmpFileBytes = kBmpHeaderBytes + kBmpWidth * kBmpHeight * 4;  // 967734

// Writes the frame to path as a BMP file. The picture goes first to a new file beside
// the target and is then renamed over it, so the target is either the complete new
// picture or left as it was. False when the file could not be written.
bool write_bmp(const std::string& path);
