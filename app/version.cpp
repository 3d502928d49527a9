/*
 * Turns the compiler's date into the version text, with zeros for the parts that cannot be read.
 */
#include "app/version.h"

#include <cstdio>

std::string version_text;

std::string make_version_text(std::string_view date) {
    constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int month = 0;
    if (date.size() >= 3) {
        std::size_t offset = kMonths.find(date.substr(0, 3));
        // "Apr" is at offset 9, which gives 9 / 3 + 1 = 4; "anF" is found at 1 and refused, as it
        // straddles two months.
        if (offset != std::string_view::npos && offset % 3 == 0) month = int(offset / 3) + 1;
    }
    char day[3] = {'0', '0', 0};
    if (date.size() >= 6) {
        // A space sorts below '/', so " 6" becomes "06".
        day[0] = date[4] <= '/' ? '0' : date[4];
        day[1] = date[5];
    }
    std::string year = date.size() >= 11 ? std::string(date.substr(7, 4)) : "0000";
    char text[32];
    std::snprintf(text, sizeof text, "%s.%02i.%s", year.c_str(), month, day);
    return text;
}
