#include "app/screenshot_commands.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/working_folder.h"
#include "devices/picture_file.h"

ScreenshotReport write_quick_screenshot() {
    std::string path;
    if (find_free_screenshot_name(".bmp", path) != 0) {
        return {"", kScreenshotLimitMessage, kScreenshotErrorMessage};
    }
    return write_screenshot_to(path);
}

ScreenshotReport write_screenshot_to(const std::string& path) {
    return {path, -1, write_picture(path).ok ? kScreenshotSavedMessage : kScreenshotErrorMessage};
}

std::string screenshot_name(int number, const std::string& extension) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02i", number);
    return working_folder + "zelmorand" + digits + extension;
}

int find_free_screenshot_name(const std::string& extension, std::string& path) {
    for (int n = 1; n <= kMaxScreenshotNumber; ++n) {
        std::string name = screenshot_name(n, extension);
        // A name is taken by any file of that name, readable or not, and by a name whose
        // presence cannot be checked: a quick shot never replaces a file.
        std::error_code error;
        bool present = std::filesystem::exists(name, error);
        if (!present && !error) {
            path = name;
            return 0;
        }
    }
    return 1;
}
