// Reads the text back from a picture of the program's window: finds the picture area
// (560 x 432; the emulated screen's top and bottom margins are whole rows of its dark
// grey background), takes every second pixel row as the frame, and matches the cells
// against the font. Prints the rows and exits with 0 when
// every wanted text is shown on a row of its own (a row starting with it), 1 otherwise.
//
//     window_picture_check SHOT.png WANTED...
#include <QImage>
#include <cstdio>
#include <string>

#include "devices/frame_buffer.h"
#include "devices/screen_reader.h"
#include "devices/terminal.h"

namespace {

constexpr QRgb kBackground = 0x202020;

bool is_background(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           (image.pixel(x, y) & 0xFFFFFF) == kBackground;
}

// Where row y has kFrameWidth background pixels in a row, the first of them; else -1.
int background_run(const QImage& image, int y) {
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        run = is_background(image, x, y) ? run + 1 : 0;
        if (run == kFrameWidth) return x - kFrameWidth + 1;
    }
    return -1;
}

bool is_background_row(const QImage& image, int left, int y) {
    for (int x = left; x < left + kFrameWidth; ++x) {
        if (!is_background(image, x, y)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_picture_check SHOT.png WANTED...\n");
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    int top = 0, left = -1;
    while (top < image.height() && (left = background_run(image, top)) < 0) ++top;
    int bottom = image.height() - 1;
    while (bottom > top && !is_background_row(image, left, bottom)) --bottom;
    int height = bottom - top + 1;
    bool framed =
        !is_background(image, left - 1, top) && !is_background(image, left + kFrameWidth, top) &&
        !is_background_row(image, left, top - 1) && !is_background_row(image, left, bottom + 1);
    std::printf("picture area at %d,%d, %d high\n", left, top, height);
    if (left < 0 || height != 2 * kFrameHeight || !framed) {
        std::fprintf(stderr, "no picture area of 560 x 432 found\n");
        return 1;
    }
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            QRgb upper = image.pixel(left + x, top + 2 * y) & 0xFFFFFF;
            QRgb lower = image.pixel(left + x, top + 2 * y + 1) & 0xFFFFFF;
            if (upper != lower) {
                std::fprintf(stderr, "frame row %d is not shown twice (x %d)\n", y, x);
                return 1;
            }
            frame.pixels[static_cast<std::size_t>(y * kFrameWidth + x)] = upper;
        }
    }
    terminal.cursor_position = -1;  // no cell is read from the terminal's own copy
    palette.entries[0] = kBackground;

    auto rows = screen_text_rows();
    for (const std::string& row : rows) std::printf("|%s\n", row.c_str());
    int missing = 0;
    for (int i = 2; i < argc; ++i) {
        bool found = false;
        for (const std::string& row : rows) found = found || row.rfind(argv[i], 0) == 0;
        if (!found) {
            std::fprintf(stderr, "not on the screen: %s\n", argv[i]);
            ++missing;
        }
    }
    return missing == 0 ? 0 : 1;
}
