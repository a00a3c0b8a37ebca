// The language rows, Thai month names, and the look-ups every language choice goes through.
#include "localization/languages.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include "culture/date_format.hpp"

namespace localization {

namespace {

struct MonthNames {
    std::string_view abbreviation;
    std::string_view full;
};

constexpr std::array<MonthNames, 12> kThaiMonths{{
    {"ม.ค.", "มกราคม"},
    {"ก.พ.", "กุมภาพันธ์"},
    {"มี.ค.", "มีนาคม"},
    {"เม.ย.", "เมษายน"},
    {"พ.ค.", "พฤษภาคม"},
    {"มิ.ย.", "มิถุนายน"},
    {"ก.ค.", "กรกฎาคม"},
    {"ส.ค.", "สิงหาคม"},
    {"ก.ย.", "กันยายน"},
    {"ต.ค.", "ตุลาคม"},
    {"พ.ย.", "พฤศจิกายน"},
    {"ธ.ค.", "ธันวาคม"},
}};

// Months count from 1 and the array from 0, so March (3) reads entry 2. The ok() test keeps values
// outside 1 to 12 from indexing past the array.
const MonthNames* ThaiMonth(std::chrono::month month) {
    return month.ok() ? &kThaiMonths[static_cast<unsigned>(month) - 1] : nullptr;
}

// Built on first use from copies of the two rows. English must stay first, because LanguageFor
// falls back to the front row. The reference is mutable so that ScopedLanguage can add and remove
// rows.
std::vector<Language>& Table() {
    static std::vector<Language> table{kEnglish, kThai};
    return table;
}

}  // namespace

std::string_view ThaiMonthAbbreviation(std::chrono::month month) {
    const MonthNames* m = ThaiMonth(month);
    return m ? m->abbreviation : std::string_view();
}

std::string_view ThaiMonthName(std::chrono::month month) {
    const MonthNames* m = ThaiMonth(month);
    return m ? m->full : std::string_view();
}

// constinit makes the row ready before any dynamic initialization, so start-up code elsewhere can
// already read it or build the table. Its dates add nothing to the year and pad it to four digits.
constinit const Language kEnglish{"english",
                                  "localizedText_en.json",
                                  "English",
                                  "language_english",
                                  "en",
                                  "",
                                  {culture::MonthAbbreviation, culture::MonthName, 0, 4}};
// The year offset turns 2024 into 2567, written without padding.
constinit const Language kThai{"thai",
                               "localizedText_th.json",
                               "ภาษาไทย",
                               "language_thai",
                               "th",
                               R"("Loma", "Garuda", "Noto Sans Thai")",
                               {ThaiMonthAbbreviation, ThaiMonthName, 543, 0}};

const std::vector<Language>& Languages() { return Table(); }

// The first match wins. The pointer refers into the table's vector, so do not keep it while a
// ScopedLanguage is created or destroyed: either can move the rows.
const Language* FindLanguage(std::string_view code) {
    for (const Language& row : Table())
        if (row.code == code) return &row;
    return nullptr;
}

const Language& LanguageFor(std::string_view code) {
    const Language* row = FindLanguage(code);
    return row ? *row : Table().front();
}

std::string LanguageCodesText() {
    std::string text;
    const auto& rows = Table();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The last code is joined with " or " and the ones between with a comma: codes a, b and c
        // give "a, b or c". A single code stands alone.
        if (i > 0) text += i + 1 == rows.size() ? " or " : ", ";
        text += rows[i].code;
    }
    return text;
}

ScopedLanguage::ScopedLanguage(const Language& row) : code_(row.code) { Table().push_back(row); }

ScopedLanguage::~ScopedLanguage() {
    // The row this added: the last of its code.
    auto& rows = Table();
    // Searching from the back leaves an earlier row with the same code in place.
    auto at = std::find_if(rows.rbegin(), rows.rend(), [&](const Language& r) { return r.code == code_; });
    // A reverse iterator's base() lies one past its element, hence the extra step. If the last of
    // three rows matches, base() is the end and next(at).base() is index 2, the row to erase.
    if (at != rows.rend()) rows.erase(std::next(at).base());
}

}  // namespace localization
