// Date labels written as the language's row says: English, or Thai month names and
// Buddhist-era years.
#include "graphs/thai_date.hpp"

#include <fmt/format.h>

#include "culture/date_format.hpp"
#include "localization/languages.hpp"
#include "localization/localization_manager.hpp"

namespace graphs {

namespace chr = std::chrono;

namespace {

// The month of an English three-letter abbreviation ("Mar"); not ok for any other text.
chr::month EnglishMonth(std::string_view engMonth) {
    // The match is exact, case included: "Mar" gives month 3, while "mar" and "March" fall through
    // to month 0, for which ok() is false.
    for (unsigned m = 1; m <= 12; ++m)
        if (culture::MonthAbbreviation(chr::month{m}) == engMonth) return chr::month{m};
    return chr::month{0};
}

std::string Year(chr::local_days date, const localization::DateStyle& style) {
    // The inner braces take the width from yearDigits, and shorter years are filled up with zeros.
    // With an offset of 543, 2020 becomes 2563.
    return fmt::format("{:0{}}", static_cast<int>(chr::year_month_day{date}.year()) + style.yearOffset, style.yearDigits);
}

const localization::DateStyle& StyleOf(std::string_view currentLanguage) {
    return localization::LanguageFor(currentLanguage).dates;
}

}  // namespace

std::string CurrentLanguage() {
    auto* manager = localization::LocalizationManager::instance;
    return manager ? manager->currentLanguage : std::string();
}

std::string ConvertEngToThaiMonth(std::string_view engMonth) {
    chr::month m = EnglishMonth(engMonth);
    return std::string(m.ok() ? localization::ThaiMonthAbbreviation(m) : engMonth);
}

std::string ConvertEngToThaiMonth_fullVersion(std::string_view engMonth) {
    chr::month m = EnglishMonth(engMonth);
    return std::string(m.ok() ? localization::ThaiMonthName(m) : engMonth);
}

// The offset is read from the Thai language row, so this year agrees with the one in the Thai
// labels.
int BuddhistEraYear(int gregorianYear) { return gregorianYear + localization::kThai.dates.yearOffset; }

std::string GetDate(chr::local_days date, std::string_view currentLanguage) {
    const localization::DateStyle& style = StyleOf(currentLanguage);
    chr::year_month_day ymd{date};
    // The day goes out as a plain number without a leading zero; month and year both follow the
    // language's style.
    return fmt::format("{} {} {}", static_cast<unsigned>(ymd.day()), style.shortMonth(ymd.month()), Year(date, style));
}

std::string GetDate(chr::local_seconds when, std::string_view currentLanguage) {
    // floor, unlike a truncating cast, also puts times before 1970 on the right day: one hour
    // before 1970 began gives 31 December 1969, not 1 January 1970.
    return GetDate(chr::floor<chr::days>(when), currentLanguage);
}

std::string GetWeekLabel(chr::local_days sunday, chr::local_days saturday, std::string_view currentLanguage) {
    return GetDate(sunday, currentLanguage) + "\n- " + GetDate(saturday, currentLanguage);
}

std::string GetMonthLabel(chr::local_days date, std::string_view currentLanguage) {
    const localization::DateStyle& style = StyleOf(currentLanguage);
    // The day plays no part, so any date of a month gives the same label.
    return fmt::format("{} {}", style.fullMonth(chr::year_month_day{date}.month()), Year(date, style));
}

std::string GetMonthLabel(chr::local_seconds when, std::string_view currentLanguage) {
    return GetMonthLabel(chr::floor<chr::days>(when), currentLanguage);
}

}  // namespace graphs
