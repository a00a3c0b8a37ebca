// Dates written by pattern: the day key, month names and years the graphs show.
#include "culture/date_format.hpp"

#include <gtest/gtest.h>

#include "culture/date_time.hpp"

namespace {

namespace chr = std::chrono;

// FormatDate is checked by tables of a date, a pattern and the expected text, first for calendar
// days and then for dates with a time of day. The length of a run of letters picks the form: for 5
// March 2020, d gives 5, dd gives 05, ddd gives Thu and dddd gives Thursday. Quoted text and a
// letter after a backslash are copied as they stand.
struct PatternCase {
    chr::year_month_day date;
    const char* pattern;
    const char* expected;
};

TEST(FormatDate, WritesTheGraphPatterns) {
    using chr::year, chr::month, chr::day;
    // Years differ by width too: yyyy pads 987 to 0987, while for 2009 yy keeps the last two
    // digits, 09, and y also drops the leading zero, 9.
    const PatternCase cases[] = {
        {year{2020} / 3 / 5, "dd MMM yyyy", "05 Mar 2020"},
        {year{2020} / 12 / 31, "dd MMM yyyy", "31 Dec 2020"},
        {year{2021} / 1 / 1, "dd MMM yyyy", "01 Jan 2021"},
        {year{2020} / 9 / 9, "MMM", "Sep"},
        {year{2020} / 9 / 9, "MMMM", "September"},
        {year{2020} / 5 / 1, "MMMM", "May"},
        {year{2020} / 5 / 1, "MMM", "May"},
        {year{2020} / 11 / 30, "MMMM yyyy", "November 2020"},
        {year{2000} / 2 / 29, "yyyy", "2000"},
        {year{987} / 6 / 15, "yyyy", "0987"},
        {year{2009} / 6 / 15, "yy y", "09 9"},
        {year{2020} / 3 / 5, "d/M/yyyy", "5/3/2020"},
        {year{2020} / 3 / 5, "ddd, dddd", "Thu, Thursday"},
        {year{2020} / 3 / 5, "'day' d", "day 5"},
        {year{2020} / 3 / 5, "\\d d", "d 5"},
        {year{2020} / 2 / 30, "dd MMM yyyy", ""},  // no such day
    };
    for (const auto& c : cases) {
        EXPECT_EQ(culture::FormatDate(c.date, c.pattern), c.expected) << c.pattern;
    }
}

TEST(FormatDate, EveryMonthHasItsEnglishNames) {
    const char* abbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    for (unsigned m = 1; m <= 12; ++m) {
        // Day 28 exists in each month, so no date here runs into the empty result of an invalid
        // day.
        chr::local_days date{chr::year{2021} / chr::month{m} / chr::day{28}};
        EXPECT_EQ(culture::FormatDate(date, "MMM"), abbreviations[m - 1]);
        EXPECT_EQ(culture::FormatDate(date, "MMMM"), names[m - 1]);
    }
    EXPECT_EQ(culture::MonthAbbreviation(chr::month{13}), "");
}

TEST(FormatDate, TimeFieldsOnBothClocks) {
    struct Case {
        int hour;
        const char* expected;
    };
    // The 12-hour clock has no hour 0: hour 0 shows as 12 AM, 12 as 12 PM and 23 as 23 - 12 = 11
    // PM. HH pads to two digits, h does not.
    const Case cases[] = {
        {0, "00:07:09 12:07 AM A"},
        {9, "09:07:09 9:07 AM A"},
        {12, "12:07:09 12:07 PM P"},
        {23, "23:07:09 11:07 PM P"},
    };
    for (const auto& c : cases) {
        auto when = culture::MakeDateTime(2020, 12, 31, c.hour, 7, 9);
        ASSERT_TRUE(when);
        EXPECT_EQ(culture::FormatDate(*when, "HH:mm:ss h:mm tt t"), c.expected);
    }
}

TEST(FormatDate, TheDayKeyChangesAtMidnight) {
    auto late = culture::MakeDateTime(2020, 12, 31, 23, 59, 59);
    ASSERT_TRUE(late);
    EXPECT_EQ(culture::FormatDate(*late, "dd MMM yyyy"), "31 Dec 2020");
    // The added second carries through day, month and year at once.
    EXPECT_EQ(culture::FormatDate(*late + chr::seconds{1}, "dd MMM yyyy"), "01 Jan 2021");
}

}  // namespace
