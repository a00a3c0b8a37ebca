// Line breaks at word boundaries: spaces in English, dictionary words in Thai.
#include <gtest/gtest.h>

#include "platform/sdl/text_layout.hpp"

using platform::BreakOpportunities;
using platform::WrapLines;

namespace {
// Every character (code point) is one unit wide.
float Units(const std::string& s) {
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n += 1;
    return n;
}
}  // namespace

TEST(TextLayout, ThaiBreaksBetweenWordsNotInside) {
    std::string text = "และแมว";  // "and" + "cat"
    auto breaks = BreakOpportunities(text);
    ASSERT_FALSE(breaks.empty());
    EXPECT_EQ(text.substr(0, breaks[0]), "และ");
}

TEST(TextLayout, WrapsEnglishAtSpaces) {
    auto lines = WrapLines("the same face again", 9, Units);
    EXPECT_EQ(lines, (std::vector<std::string>{"the same", "face", "again"}));
}

TEST(TextLayout, WrapsThaiAtWordBoundaries) {
    auto lines = WrapLines("ใบหน้าเดียวกัน", 7, Units);  // face + same
    ASSERT_GE(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_LE(Units(l), 7) << l;
    EXPECT_EQ(lines[0], "ใบหน้า");
}

TEST(TextLayout, LongWordIsCutAndNewlinesKept) {
    auto lines = WrapLines("abcdefghij\nxy", 4, Units);
    EXPECT_EQ(lines, (std::vector<std::string>{"abcd", "efgh", "ij", "xy"}));
}

TEST(TextLayout, SaysWhenAWordHadToBeCut) {
    bool cut = true;
    platform::WrapRanges("the same", 5, Units, &cut);
    EXPECT_FALSE(cut);
    platform::WrapRanges("Different", 5, Units, &cut);
    EXPECT_TRUE(cut);
}

TEST(TextLayout, EllipsisCutsTheLongestStartThatFitsWithTheMark) {
    struct Case {
        std::string text;
        float width;
        std::string shown;  // the start kept; "…" follows whenever it is shorter than the text
    };
    const std::vector<Case> cases = {
        {"Ada", 3, "Ada"},
        {"Adalbert", 5, "Adal"},
        {"Ada Lovelace", 5, "Ada"},  // no space before the mark
        {std::string(5000, 'x'), 24, std::string(23, 'x')},
        {"สมศรีxx", 5.5f, "สมศ"},  // not "สมศร": the vowel ี stays with its consonant
        {"x", 0.5f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const size_t cut = platform::EllipsisCut(c.text, c.width, Units);
        EXPECT_EQ(c.text.substr(0, cut), c.shown);
        if (cut < c.text.size()) {
            EXPECT_LE(Units(c.text.substr(0, cut) + "\u2026"), std::max(c.width, 1.0f));
        }
    }
}

TEST(TextLayout, FitLinesKeepsAWholeTextThatFitsAndCutsTheRestInTheMiddle) {
    struct Case {
        std::string text;
        float width;
        size_t lines;
        std::vector<std::string> shown;
        bool cut;
    };
    const std::vector<Case> cases = {
        {"Ada", 10, 2, {"Ada"}, false},
        {"Ada Lovelace", 8, 2, {"Ada", "Lovelace"}, false},  // two lines: the whole name
        {"Ada Lovelace", 8, 1, {"Ada L\u2026ce"}, true},     // the last word is too long: its end
        // Past two lines: the start of what is left, then the last word.
        {"Somsri Wongsawat Jaidee A", 10, 2, {"Somsri", "Wongsaw\u2026 A"}, true},
        {"Somsri Wongsawat Jaidee B", 10, 2, {"Somsri", "Wongsaw\u2026 B"}, true},
        // No word short enough: the last characters, a third of the line.
        {"Nopparatwongsakul", 9, 1, {"Noppa\u2026kul"}, true},
        {"", 10, 2, {""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool cut = !c.cut;
        const auto lines = platform::FitLines(c.text, c.width, c.lines, Units, &cut);
        EXPECT_EQ(lines, c.shown);
        EXPECT_EQ(cut, c.cut);
        for (const auto& l : lines) EXPECT_LE(Units(l), c.width) << l;
    }
}
