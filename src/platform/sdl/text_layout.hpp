// Line breaking at word boundaries: spaces, and Thai word boundaries found by libthai.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Byte offsets in the text after which a line may break (never 0, always sorted).
std::vector<size_t> BreakOpportunities(const std::string& utf8);

// Splits into lines no wider than `maxWidth` as measured; a word wider than a line is broken
// by characters. Explicit '\n' always breaks. Leading spaces of wrapped lines are dropped.
// `cutWord`, when given, is set when some word had to be cut because no break fitted.
std::vector<std::pair<size_t, size_t>> WrapRanges(const std::string& utf8, float maxWidth,
                                                  const std::function<float(const std::string&)>& measure,
                                                  bool* cutWord = nullptr);
// The byte length of the longest start of the text that, followed by `ellipsis`, is no wider
// than `maxWidth`; the whole length when the text fits as it is. Never cuts a character from
// the combining marks after it (Thai vowels and tone marks).
size_t EllipsisCut(const std::string& utf8, float maxWidth, const std::function<float(const std::string&)>& measure,
                   const std::string& ellipsis = "\u2026");

// The text wrapped to `maxWidth` in at most `maxLines` lines. Where it needs more, the last line
// holds the start of what is left, "…", and the end of the text (its last word where that takes
// no more than half the line), so that two long texts with the same start still read apart.
// `cut`, when given, says whether anything was left out.
std::vector<std::string> FitLines(const std::string& utf8, float maxWidth, size_t maxLines,
                                  const std::function<float(const std::string&)>& measure, bool* cut = nullptr);

std::vector<std::string> WrapLines(const std::string& utf8, float maxWidth,
                                   const std::function<float(const std::string&)>& measure);

}  // namespace platform
