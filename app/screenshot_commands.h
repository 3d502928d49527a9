// The two screenshot commands of the main window without their boxes: what they write
// and what the box then says; and the numbered names of the quick shots.
#pragma once

#include <string>

#include "core/message_numbers.h"

inline constexpr int kMaxScreenshotNumber = 99;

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

// The menu command, once the user has chosen the path: the picture is a PNG or a BMP by
// the name's extension; the box names the file, with caption 132 when it was written
// and 134 when it could not be.
ScreenshotReport write_screenshot_to(const std::string& path);

// The quick-shot name for number 1..99: working_folder + "zelmorand" + two digits +
// extension.
std::string screenshot_name(int number, const std::string& extension);

// Finds the lowest-numbered quick-shot name that no file has yet: 0 with that name in
// path, 1 when all 99 exist (path then unchanged).
int find_free_screenshot_name(const std::string& extension, std::string& path);
