// The two screenshot commands of the main window without their boxes: what they write
// and what the box then says.
#pragma once

#include <string>

inline constexpr int kScreenshotSavedMessage = 132;
inline constexpr int kScreenshotLimitMessage = 133;
inline constexpr int kScreenshotErrorMessage = 134;

// The box after a screenshot: the file it names, or the message it shows instead, and
// the message number of its caption.
struct ScreenshotReport {
    std::string path;
    int text_message = -1;  // -1: the box shows the path
    int caption_message = kScreenshotSavedMessage;
};

// F12: the frame goes to the first free numbered name in the working folder. The box
// names the file (caption 132), or says that all 99 names are taken (text 133, caption
// 134), or names the file that could not be written (caption 134).
ScreenshotReport write_quick_screenshot();

// The menu command, once the user has chosen the path: the box names the file, with
// caption 132 when it was written and 134 when it could not be.
ScreenshotReport write_screenshot_to(const std::string& path);
