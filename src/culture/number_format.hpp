// Numbers written by the patterns the screens use: "N0", "N1" (grouped) and "F", "F2" (fixed).
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace culture {

// "Nk": k decimals (0 to 99, 2 when left out), thousands grouped with ","; "Fk": the same
// without grouping. The letter may be lower case. The decimal point is ".".
// Rounding is half away from zero on the number as it is written in shortest form, so 2.5
// gives "3", -2.5 gives "-3", and 1.005 with "F2" gives "1.01" (what the player would expect
// from the number, not from its binary neighbour 1.00499...). A result that rounds to zero has
// no minus sign. NaN gives "NaN", infinities "Infinity" and "-Infinity". Any other pattern
// gives the shortest form that reads back to the same value.
std::string FormatNumber(double value, std::string_view pattern);

// A float is rounded from its own shortest form: 0.35f with "N1" gives "0.4", where the
// double it widens to (0.3499999940...) would give "0.3".
std::string FormatNumber(float value, std::string_view pattern);

std::string FormatNumber(std::int64_t value, std::string_view pattern);

// Every other integer type goes through the exact 64-bit path, never through a float.
template <std::integral T>
    requires(!std::same_as<T, std::int64_t> && !std::same_as<T, bool>)
std::string FormatNumber(T value, std::string_view pattern) { return FormatNumber(static_cast<std::int64_t>(value), pattern); }

}  // namespace culture
