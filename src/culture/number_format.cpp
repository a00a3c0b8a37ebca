// Fixed and grouped number forms, rounded half away from zero on the decimal digits.
#include "culture/number_format.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include <fmt/format.h>

namespace culture {

namespace {

// A number as decimal digits: value = digits × 10^exponent, digits without leading zeros.
struct Decimal {
    bool negative = false;
    std::string digits;
    // The power of ten belongs to the last digit, not the first: -1.2345e+03 is held as digits
    // "12345" with exponent -1.
    int exponent = 0;
};

struct Pattern {
    bool grouped = false;
    int decimals = 2;
};

// Reads the letter and the optional count of decimals. A nullopt sends the FormatNumber callers to
// the shortest form, so an unknown pattern still prints the number.
std::optional<Pattern> ReadPattern(std::string_view pattern) {
    if (pattern.empty()) return std::nullopt;
    Pattern p;
    char kind = pattern[0];
    if (kind == 'N' || kind == 'n')
        p.grouped = true;
    else if (kind != 'F' && kind != 'f')
        return std::nullopt;
    std::string_view count = pattern.substr(1);
    if (count.empty()) return p;
    // Two digits at most keep decimals within 0 to 99, so the sum below cannot overflow; "F100" is
    // refused as a pattern.
    if (count.size() > 2) return std::nullopt;
    int decimals = 0;
    for (char c : count) {
        if (c < '0' || c > '9') return std::nullopt;
        decimals = decimals * 10 + (c - '0');
    }
    p.decimals = decimals;
    return p;
}

// Splits the shortest scientific form ("-1.2345e+03") into digits and exponent.
template <typename T>
Decimal ToDecimal(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    Decimal d;
    std::string_view text(buffer, ec == std::errc{} ? static_cast<std::size_t>(end - buffer) : 0);
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    int fractionDigits = 0;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        d.digits += text[i];
        if (afterPoint) ++fractionDigits;
    }
    int exponent = 0;
    if (i < text.size()) {  // at the 'e'
        std::string_view power = text.substr(i + 1);
        // std::from_chars accepts a minus sign but no plus; with the '+' left in, "+03" would fail
        // to parse and leave exponent at 0.
        if (!power.empty() && power[0] == '+') power.remove_prefix(1);
        std::from_chars(power.data(), power.data() + power.size(), exponent);
    }
    // Dropping the point makes the digits a whole number, so each fraction digit lowers the power
    // by one: 1.2345e+03 has four of them, giving 3 - 4 = -1.
    d.exponent = exponent - fractionDigits;
    return d;
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    // Carries leftwards through the nines: "199" becomes "200", while "999" runs out of digits as
    // "000" and gets a 1 in front.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string Format(const Decimal& d, const Pattern& p) {
    // The value scaled to whole units of the last decimal shown, rounded half away from zero.
    std::string units = d.digits;
    // How many places the digits must move to count units of the last decimal. For 1.005 with
    // "F2", digits "1005" and exponent -3 give -1, so one digit is dropped.
    int shift = d.exponent + p.decimals;
    if (shift >= 0) {
        // Enough decimals are shown to hold every digit, so zeros are added and nothing is
        // rounded.
        units.append(static_cast<std::size_t>(shift), '0');
    } else {
        std::size_t drop = static_cast<std::size_t>(-shift);
        bool up = false;
        if (drop < units.size()) {
            // The first dropped digit alone decides: 5 or more means at least half a unit. "1005"
            // less one digit is "100", and the dropped 5 raises it to "101", shown as 1.01.
            up = units[units.size() - drop] >= '5';
            units.resize(units.size() - drop);
        } else {
            // No digit is kept, so the value can reach half a unit only if its first digit stands
            // right after the last decimal shown. With "F0", 0.5 drops one digit of one and gives
            // 1, but 0.05 drops two of one and gives 0.
            up = drop == units.size() && units[0] >= '5';
            units.clear();
        }
        if (units.empty()) units.assign(1, '0');
        if (up) Increment(units);
    }
    std::size_t start = units.find_first_not_of('0');
    bool zero = start == std::string::npos;
    // Strips leading zeros, but keeps a single one when there is nothing else.
    units.erase(0, zero ? units.size() - 1 : start);

    std::size_t width = static_cast<std::size_t>(p.decimals) + 1;
    // Pads to one digit more than the decimals, so the whole part is never empty: 5 units with two
    // decimals become "005", split into "0" and "05".
    if (units.size() < width) units.insert(0, width - units.size(), '0');
    std::string whole = units.substr(0, units.size() - p.decimals);
    std::string fraction = units.substr(units.size() - p.decimals);

    std::string out;
    // Tested after rounding, so -0.001 with "F2" gives "0.00".
    if (d.negative && !zero) out += '-';
    if (p.grouped) {
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // A comma goes where the digits still to come are a multiple of three: in "1234567"
            // before the 2 and the 5. The i > 0 test keeps "123" from starting with one.
            if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
            out += whole[i];
        }
    } else {
        out += whole;
    }
    if (p.decimals > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}

template <typename T>
std::string FormatFloating(T value, std::string_view pattern) {
    // NaN and the infinities have no digits for ToDecimal to split, so they are answered before
    // the pattern is even read.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    auto p = ReadPattern(pattern);
    if (!p) return fmt::format("{}", value);
    return Format(ToDecimal(value), *p);
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) { return FormatFloating(value, pattern); }

std::string FormatNumber(float value, std::string_view pattern) { return FormatFloating(value, pattern); }

std::string FormatNumber(std::int64_t value, std::string_view pattern) {
    auto p = ReadPattern(pattern);
    if (!p) return fmt::format("{}", value);
    Decimal d;
    d.negative = value < 0;
    // The magnitude of INT64_MIN does not fit an int64_t; unsigned arithmetic holds it.
    std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    d.digits = fmt::format("{}", magnitude);
    return Format(d, *p);
}

}  // namespace culture
