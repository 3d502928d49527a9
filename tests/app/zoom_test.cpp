/*
 * Checks the zoom arithmetic both ways, from percentages to picture and window pixels and from a
 * window's pixels back to percentages.
 */
#include "app/zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomTest, PictureAreaFollowsTheFactors) {
    struct Case {
        int width_percent, height_percent, width, height;
    };
    // Sizes round to the nearest pixel: 101 percent of 560 is 565.6, so 566, and 999 percent is
    // 5594.4, so 5594.
    const Case cases[] = {
        {100, 100, 560, 432},  {50, 50, 280, 216},   {150, 150, 840, 648},
        {200, 200, 1120, 864}, {101, 100, 566, 432}, {100, 101, 560, 436},
        {1, 1, 6, 4},          {0, 0, 0, 0},         {999, 999, 5594, 4316},
    };
    for (const Case& c : cases) {
        WindowSize picture = zoomed_picture_size(c.width_percent, c.height_percent);
        EXPECT_EQ(picture.width, c.width) << c.width_percent;
        EXPECT_EQ(picture.height, c.height) << c.height_percent;
    }
}

TEST(ZoomTest, TheWindowAddsItsBordersBarsAndFrames) {
    // The width gains 4 twice (560 + 8), the height 50 + 30 (432 + 80).
    const WindowMetrics metrics{4, 50, 30};
    WindowSize window = zoomed_window_size(metrics, 100, 100);
    EXPECT_EQ(window.width, 568);
    EXPECT_EQ(window.height, 512);
}

TEST(ZoomTest, ADraggedWindowGivesTheNearestPercent) {
    const WindowMetrics metrics{4, 50, 30};
    // 500 / 432 is 115.7 percent, which rounds to 116.
    WindowSize zoom = zoom_from_window_size(metrics, {700 + 8, 500 + 80});
    EXPECT_EQ(zoom.width, 125);
    EXPECT_EQ(zoom.height, 116);
}

TEST(ZoomTest, EveryFactorComesBackFromTheWindowItSized) {
    const WindowMetrics metrics{3, 41, 22};
    // One percent is at least 4.32 pixels, so rounding to a whole pixel shifts the result by under
    // half a percent.
    for (int percent = 1; percent <= 999; ++percent) {
        WindowSize zoom =
            zoom_from_window_size(metrics, zoomed_window_size(metrics, percent, 1000 - percent));
        ASSERT_EQ(zoom.width, percent);
        ASSERT_EQ(zoom.height, 1000 - percent);
    }
}

}  // namespace
