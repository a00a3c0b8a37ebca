// The record's date-time text: writing, lenient reading, and the calendar helpers.
#include "culture/date_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

namespace chr = std::chrono;
using culture::MakeDateTime;

chr::local_seconds At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    auto t = MakeDateTime(y, mo, d, h, mi, s);
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
    return t.value_or(chr::local_seconds{});
}

std::string Show(std::optional<chr::local_seconds> t) { return t ? culture::FormatDateTime(*t) : std::string("nullopt"); }

struct WriteCase {
    chr::local_seconds when;
    const char* text;
};

TEST(FormatDateTime, WritesTheFixedFormWithLeadingZeros) {
    const WriteCase cases[] = {
        {At(2020, 3, 5, 0, 0, 0), "03/05/2020 00:00:00"},       // midnight, one-digit day/month
        {At(2020, 3, 5, 23, 59, 59), "03/05/2020 23:59:59"},    // a second before midnight
        {At(2021, 7, 14, 12, 0, 0), "07/14/2021 12:00:00"},     // noon
        {At(2020, 12, 31, 23, 59, 59), "12/31/2020 23:59:59"},  // 31 Dec of a leap year
        {At(2021, 1, 1, 0, 0, 1), "01/01/2021 00:00:01"},       // just after the turn of the year
        {At(2024, 2, 29, 9, 5, 7), "02/29/2024 09:05:07"},     {At(1999, 11, 30, 1, 2, 3), "11/30/1999 01:02:03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(culture::FormatDateTime(c.when), c.text);
        EXPECT_EQ(Show(culture::ParseDateTime(c.text)), c.text) << "round trip of " << c.text;
    }
}

TEST(FormatDateTime, TimesAcrossALeapYearRoundTrip) {
    auto t = At(2020, 1, 1);
    auto end = At(2021, 1, 1, 0, 0, 1);
    for (; t < end; t += chr::seconds{59 * 60 + 7}) {
        auto back = culture::ParseDateTime(culture::FormatDateTime(t));
        ASSERT_TRUE(back.has_value()) << culture::FormatDateTime(t);
        ASSERT_EQ(*back, t);
    }
}

struct ReadCase {
    const char* text;
    const char* expected;  // in the written form, or "nullopt"
};

TEST(ParseDateTime, ReadsTheWrittenUsAndIsoForms) {
    const ReadCase cases[] = {
        // The written form, and its one-digit relatives.
        {"12/31/2020 23:59:59", "12/31/2020 23:59:59"},
        {"3/5/2020 0:00:00", "03/05/2020 00:00:00"},
        {"  03/05/2020 10:20:30\n", "03/05/2020 10:20:30"},
        // The US form of earlier files.
        {"3/5/2020 12:00:00 AM", "03/05/2020 00:00:00"},
        {"3/5/2020 12:30:15 AM", "03/05/2020 00:30:15"},
        {"3/5/2020 1:00:00 AM", "03/05/2020 01:00:00"},
        {"3/5/2020 11:59:59 AM", "03/05/2020 11:59:59"},
        {"3/5/2020 12:00:00 PM", "03/05/2020 12:00:00"},
        {"3/5/2020 12:59:59 PM", "03/05/2020 12:59:59"},
        {"3/5/2020 1:00:00 PM", "03/05/2020 13:00:00"},
        {"12/31/2020 11:59:59 PM", "12/31/2020 23:59:59"},
        {"1/1/2021 12:00:01 AM", "01/01/2021 00:00:01"},
        {"2/29/2024 9:05:07 pm", "02/29/2024 21:05:07"},
        {"2/29/2024 9:05:07PM", "02/29/2024 21:05:07"},
        // ISO 8601.
        {"2020-12-31T23:59:59", "12/31/2020 23:59:59"},
        {"2020-12-31 23:59:59", "12/31/2020 23:59:59"},
        {"2021-01-01T00:00", "01/01/2021 00:00:00"},
        {"2020-03-05T10:20:30.999", "03/05/2020 10:20:30"},  // the fraction is dropped
        {"2020-03-05T10:20:30,5", "03/05/2020 10:20:30"},
        {"2020-03-05T10:20:30Z", "03/05/2020 10:20:30"},
        // The wall-clock time stays as written whatever the zone.
        {"2020-03-05T23:30:00+07:00", "03/05/2020 23:30:00"},
        {"2020-03-05T00:30:00-0500", "03/05/2020 00:30:00"},
        {"2020-03-05T00:30:00.25+07", "03/05/2020 00:30:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(culture::ParseDateTime(c.text)), c.expected) << "reading " << c.text;
    }
}

TEST(ParseDateTime, RejectsMalformedTextAndOutOfRangeFields) {
    const char* cases[] = {
        "",
        "   ",
        "yesterday",
        "13/01/2020 00:00:00",  // month 13
        "00/10/2020 00:00:00",  // month 0
        "02/30/2020 00:00:00",  // 30 February
        "02/29/2021 00:00:00",  // 29 February of a common year
        "04/31/2020 00:00:00",  // 31 April
        "01/00/2020 00:00:00",  // day 0
        "01/01/2020 25:00:00",  // hour 25
        "01/01/2020 24:00:00",
        "01/01/2020 23:60:00",
        "01/01/2020 23:59:60",  // no leap seconds in records
        "3/5/2020 0:00:00 AM",  // a 12-hour clock has no hour 0
        "3/5/2020 13:00:00 PM",
        "3/5/2020 10:00:00 XM",
        "3/5/2020 10:00:00 AM later",
        "3/5/20 10:00:00",  // two-digit year
        "3/5/2020 10:00",   // no seconds in the slash form
        "3/5/2020 10:0:00",
        "3/5/2020",
        "003/5/2020 10:00:00",
        "3/5/2020T10:00:00",
        "31.12.2020 23:59:59",
        "2020-13-01T00:00:00",
        "2020-02-30T00:00:00",
        "2020-1-5T00:00:00",  // ISO fields have fixed widths
        "2020-01-05",         // a date without a time
        "2020-01-05T10",
        "2020-01-05T10:00:00.",
        "2020-01-05T10:00:00+7",
        "2020-01-05T10:00:00+07:",
        "2020-01-05T10:00:00+25:00",
        "2020-01-05T10:00:00 extra",
        "2020-01-05T24:00:00",
    };
    for (const char* text : cases) {
        EXPECT_EQ(Show(culture::ParseDateTime(text)), "nullopt") << "reading '" << text << "'";
    }
}

TEST(CalendarHelpers, DayOfWeekCountsFromSunday) {
    // 5 March 2020 was a Thursday; 1 January 2023 a Sunday; 31 December 2022 a Saturday.
    EXPECT_EQ(culture::DayOfWeek(At(2020, 3, 5, 23, 59, 59)), 4);
    EXPECT_EQ(culture::DayOfWeek(At(2023, 1, 1)), 0);
    EXPECT_EQ(culture::DayOfWeek(At(2022, 12, 31, 12)), 6);
}

TEST(CalendarHelpers, AddDaysKeepsTheTimeAndCrossesMonthsYearsAndLeapDays) {
    EXPECT_EQ(Show(culture::AddDays(At(2020, 2, 28, 22, 15, 0), 1)), "02/29/2020 22:15:00");
    EXPECT_EQ(Show(culture::AddDays(At(2020, 2, 28, 22, 15, 0), 2)), "03/01/2020 22:15:00");
    EXPECT_EQ(Show(culture::AddDays(At(2020, 12, 31, 23, 59, 59), 1)), "01/01/2021 23:59:59");
    EXPECT_EQ(Show(culture::AddDays(At(2021, 1, 3, 0, 0, 0), -4)), "12/30/2020 00:00:00");
    auto sunday = culture::DateOf(At(2023, 1, 1, 18));
    EXPECT_EQ(culture::AddDays(sunday, 6), culture::DateOf(At(2023, 1, 7)));
}

TEST(CalendarHelpers, DateOfIsTheMidnightOfTheSameDay) {
    auto lastSecond = At(2020, 12, 31, 23, 59, 59);
    EXPECT_EQ(Show(chr::local_seconds{culture::DateOf(lastSecond)}), "12/31/2020 00:00:00");
    EXPECT_NE(culture::DateOf(lastSecond), culture::DateOf(lastSecond + chr::seconds{1}));
}

TEST(LocalNow, IsTheWallClockOfTheZone) {
    // A POSIX zone rule needs no zone database: seven hours east of UTC, no summer time.
    const char* saved = std::getenv("TZ");
    std::string previous = saved ? saved : "";
    setenv("TZ", "ICT-7", 1);
    tzset();
    auto utc = chr::floor<chr::seconds>(chr::system_clock::now());
    auto now = culture::LocalNow();
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    auto offset = now.time_since_epoch() - utc.time_since_epoch();
    EXPECT_GE(offset, chr::hours{7});
    EXPECT_LE(offset, chr::hours{7} + chr::seconds{2});
}

}  // namespace
