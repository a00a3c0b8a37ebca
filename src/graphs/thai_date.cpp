// English and Thai date labels with Thai month names and Buddhist-era years.
#include "graphs/thai_date.hpp"

#include <array>

#include <fmt/format.h>

#include "culture/date_format.hpp"
#include "localization/localization_manager.hpp"

namespace graphs {

using culture::FormatDate;

namespace chr = std::chrono;

namespace {

struct ThaiMonth {
    std::string_view english;
    std::string_view abbreviation;
    std::string_view full;
};

constexpr std::array<ThaiMonth, 12> kThaiMonths{{
    {"Jan", "ม.ค.", "มกราคม"},
    {"Feb", "ก.พ.", "กุมภาพันธ์"},
    {"Mar", "มี.ค.", "มีนาคม"},
    {"Apr", "เม.ย.", "เมษายน"},
    {"May", "พ.ค.", "พฤษภาคม"},
    {"Jun", "มิ.ย.", "มิถุนายน"},
    {"Jul", "ก.ค.", "กรกฎาคม"},
    {"Aug", "ส.ค.", "สิงหาคม"},
    {"Sep", "ก.ย.", "กันยายน"},
    {"Oct", "ต.ค.", "ตุลาคม"},
    {"Nov", "พ.ย.", "พฤศจิกายน"},
    {"Dec", "ธ.ค.", "ธันวาคม"},
}};

const ThaiMonth* FindMonth(std::string_view engMonth) {
    for (const auto& m : kThaiMonths) {
        if (m.english == engMonth) return &m;
    }
    return nullptr;
}

int YearOf(chr::local_days date) {
    return static_cast<int>(chr::year_month_day{date}.year());
}

bool IsThai(std::string_view currentLanguage) {
    return localization::LocalizationManager::IsThaiCode(currentLanguage);
}

}  // namespace

std::string CurrentLanguage() {
    auto* manager = localization::LocalizationManager::instance;
    return manager ? manager->currentLanguage : std::string();
}

std::string ConvertEngToThaiMonth(std::string_view engMonth) {
    const ThaiMonth* m = FindMonth(engMonth);
    return std::string(m ? m->abbreviation : engMonth);
}

std::string ConvertEngToThaiMonth_fullVersion(std::string_view engMonth) {
    const ThaiMonth* m = FindMonth(engMonth);
    return std::string(m ? m->full : engMonth);
}

int BuddhistEraYear(int gregorianYear) {
    return gregorianYear + 543;
}

std::string GetDate(chr::local_days date, std::string_view currentLanguage) {
    unsigned day = static_cast<unsigned>(chr::year_month_day{date}.day());
    std::string month = FormatDate(date, "MMM");
    if (IsThai(currentLanguage)) {
        return fmt::format("{} {} {}", day, ConvertEngToThaiMonth(month),
                           BuddhistEraYear(YearOf(date)));
    }
    return fmt::format("{} {} {}", day, month, FormatDate(date, "yyyy"));
}

std::string GetDate(chr::local_seconds when, std::string_view currentLanguage) {
    return GetDate(chr::floor<chr::days>(when), currentLanguage);
}

std::string GetWeekLabel(chr::local_days sunday, chr::local_days saturday,
                         std::string_view currentLanguage) {
    return GetDate(sunday, currentLanguage) + "\n- " + GetDate(saturday, currentLanguage);
}

std::string GetMonthLabel(chr::local_days date, std::string_view currentLanguage) {
    if (IsThai(currentLanguage)) {
        return fmt::format("{} {}", ConvertEngToThaiMonth_fullVersion(FormatDate(date, "MMM")),
                           BuddhistEraYear(YearOf(date)));
    }
    return fmt::format("{} {}", FormatDate(date, "MMMM"), FormatDate(date, "yyyy"));
}

std::string GetMonthLabel(chr::local_seconds when, std::string_view currentLanguage) {
    return GetMonthLabel(chr::floor<chr::days>(when), currentLanguage);
}

}  // namespace graphs
