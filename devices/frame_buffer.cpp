/*
 * Paints character cells and cursor lines into one shared image and reads cells back from it.
 * Pixels hold colours, not palette indexes, so a palette change does not recolour what is already
 * painted. The palette is all zero until reset_frame sets it, and only clear_frame presents the
 * image itself.
 */
#include "devices/frame_buffer.h"

#include "core/host.h"

FrameBuffer frame;
Palette palette;

namespace {

constexpr int kCursorLineLength = 7;

bool is_screen_cell(int cell) {
    return cell >= 0 && cell < kCellCount;
}

std::uint32_t colour_of(int index) {
    return palette.entries[index & 0x0F];
}

void fill_background() {
    frame.pixels.fill(palette.entries[0]);
}

}  // namespace

void reset_frame() {
    palette.entries[0] = kBackgroundColour;
    palette.entries[1] = kForegroundColour;
    // Must follow the palette entries, since the fill copies entry 0.
    fill_background();
}

void clear_frame() {
    fill_background();
    present_frame();
}

void draw_cell(const CellPattern& pattern, int cell) {
    if (!is_screen_cell(cell)) return;
    std::uint32_t* row = frame.pixels.data() + cell_pixel_index(cell);
    const std::uint8_t* source = pattern.data();
    // A step of kFrameWidth leads one pixel row down in the same column. Cell 65, second row and
    // second column, starts at (14 + 12) * 560 + 24 + 8 = 14592.
    for (int i = 0; i < kCellSize; ++i, row += kFrameWidth) {
        for (int j = 0; j < kCellSize; ++j) row[j] = colour_of(*source++);
    }
}

void read_cell(CellPattern& pattern, int cell) {
    if (!is_screen_cell(cell)) return;
    const std::uint32_t background = palette.entries[0];
    const std::uint32_t* row = frame.pixels.data() + cell_pixel_index(cell);
    std::uint8_t* target = pattern.data();
    for (int i = 0; i < kCellSize; ++i, row += kFrameWidth) {
        // Colours are compared, so a dot painted with an index whose colour equals the background
        // reads back as 0.
        for (int j = 0; j < kCellSize; ++j) *target++ = row[j] != background ? 1 : 0;
    }
}

void draw_cursor_line(int cell, int colour) {
    if (!is_screen_cell(cell)) return;
    std::uint32_t* line = frame.pixels.data() + cursor_line_pixel_index(cell);
    const std::uint32_t value = colour_of(colour);
    for (int i = 0; i < kCursorLineLength; ++i) line[i] = value;
}
