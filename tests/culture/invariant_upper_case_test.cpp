// The invariant culture's upper case of single UTF-16 units, and name comparison built on it.
#include "culture/invariant_upper_case.hpp"

#include <gtest/gtest.h>

namespace culture {
namespace {

// Names are compared by upper-casing each UTF-16 unit on its own, so one unit cannot turn into
// several. The tests pin the mapping of single units, then the comparison of UTF-8 names, then
// that the keys made by UpperUnits sort as the direct comparison does. A change to the order in
// one of these two needs the same change in the other, or the last check fails.
TEST(InvariantUpperCase, MapsUnitsAsTheInvariantCultureDoes) {
    struct Case {
        char16_t unit, upper;
        const char* why;
    };
    for (const Case& c : {
             Case{u'q', u'Q', "ASCII"},
             Case{u'Q', u'Q', "already upper"},
             Case{u'\u00e9', u'\u00c9', "Latin-1"},
             Case{u'\u0131', u'\u0131', "dotless i has no invariant upper case"},
             Case{u'\u0e01', u'\u0e01', "Thai has no case"},
             Case{u'\xd83d', u'\xd83d', "a lone surrogate stays"},
         })
        EXPECT_EQ(InvariantUpperCase::ToUpper(c.unit), c.upper) << c.why;
}

TEST(InvariantUpperCase, ComparesNamesIgnoringCaseUnitByUnit) {
    EXPECT_EQ(InvariantUpperCase::CompareOrdinalIgnoreCase("anna", "ANNA"), 0);
    EXPECT_LT(InvariantUpperCase::CompareOrdinalIgnoreCase("ann", "anna"), 0) << "a prefix sorts first";
    EXPECT_GT(InvariantUpperCase::CompareOrdinalIgnoreCase("b", "A"), 0);
    EXPECT_EQ(InvariantUpperCase::CompareOrdinalIgnoreCase("\xc3\xa9", "\xc3\x89"), 0) << "é and É";
    // U+1F600 is two UTF-16 units (0xD83D 0xDE00), and 0xD83D sorts below U+FF21 (Ａ): by units,
    // not by code points, as .NET compares.
    EXPECT_LT(InvariantUpperCase::CompareOrdinalIgnoreCase("\xf0\x9f\x98\x80", "\xef\xbc\xa1"), 0);
}

// The underscore shows which way case is folded: '_' (0x5F) comes after 'N' (0x4E) but before 'n'
// (0x6E), so "a_" sorts after "anna" only if letters are raised. The broken texts are a stray
// continuation byte, cut-off sequences, an encoded surrogate and a value above U+10FFFF.
TEST(InvariantUpperCase, UpperUnitsCompareAsTheTextsDo) {
    // Pairs where case, Latin-1, surrogates, a prefix or broken UTF-8 decide the order.
    const char* texts[] = {"anna",
                           "ANNA",
                           "ann",
                           "b",
                           "A",
                           "a_",
                           "\xc3\xa9",
                           "\xc3\x89",
                           "\xc3\xbf",
                           "\xc5\xb8",
                           "\xc4\xb1",
                           "I",
                           "\xc3\x9f",
                           "SS",
                           "\xf0\x9f\x98\x80",
                           "\xef\xbc\xa1",
                           "\xe0\xb8\x81",
                           "\x80",
                           "\xc3",
                           "a\xc3",
                           "\xed\xa0\xbd",
                           "",
                           "\xf4\x90\x80\x80"};
    // The two comparisons need to agree in sign, not in size, so both results are reduced to -1, 0
    // or 1 first.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const char* a : texts)
        for (const char* b : texts)
            EXPECT_EQ(sign(InvariantUpperCase::UpperUnits(a).compare(InvariantUpperCase::UpperUnits(b))),
                      sign(InvariantUpperCase::CompareOrdinalIgnoreCase(a, b)))
                << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    // Five bytes become three units: the letter is raised, and the surrogate pair passes through
    // unchanged.
    EXPECT_EQ(InvariantUpperCase::UpperUnits("a\xf0\x9f\x98\x80"), (std::u16string{u'A', u'\xd83d', u'\xde00'}));
}

}  // namespace
}  // namespace culture
