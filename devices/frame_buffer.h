// The emulated screen as a 560 x 216 image of 32-bit pixels (0x00RRGGBB), rows top
// down, and the character-cell primitives that paint into it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kFrameWidth = 560;
inline constexpr int kFrameHeight = 216;
inline constexpr int kFramePixels = kFrameWidth * kFrameHeight;

// The text screen: 16 rows of 64 cells of 8 x 8 pixels. A text row takes 12 pixel rows,
// the first cell starts 24 pixels from the left and 14 rows from the top.
inline constexpr int kTextColumns = 64;
inline constexpr int kTextRows = 16;
inline constexpr int kCellCount = kTextColumns * kTextRows;
inline constexpr int kCellSize = 8;
inline constexpr int kRowPitch = 12;
inline constexpr int kTextLeft = 24;
inline constexpr int kTextTop = 14;

inline constexpr std::uint32_t kBackgroundColour = 0x202020;  // dark grey
inline constexpr std::uint32_t kForegroundColour = 0xFFFFFF;  // white

struct FrameBuffer {
    std::array<std::uint32_t, kFramePixels> pixels{};
};

struct Palette {
    std::array<std::uint32_t, 16> entries{};  // 0 background, 1 foreground, others 0
};

// 8 x 8 palette indexes, row by row from the top.
using CellPattern = std::array<std::uint8_t, 64>;

extern FrameBuffer frame;
extern Palette palette;

// Index of the top-left pixel of a cell (0..1023).
constexpr int cell_pixel_index(int cell) {
    return (kTextTop + cell / kTextColumns * kRowPitch) * kFrameWidth + kTextLeft +
           cell % kTextColumns * kCellSize;
}

// Index of the first pixel of the cell's cursor line: the 7 pixels on the pixel row just
// below the cell, starting one pixel to its left.
constexpr int cursor_line_pixel_index(int cell) {
    return cell_pixel_index(cell) + kCellSize * kFrameWidth - 1;
}

// Palette set to its two colours and every pixel background; nothing presented.
void reset_frame();
// Every pixel background, then the frame is presented.
void clear_frame();
// Paints the 8 x 8 cell with the pattern's palette indexes (low 4 bits). Cells outside
// 0..1023 are left alone.
void draw_cell(const CellPattern& pattern, int cell);
// Reads the cell back: 0 for a background pixel, 1 for any other colour. The pattern is
// left unchanged for cells outside 0..1023.
void read_cell(CellPattern& pattern, int cell);
// Paints the cell's cursor line with the palette colour (low 4 bits); cells outside
// 0..1023 are left alone.
void draw_cursor_line(int cell, int colour);
