/*
 * Converts between zoom percentages and window sizes in whole-number arithmetic, adding or taking
 * off what surrounds the picture.
 */
#include "app/zoom.h"

int full_screen = 0;

WindowSize zoomed_picture_size(int width_percent, int height_percent) {
    // percent x 432 / 100 rounded, written as percent x 216 / 50.
    return {(width_percent * kZoomBaseWidth + 50) / 100,
            (height_percent * (kZoomBaseHeight / 2) + 25) / 50};
}

WindowSize zoomed_window_size(const WindowMetrics& metrics, int width_percent, int height_percent) {
    WindowSize picture = zoomed_picture_size(width_percent, height_percent);
    return {picture.width + 2 * metrics.window_border_x,
            picture.height + metrics.window_top_extra + metrics.window_bottom_extra};
}

WindowSize zoom_from_window_size(const WindowMetrics& metrics, WindowSize window) {
    int picture_width = window.width - 2 * metrics.window_border_x;
    int picture_height = window.height - metrics.window_top_extra - metrics.window_bottom_extra;
    // Half the divisor is added before dividing, which rounds to the nearest: at 33 % the picture
    // is 185 x 143, and back from there 18780 / 560 and 14516 / 432 both give 33.
    return {(picture_width * 100 + kZoomBaseWidth / 2) / kZoomBaseWidth,
            (picture_height * 100 + kZoomBaseHeight / 2) / kZoomBaseHeight};
}
