// The day, week and month labels under the timeline graph's bars, in English or in Thai.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace graphs {

// Every label takes the language code it is written for and is written in the date style of
// that code's language row (localization/languages.hpp): Thai exactly for "thai"
// (case-sensitive, as the localization manager tests it); a code without a row gives English.

// The Thai abbreviation ("มี.ค.") or full name ("มีนาคม") of an English three-letter month
// abbreviation; any other text is returned unchanged.
std::string ConvertEngToThaiMonth(std::string_view engMonth);
std::string ConvertEngToThaiMonth_fullVersion(std::string_view engMonth);

// The Buddhist-era year: the Gregorian year plus 543.
int BuddhistEraYear(int gregorianYear);

// Day label: "5 Mar 2020" in English, "5 มี.ค. 2563" in Thai.
std::string GetDate(std::chrono::local_days date, std::string_view currentLanguage);
std::string GetDate(std::chrono::local_seconds when, std::string_view currentLanguage);

// Week label: the day label of the Sunday, a line break, "- " and the day label of the Saturday.
std::string GetWeekLabel(std::chrono::local_days sunday, std::chrono::local_days saturday, std::string_view currentLanguage);

// Month label: "November 2020" in English, "พฤศจิกายน 2563" in Thai.
std::string GetMonthLabel(std::chrono::local_days date, std::string_view currentLanguage);
std::string GetMonthLabel(std::chrono::local_seconds when, std::string_view currentLanguage);

// The same labels in the localization manager's current language (English without a manager).
std::string CurrentLanguage();

}  // namespace graphs
