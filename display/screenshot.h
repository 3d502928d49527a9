// Screenshots to file: the frame buffer as a 560 x 432 BMP of 32-bit pixels, every
// frame row written twice so that the picture looks like the window at 100 % zoom, and
// the numbered names of the quick shots.
#pragma once

#include <string>

inline constexpr int kBmpHeaderBytes = 54;  // 14-byte file header + 40-byte info header
inline constexpr int kBmpWidth = 560;
inline constexpr int kBmpHeight = 432;
inline constexpr int kBmpFileBytes = kBmpHeaderBytes + kBmpWidth * kBmpHeight * 4;  // 967734
inline constexpr int kMaxScreenshotNumber = 99;

// Writes the frame to path as a BMP file. The picture goes first to a new file beside
// the target and is then renamed over it, so the target is either the complete new
// picture or left as it was. False when the file could not be written.
bool write_bmp(const std::string& path);

// The quick-shot name for number 1..99: working_folder + "zelmorand" + two digits +
// extension.
std::string screenshot_name(int number, const std::string& extension);

// Finds the lowest-numbered quick-shot name that no file has yet: 0 with that name in
// path, 1 when all 99 exist (path then unchanged).
int find_free_screenshot_name(const std::string& extension, std::string& path);
