// Pattern-driven date formatting with the English (invariant) month and day names.
#include "culture/date_format.hpp"

#include <array>

#include <fmt/format.h>

namespace culture {

namespace chr = std::chrono;

namespace {

constexpr std::array<std::string_view, 12> kMonthAbbreviations{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                                       "July",    "August",   "September", "October", "November", "December"};
// Both day tables start with Sunday because c_encoding counts Sunday as 0.
constexpr std::array<std::string_view, 7> kDayAbbreviations{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

// The width is a minimum and cuts nothing off: 7 at width 2 gives "07", 2024 at width 3 stays
// "2024".
std::string Padded(int value, std::size_t width) { return fmt::format("{:0{}}", value, width); }

}  // namespace

// A month outside 1 to 12 gives an empty view instead of an index outside the table.
std::string_view MonthAbbreviation(chr::month month) {
    return month.ok() ? kMonthAbbreviations[static_cast<unsigned>(month) - 1] : std::string_view{};
}

std::string_view MonthName(chr::month month) {
    return month.ok() ? kMonthNames[static_cast<unsigned>(month) - 1] : std::string_view{};
}

// Reads the pattern as runs of one repeated character, where the run's length picks the form. For
// 5 March 2024 at 14:07, "d MMM yyyy, h:mm tt" gives "5 Mar 2024, 2:07 PM".
std::string FormatDate(chr::local_seconds when, std::string_view pattern) {
    // Rounds down, not towards zero, so times before 1970 work too: one second before the epoch
    // belongs to the day before, at 23:59:59.
    auto days = chr::floor<chr::days>(when);
    chr::year_month_day ymd{days};
    chr::hh_mm_ss time{when - days};
    unsigned weekday = chr::weekday{days}.c_encoding();
    int year = static_cast<int>(ymd.year());
    int hour = static_cast<int>(time.hours().count());
    // Midnight and noon both show as 12, and 13 becomes 1.
    int hour12 = hour % 12 == 0 ? 12 : hour % 12;

    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        switch (c) {
            case 'd':
                if (run >= 4)
                    out += kDayNames[weekday];
                else if (run == 3)
                    out += kDayAbbreviations[weekday];
                else
                    out += Padded(static_cast<int>(static_cast<unsigned>(ymd.day())), run);
                break;
            case 'M':
                if (run >= 4)
                    out += MonthName(ymd.month());
                else if (run == 3)
                    out += MonthAbbreviation(ymd.month());
                else
                    out += Padded(static_cast<int>(static_cast<unsigned>(ymd.month())), run);
                break;
            // One or two letters give the year within its century: 2005 is "5" for y and "05" for
            // yy. Longer runs pad the full year.
            case 'y': out += run <= 2 ? Padded(year % 100, run) : Padded(year, run); break;
            case 'H': out += Padded(hour, run > 2 ? 2 : run); break;
            case 'h': out += Padded(hour12, run > 2 ? 2 : run); break;
            case 'm': out += Padded(static_cast<int>(time.minutes().count()), run > 2 ? 2 : run); break;
            case 's': out += Padded(static_cast<int>(time.seconds().count()), run > 2 ? 2 : run); break;
            case 't': out += hour < 12 ? (run == 1 ? "A" : "AM") : (run == 1 ? "P" : "PM"); break;
            case '\'':
            case '"': {
                // Text in quotes is copied unread up to the next quote of the same kind, so the
                // other kind may stand inside. Without a closing quote the rest of the pattern is
                // copied. The position is set here, so continue skips the step by run; an empty
                // pair of quotes adds nothing.
                std::size_t close = pattern.find(c, i + 1);
                if (close == std::string_view::npos) close = pattern.size();
                out += pattern.substr(i + 1, close - i - 1);
                i = close + 1;
                continue;
            }
            case '\\':
                // The next character is copied as it is, so an escaped d prints "d". A backslash
                // at the very end adds nothing, and the step of two ends the loop.
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::string FormatDate(chr::local_days date, std::string_view pattern) {
    // A bare date counts as midnight, so "HH:mm" in the pattern prints "00:00".
    return FormatDate(chr::local_seconds{date}, pattern);
}

std::string FormatDate(chr::year_month_day date, std::string_view pattern) {
    // Without this test the conversion would roll over into another day: 30 February 2023 would
    // print as 2 March.
    if (!date.ok()) return {};
    return FormatDate(chr::local_days{date}, pattern);
}

}  // namespace culture
