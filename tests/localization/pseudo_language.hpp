// A made-up third language for tests: one language row and a small strings file, nothing else.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "localization/languages.hpp"

namespace localization::testing {

inline std::string_view PseudoMonth(std::chrono::month m, bool full) {
    static constexpr std::array<std::string_view, 12> kShort{"Ĵãñ", "Ƒéƀ", "Ḿãŕ", "Àƥŕ", "Ḿãý", "Ĵûñ",
                                                             "Ĵûĺ", "Àûĝ", "Šéƥ", "Ößţ", "Ñöṽ", "Ðéç"};
    static constexpr std::array<std::string_view, 12> kFull{"Ĵãñûãŕý",   "Ƒéƀŕûãŕý", "Ḿãŕçĥ",    "Àƥŕíĺ",
                                                            "Ḿãý",       "Ĵûñé",     "Ĵûĺý",     "Àûĝûšţ",
                                                            "Šéƥţéḿƀéŕ", "Ößţöƀéŕ",  "Ñöṽéḿƀéŕ", "Ðéçéḿƀéŕ"};
    if (!m.ok()) return {};
    return (full ? kFull : kShort)[static_cast<unsigned>(m) - 1];
}

// Its name in its own words everywhere (no name key), its dates with its own month names and
// years counted from 100 years before the Gregorian era.
inline constexpr Language kPseudo{"pseudo",
                                  "localizedText_pseudo.json",
                                  "Pšéûðö",
                                  "",
                                  "en-XA",
                                  "",
                                  {[](std::chrono::month m) { return PseudoMonth(m, false); },
                                   [](std::chrono::month m) { return PseudoMonth(m, true); }, 100, 0}};

// The strings file of the made-up language, beside this header.
inline std::string PseudoStrings() {
    std::ifstream in(std::string(FACEMATCH_SOURCE_DIR) + "/tests/localization/localizedText_pseudo.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace localization::testing
