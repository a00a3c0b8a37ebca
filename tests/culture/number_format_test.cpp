// The number forms of the bar labels, axis labels, timer and loading progress.
#include "culture/number_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// FormatNumber is driven by a letter and an optional count of decimals: N groups thousands with
// commas, F does not, and both write two decimals when no count is given. Doubles, floats and
// integers are tested apart because each must be rounded from its own digits, not after a
// conversion to another type. A pattern of another shape gives the plain number.
struct DoubleCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(FormatNumber, FixedAndGroupedForms) {
    const DoubleCase cases[] = {
        {0.0, "N0", "0"},
        {7.0, "N0", "7"},
        {1234.0, "N0", "1,234"},
        {999.0, "N0", "999"},
        {1000.0, "N0", "1,000"},
        {1234567.0, "N0", "1,234,567"},
        {-1234567.0, "N0", "-1,234,567"},
        {7.5, "N1", "7.5"},
        {1234.56, "N1", "1,234.6"},
        {1234.56, "F2", "1234.56"},
        {1234.5, "N", "1,234.50"},
        {3.5, "F", "3.50"},
        {0.0, "F", "0.00"},
        {45.6, "F2", "45.60"},
        {50.0, "F2", "50.00"},
        {0.001, "F2", "0.00"},
        {123.456, "F0", "123"},
        {1e20, "N0", "100,000,000,000,000,000,000"},
        {1.5e-7, "F2", "0.00"},
        {7.25, "n1", "7.3"},
        {7.25, "f1", "7.3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(culture::FormatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
    }
}

TEST(FormatNumber, RoundsHalfAwayFromZero) {
    // Grouping and sign are settled after rounding: 999.5 becomes 1000 and then gains its comma,
    // -0.04 becomes 0.0 and loses its minus, while -0.05 becomes -0.1 and keeps it.
    const DoubleCase cases[] = {
        {0.5, "N0", "1"},       {1.5, "N0", "2"},
        {2.5, "N0", "3"},       {-2.5, "N0", "-3"},
        {0.25, "N1", "0.3"},    {-0.25, "N1", "-0.3"},
        {0.125, "F2", "0.13"},  {9.95, "N1", "10.0"},
        {999.5, "N0", "1,000"}, {999999.95, "N1", "1,000,000.0"},
        {2.675, "F2", "2.68"},  // the written number, not the binary 2.67499...
        {1.005, "F2", "1.01"},  {2.4999, "N0", "2"},
        {0.04, "N1", "0.0"},    {-0.04, "N1", "0.0"},  // no minus sign on a zero
        {-0.0, "F2", "0.00"},   {-0.05, "N1", "-0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(culture::FormatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
    }
}

// As a double, 0.35f is about 0.34999999 and would round to 0.3; from the float's own shortest
// digits, 0.35, it gives 0.4.
TEST(FormatNumber, FloatsRoundFromTheirOwnDigits) {
    // The graphs keep averages in 32-bit floats.
    EXPECT_EQ(culture::FormatNumber(0.35f, "N1"), "0.4");
    EXPECT_EQ(culture::FormatNumber(22.0f / 3.0f, "N1"), "7.3");
    EXPECT_EQ(culture::FormatNumber(2.5f, "N1"), "2.5");
    EXPECT_EQ(culture::FormatNumber(45.6f, "F2"), "45.60");  // progress 0.456 × 100
    EXPECT_EQ(culture::FormatNumber(0.456f * 100.0f, "F2"), "45.60");
    EXPECT_EQ(culture::FormatNumber(16777216.0f, "N0"), "16,777,216");
}

TEST(FormatNumber, IntegersAreExact) {
    EXPECT_EQ(culture::FormatNumber(7, "N0"), "7");
    EXPECT_EQ(culture::FormatNumber(-10, "N0"), "-10");
    EXPECT_EQ(culture::FormatNumber(12, "N1"), "12.0");
    // This is 2^53 + 1, which a double cannot hold: a detour through one would end in 992 instead
    // of 993.
    EXPECT_EQ(culture::FormatNumber(std::int64_t{9007199254740993}, "N0"), "9,007,199,254,740,993");
    // The smallest value has no positive counterpart in 64 bits, so negating it to get at the
    // digits would overflow.
    EXPECT_EQ(culture::FormatNumber(std::numeric_limits<std::int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
}

TEST(FormatNumber, SpecialValuesAndUnknownPatterns) {
    EXPECT_EQ(culture::FormatNumber(std::nan(""), "N1"), "NaN");
    EXPECT_EQ(culture::FormatNumber(-std::numeric_limits<double>::infinity(), "N0"), "-Infinity");
    EXPECT_EQ(culture::FormatNumber(std::numeric_limits<float>::infinity(), "F2"), "Infinity");
    EXPECT_EQ(culture::FormatNumber(0.1, ""), "0.1");
    EXPECT_EQ(culture::FormatNumber(0.1, "X"), "0.1");
    // A count of three digits is refused just as the letter x is in the next check, so no text
    // with 123 decimals is made.
    EXPECT_EQ(culture::FormatNumber(0.1, "N123"), "0.1");
    EXPECT_EQ(culture::FormatNumber(0.1, "Nx"), "0.1");
}

}  // namespace
