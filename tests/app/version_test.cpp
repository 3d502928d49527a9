/*
 * Checks that a build date written as month name, day and year becomes a year.month.day text,
 * first with fixed dates, then malformed ones, then the build's own date.
 */
#include "app/version.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

TEST(VersionTextTest, ComposesYearMonthAndDayFromTheBuildDate) {
    struct Case {
        const char* date;
        const char* version;
    };
    // A one-digit day may be padded with a space or a zero: both spellings of 6 April give 06.
    const Case cases[] = {
        {"Apr  6 2015", "2015.04.06"}, {"Apr 06 2015", "2015.04.06"}, {"Jan  1 2000", "2000.01.01"},
        {"Dec 31 1999", "1999.12.31"}, {"Sep 10 2024", "2024.09.10"}, {"Feb 29 2028", "2028.02.29"},
    };
    for (const Case& c : cases) EXPECT_EQ(make_version_text(c.date), c.version) << c.date;
}

TEST(VersionTextTest, AMalformedDateGivesZerosWhereNothingCouldBeRead) {
    EXPECT_EQ(make_version_text(""), "0000.00.00");
    // An unknown month name gives 00, while the day and year are still read.
    EXPECT_EQ(make_version_text("Foo 12 2020"), "2020.00.12");
    EXPECT_EQ(make_version_text("ebM 12 2020"), "2020.00.12");  // not on a month boundary
}

TEST(VersionTextTest, TheBuildGivesAWellFormedDate) {
    const std::string version = make_version_text(build_date());
    // Fatal on a wrong length, because the fixed positions used below need all ten characters.
    ASSERT_EQ(version.size(), 10u) << version << " from " << build_date();
    for (std::size_t i = 0; i < version.size(); ++i) {
        if (i == 4 || i == 7) {
            EXPECT_EQ(version[i], '.') << version;
        } else {
            // The cast matters: isdigit is undefined for a negative char.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[i]))) << version;
        }
    }
    int month = std::stoi(version.substr(5, 2));
    int day = std::stoi(version.substr(8, 2));
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);
    EXPECT_GE(std::stoi(version.substr(0, 4)), 2024);
}

}  // namespace
