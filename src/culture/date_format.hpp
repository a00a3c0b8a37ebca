// Dates written by pattern ("dd MMM yyyy", "MMMM", ...) with English month and day names.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace culture {

// Pattern letters, as in the date patterns the screens use:
//   d dd ddd dddd   day of month (1, 01), day name (Sun, Sunday)
//   M MM MMM MMMM   month (3, 03, Mar, March)
//   y yy yyy yyyy   year (last two digits unpadded, two digits, at least 3, at least 4 digits)
//   H HH h hh       hour on the 24-hour and on the 12-hour clock
//   m mm s ss       minute, second
//   t tt            A / P, AM / PM
// Text in '...' or "..." and a character after '\' are copied as they are; any other
// character is copied too. An invalid date (30 February) gives an empty text.
std::string FormatDate(std::chrono::local_seconds when, std::string_view pattern);
std::string FormatDate(std::chrono::local_days date, std::string_view pattern);
std::string FormatDate(std::chrono::year_month_day date, std::string_view pattern);

// "Jan" to "Dec" and "January" to "December"; empty for an invalid month.
std::string_view MonthAbbreviation(std::chrono::month month);
std::string_view MonthName(std::chrono::month month);

}  // namespace culture
