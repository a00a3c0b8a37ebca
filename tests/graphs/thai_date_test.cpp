// The day, week and month labels in English and in Thai.
#include "graphs/thai_date.hpp"

#include <gtest/gtest.h>

#include "culture/date_time.hpp"
#include "../localization/pseudo_language.hpp"

namespace {

namespace chr = std::chrono;

// The tests compare whole label strings, so month name, year count, padding and line break are
// checked together. Day makes a calendar date, which goes with a language key to GetDate,
// GetMonthLabel or GetWeekLabel; a key that is not known exactly gives English labels. The month
// converters beneath are also tested directly, with English abbreviations as input.
chr::local_days Day(int y, unsigned m, unsigned d) { return chr::local_days{chr::year{y} / chr::month{m} / chr::day{d}}; }

TEST(ThaiMonths, BothTablesCoverEveryMonth) {
    struct Row {
        const char* english;
        const char* abbreviation;
        const char* full;
    };
    const Row rows[] = {
        {"Jan", "ม.ค.", "มกราคม"},  {"Feb", "ก.พ.", "กุมภาพันธ์"}, {"Mar", "มี.ค.", "มีนาคม"},    {"Apr", "เม.ย.", "เมษายน"},
        {"May", "พ.ค.", "พฤษภาคม"}, {"Jun", "มิ.ย.", "มิถุนายน"},  {"Jul", "ก.ค.", "กรกฎาคม"},  {"Aug", "ส.ค.", "สิงหาคม"},
        {"Sep", "ก.ย.", "กันยายน"},  {"Oct", "ต.ค.", "ตุลาคม"},   {"Nov", "พ.ย.", "พฤศจิกายน"}, {"Dec", "ธ.ค.", "ธันวาคม"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(graphs::ConvertEngToThaiMonth(r.english), r.abbreviation);
        EXPECT_EQ(graphs::ConvertEngToThaiMonth_fullVersion(r.english), r.full);
    }
}

// The lookup takes only the exact three-letter English form: other case, a longer word, a trailing
// space or a full stop all come back as they went in. So does a month already in Thai, which makes
// a second conversion harmless.
TEST(ThaiMonths, AnythingElsePassesThroughUnchanged) {
    for (const char* text : {"", "jan", "JAN", "January", "Jan ", "ม.ค.", "Mär", "Nov."}) {
        EXPECT_EQ(graphs::ConvertEngToThaiMonth(text), text);
        EXPECT_EQ(graphs::ConvertEngToThaiMonth_fullVersion(text), text);
    }
}

// One date and language with both labels expected for them; shared by the built-in languages and
// the added one.
struct LabelCase {
    chr::local_days date;
    const char* language;
    const char* day;
    const char* month;
};

// The Thai year is the common year plus 543, so 2020 becomes 2563, and the day has no leading
// zero.
TEST(DateLabels, DayAndMonthLabelsInBothLanguages) {
    const LabelCase cases[] = {
        {Day(2020, 3, 5), "english", "5 Mar 2020", "March 2020"},
        {Day(2020, 3, 5), "thai", "5 มี.ค. 2563", "มีนาคม 2563"},
        {Day(2020, 11, 30), "thai", "30 พ.ย. 2563", "พฤศจิกายน 2563"},
        {Day(2020, 11, 1), "english", "1 Nov 2020", "November 2020"},
        {Day(2000, 1, 1), "thai", "1 ม.ค. 2543", "มกราคม 2543"},
        {Day(2000, 12, 31), "thai", "31 ธ.ค. 2543", "ธันวาคม 2543"},
        {Day(2024, 2, 29), "thai", "29 ก.พ. 2567", "กุมภาพันธ์ 2567"},
        // Thai only for exactly "thai".
        {Day(2020, 3, 5), "Thai", "5 Mar 2020", "March 2020"},
        {Day(2020, 3, 5), "THAI", "5 Mar 2020", "March 2020"},
        {Day(2020, 3, 5), "thai ", "5 Mar 2020", "March 2020"},
        {Day(2020, 3, 5), "", "5 Mar 2020", "March 2020"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graphs::GetDate(c.date, c.language), c.day) << c.language;
        EXPECT_EQ(graphs::GetMonthLabel(c.date, c.language), c.month) << c.language;
    }
}

// A language row brings its own date style: month names, year count and padding.
TEST(DateLabels, ALanguageRowWritesDatesInItsOwnStyle) {
    // The added language is held by this object for the test's scope; the "pseudo" cases below
    // rely on it.
    localization::ScopedLanguage row(localization::testing::kPseudo);
    // The pseudo style adds 100 to the year: 2020 gives 2120 and 987 gives 1087. The year 987 also
    // shows the padding, since English writes 0987, while Thai reaches four digits anyway with 987
    // + 543 = 1530.
    const LabelCase cases[] = {
        {Day(2020, 3, 5), "pseudo", "5 Ḿãŕ 2120", "Ḿãŕçĥ 2120"},
        {Day(987, 12, 31), "pseudo", "31 Ðéç 1087", "Ðéçéḿƀéŕ 1087"},
        {Day(987, 12, 31), "english", "31 Dec 0987", "December 0987"},
        {Day(987, 12, 31), "thai", "31 ธ.ค. 1530", "ธันวาคม 1530"},
        {Day(2020, 3, 5), "Pseudo", "5 Mar 2020", "March 2020"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graphs::GetDate(c.date, c.language), c.day) << c.language;
        EXPECT_EQ(graphs::GetMonthLabel(c.date, c.language), c.month) << c.language;
    }
    EXPECT_EQ(graphs::GetWeekLabel(Day(2020, 3, 1), Day(2020, 3, 7), "pseudo"), "1 Ḿãŕ 2120\n- 7 Ḿãŕ 2120");
}

TEST(DateLabels, TheBuddhistEraYearHoldsOnEveryDayOfTheYear) {
    // 2000 is a leap year, so the loop passes 366 days, 29 February included. The last five bytes
    // are the space and four ASCII digits, whatever the length of the Thai month before them.
    for (auto d = Day(2000, 1, 1); d < Day(2001, 1, 1); d += chr::days{1}) {
        std::string label = graphs::GetDate(d, "thai");
        ASSERT_EQ(label.substr(label.size() - 5), " 2543") << label;
    }
    EXPECT_EQ(graphs::BuddhistEraYear(2020), 2563);
}

TEST(DateLabels, ADateTimeIsLabelledByItsCalendarDay) {
    auto late = culture::MakeDateTime(2020, 12, 31, 23, 59, 59);
    // The value is dereferenced below, so the test must stop here if the date could not be made.
    ASSERT_TRUE(late);
    EXPECT_EQ(graphs::GetDate(*late, "english"), "31 Dec 2020");
    // One second after 23:59:59 the day, the month and the year all turn: 2021 + 543 = 2564.
    EXPECT_EQ(graphs::GetDate(*late + chr::seconds{1}, "thai"), "1 ม.ค. 2564");
    EXPECT_EQ(graphs::GetMonthLabel(*late, "thai"), "ธันวาคม 2563");
}

TEST(DateLabels, WeekLabelHasTwoLinesAcrossTheTurnOfTheYear) {
    // Each line carries its own year, so a week across New Year shows both.
    EXPECT_EQ(graphs::GetWeekLabel(Day(2020, 12, 27), Day(2021, 1, 2), "english"), "27 Dec 2020\n- 2 Jan 2021");
    EXPECT_EQ(graphs::GetWeekLabel(Day(2020, 12, 27), Day(2021, 1, 2), "thai"), "27 ธ.ค. 2563\n- 2 ม.ค. 2564");
}

}  // namespace
