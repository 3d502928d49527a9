/*
 * Writes the frame to a bitmap file and returns the message numbers for the box that follows; the
 * quick form first looks for a free name.
 */
#include "shell/screenshot_commands.h"

#include "display/screenshot.h"

ScreenshotReport write_quick_screenshot() {
    std::string path;
    if (find_free_screenshot_name(".bmp", path) != 0) {
        return {"", kScreenshotLimitMessage, kScreenshotErrorMessage};
    }
    return write_screenshot_to(path);
}

ScreenshotReport write_screenshot_to(const std::string& path) {
    return {path, -1, write_bmp(path) ? kScreenshotSavedMessage : kScreenshotErrorMessage};
}
