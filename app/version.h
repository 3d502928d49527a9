// The program's version text: the build date as year.month.day, shown in the window
// title and the about box.
#pragma once

#include <string>
#include <string_view>

// The date of this build in the compiler's form: English three-letter month, the day as
// two characters (a space or a zero before days 1-9), the four-digit year:
// "Apr  6 2015" or "Apr 06 2015".
const char* build_date();

// "Apr  6 2015" gives "2015.04.06". A date that is not of that form gives "0000.00.00"
// with what could be read filled in.
std::string make_version_text(std::string_view date);

// The version text of the running program, computed once at start-up.
extern std::string version_text;
