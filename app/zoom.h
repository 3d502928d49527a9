// Size of the main window from the two zoom factors, the factors back from a window
// the user resized, and the full-screen state. The picture shows the 560 x 216 frame
// stretched: 100 % wide is 560 pixels, 100 % high is 432 pixels (every row twice).
#pragma once

inline constexpr int kZoomBaseWidth = 560;
inline constexpr int kZoomBaseHeight = 432;

// What the window adds around its picture area, in pixels: on the left and on the
// right, above it (title, menu bar) and below it (status bar).
struct WindowMetrics {
    int window_border_x = 0;
    int window_top_extra = 0;
    int window_bottom_extra = 0;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

// 1 while the picture covers the whole screen.
extern int full_screen;

// The picture area for the zoom factors, rounded to the nearest pixel.
WindowSize zoomed_picture_size(int width_percent, int height_percent);

// The outer size of the window whose picture area is zoomed_picture_size.
WindowSize zoomed_window_size(const WindowMetrics& metrics, int width_percent, int height_percent);

// The zoom factors, in percent rounded to the nearest, of a window of the given outer
// size; width in the result holds the width factor, height the height factor.
WindowSize zoom_from_window_size(const WindowMetrics& metrics, WindowSize window);
