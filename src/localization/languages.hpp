// The languages the game speaks, one row each: adding a language is adding a row here (and its
// string table among the assets).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace localization {

// How a language writes the dates under the graph bars and on the printed report.
struct DateStyle {
    std::string_view (*shortMonth)(std::chrono::month);  // "Mar", "มี.ค."
    std::string_view (*fullMonth)(std::chrono::month);   // "March", "มีนาคม"
    int yearOffset = 0;                                  // added to the Gregorian year: 543 counts the Buddhist era
    int yearDigits = 0;                                  // the year is zero-padded to this many digits ("0987"); 0: as it is
};

struct Language {
    // What LoadLocalizedText, the settings key "language", the string table's own "language"
    // member and --language call it.
    std::string_view code;
    // Its string table, a text resource named by this without ".json".
    std::string_view file;
    // Its name in its own words, for the choices shown before any table is loaded.
    std::string_view ownName;
    // The key of its name in the game's current language (the menu's choice); empty: the own
    // name is shown in every language.
    std::string_view nameKey;
    // Language tag of the printed report's page ("en", "th").
    std::string_view tag;
    // Font families the printed report asks for so that its script is drawn; empty: any.
    std::string_view reportFonts;
    DateStyle dates;
};

// Thai month names ("มี.ค.", "มีนาคม"); empty for an invalid month.
std::string_view ThaiMonthAbbreviation(std::chrono::month month);
std::string_view ThaiMonthName(std::chrono::month month);

// The two languages the game ships with, first the one every unknown code falls back to.
extern const Language kEnglish;
extern const Language kThai;

// Every language in the order the choices are shown.
const std::vector<Language>& Languages();
// The row of exactly this code (case-sensitive); nullptr when there is none.
const Language* FindLanguage(std::string_view code);
// The row of exactly this code, else the first row: every unknown code is read as English.
const Language& LanguageFor(std::string_view code);
// "english or thai": the codes, for a message that names the choices.
std::string LanguageCodesText();

// Adds a row at the end of the table while it lives (a language tried out before it ships).
// The row's texts must outlive it.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const Language& row);
    ~ScopedLanguage();
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    std::string_view code_;
};

}  // namespace localization
