// Thai has no spaces between words: libthai's dictionary finds where words end.
#include "platform/sdl/text_layout.hpp"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>
#include <thai/thwchar.h>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {
// Decodes UTF-8 to code points, with the byte offset where each starts.
void Decode(const std::string& s, std::vector<thwchar_t>& cps, std::vector<size_t>& starts) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE0 shifted right by 4 is 14, so three bytes. A byte
        // that can start no sequence is taken as one character, so decoding always moves on.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence broken off by the end of the string is read as a single byte, which keeps s[i
        // + k] in range.
        if (i + len > s.size()) len = 1;
        // For E0 B8 81 the mask 0x0F leaves 0, then 0x38, then 0x0E01.
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        cps.push_back(static_cast<thwchar_t>(cp));
        starts.push_back(i);
        i += len;
    }
    // One start more than there are characters, so starts[i + 1] is valid for the last one too.
    starts.push_back(s.size());
}

bool IsThai(thwchar_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

std::mutex& BreakerMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

// Gives the byte offsets where a new line may begin: ascending, without duplicates, and strictly
// inside the string.
std::vector<size_t> BreakOpportunities(const std::string& s) {
    std::vector<thwchar_t> cps;
    std::vector<size_t> starts;
    Decode(s, cps, starts);
    std::vector<size_t> out;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == ' ' || cps[i] == '-' || cps[i] == '/') out.push_back(starts[i + 1]);
        // A change between Thai and other text is a place to break too.
        if (i + 1 < cps.size() && IsThai(cps[i]) != IsThai(cps[i + 1]) && cps[i + 1] != ' ' && cps[i] != ' ')
            out.push_back(starts[i + 1]);
    }
    // Thai runs: ask libthai.
    for (size_t i = 0; i < cps.size();) {
        if (!IsThai(cps[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < cps.size() && IsThai(cps[j])) ++j;
        // libthai reads up to a terminating zero, so the run is copied and ended with one.
        std::vector<thwchar_t> run(cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(j));
        run.push_back(0);
        std::vector<int> pos(run.size());
        int n;
        {
            // A null breaker stands for libthai's one shared breaker, so calls from different
            // threads take turns.
            std::lock_guard lock(BreakerMutex());
            n = th_brk_wc_find_breaks(nullptr, run.data(), pos.data(), pos.size());
        }
        for (int k = 0; k < n; ++k) {
            // Positions count characters from the run's start: 3 in a run that begins at character
            // 4 is character 7, and starts turns that into bytes.
            size_t at = i + static_cast<size_t>(pos[static_cast<size_t>(k)]);
            if (at > i && at < j) out.push_back(starts[at]);
        }
        i = j;
    }
    // WrapParagraph stops at the first break that is too far, so order matters. Duplicates do
    // occur: a hyphen before Thai text is found by both rules above.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    std::erase_if(out, [&](size_t o) { return o == 0 || o >= s.size(); });
    return out;
}

namespace {
using Range = std::pair<size_t, size_t>;

// Greedy: each line takes the furthest break that fits. At one unit a character and a width of 5,
// "aa bb cc" has breaks at 3, 6 and 8 and gives 0-5 and 6-8.
void WrapParagraph(const std::string& text, size_t pBegin, size_t pEnd, float maxWidth,
                   const std::function<float(const std::string&)>& measure, std::vector<Range>& lines, bool& cut) {
    std::string para = text.substr(pBegin, pEnd - pBegin);
    // An empty paragraph still gives an empty range, so a blank line keeps its height.
    if (para.empty() || measure(para) <= maxWidth) {
        lines.push_back({pBegin, pEnd});
        return;
    }
    std::vector<size_t> breaks = BreakOpportunities(para);
    breaks.push_back(para.size());
    size_t start = 0;
    auto trimmedEnd = [&](size_t b) {
        while (b > start && para[b - 1] == ' ') --b;
        return b;
    };
    while (start < para.size()) {
        while (start < para.size() && para[start] == ' ') ++start;
        if (start >= para.size()) break;
        // 0 can mean "none" because a usable break is always past start.
        size_t best = 0;
        for (size_t b : breaks) {
            if (b <= start) continue;
            if (measure(para.substr(start, trimmedEnd(b) - start)) <= maxWidth)
                best = b;
            else
                break;
        }
        if (best == 0) {
            // No break fits: cut the word by characters.
            cut = true;
            std::vector<thwchar_t> cps;
            std::vector<size_t> starts;
            std::string rest = para.substr(start);
            Decode(rest, cps, starts);
            // At least one character is taken even if it is wider than the line; otherwise start
            // would never advance.
            size_t take = 1;
            while (take < cps.size() && measure(rest.substr(0, starts[take + 1])) <= maxWidth) ++take;
            best = start + starts[take];
        }
        lines.push_back({pBegin + start, pBegin + trimmedEnd(best)});
        start = best;
    }
}
}  // namespace

// Ranges leave the newline itself out: "a\n\nb" gives 0-1, 2-2 and 3-4. Empty text gives one empty
// range.
std::vector<std::pair<size_t, size_t>> WrapRanges(const std::string& text, float maxWidth,
                                                  const std::function<float(const std::string&)>& measure, bool* cutWord) {
    std::vector<Range> lines;
    bool cut = false;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string::npos ? text.size() : nl;
        WrapParagraph(text, start, end, maxWidth, measure, lines, cut);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    if (cutWord) *cutWord = cut;
    return lines;
}

namespace {
// Marks drawn on the character before them; a cut in front of one would part it from its base.
bool IsCombiningMark(thwchar_t c) {
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x0300 && c <= 0x036F);
}
}  // namespace

// Returns how many bytes to keep and leaves adding the ellipsis to the caller. 0 can mean that not
// even the ellipsis fits.
size_t EllipsisCut(const std::string& text, float maxWidth, const std::function<float(const std::string&)>& measure,
                   const std::string& ellipsis) {
    if (measure(text) <= maxWidth) return text.size();
    std::vector<thwchar_t> cps;
    std::vector<size_t> starts;
    Decode(text, cps, starts);
    // Widths grow with the length: the longest start that fits is found by halving.
    std::vector<size_t> cuts{0};
    for (size_t i = 1; i < cps.size(); ++i)
        if (!IsCombiningMark(cps[i])) cuts.push_back(starts[i]);
    size_t lo = 0, hi = cuts.size() - 1;  // cuts[lo] fits (or is 0)
    while (lo < hi) {
        // Rounded up so that lo = mid always moves: with lo 0 and hi 1, rounding down would try 0
        // for ever.
        const size_t mid = (lo + hi + 1) / 2;
        if (measure(text.substr(0, cuts[mid]) + ellipsis) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    size_t end = cuts[lo];
    while (end > 0 && text[end - 1] == ' ') --end;  // "Ada …" reads as a cut word less well than "Ada…"
    return end;
}

std::vector<std::string> FitLines(const std::string& text, float maxWidth, size_t maxLines,
                                  const std::function<float(const std::string&)>& measure, bool* cut) {
    const auto ranges = WrapRanges(text, maxWidth, measure);
    std::vector<std::string> out;
    maxLines = std::max<size_t>(maxLines, 1);
    if (cut) *cut = ranges.size() > maxLines;
    // With four ranges and room for two, one line is copied whole and the second is made from all
    // the text left.
    const size_t whole = ranges.size() <= maxLines ? ranges.size() : maxLines - 1;
    for (size_t i = 0; i < whole; ++i) out.push_back(text.substr(ranges[i].first, ranges[i].second - ranges[i].first));
    if (ranges.size() <= maxLines) return out;
    std::string rest = text.substr(ranges[maxLines - 1].first);
    for (char& c : rest)
        if (c == '\n') c = ' ';
    // The end of the text: its last word when that fits in half the line, else as many
    // characters as fit in a third of it.
    std::vector<thwchar_t> cps;
    std::vector<size_t> starts;
    Decode(rest, cps, starts);
    std::string tail, join = "\u2026";
    const size_t space = rest.find_last_of(' ');
    if (space != std::string::npos && space + 1 < rest.size() && measure("\u2026 " + rest.substr(space + 1)) <= maxWidth / 2) {
        tail = rest.substr(space + 1);
        join = "\u2026 ";
    } else {
        // Grows the tail backwards, never starting it on a mark, and stops before character 0 so
        // that the head is not empty.
        for (size_t i = cps.size(); i-- > 1;) {
            if (IsCombiningMark(cps[i])) continue;
            if (measure(rest.substr(starts[i])) > maxWidth / 3) break;
            tail = rest.substr(starts[i]);
        }
    }
    const std::string head = rest.substr(0, rest.size() - tail.size());
    // EllipsisCut counts the ellipsis itself, so only what follows it is taken off: a width of 100
    // and a tail of 30 leave 70.
    const float room = maxWidth - measure(join.substr(std::string("\u2026").size()) + tail);
    const size_t keep = EllipsisCut(head, std::max(room, 1.0f), measure);
    std::string kept = head.substr(0, keep);
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    out.push_back(kept + join + tail);
    return out;
}

std::vector<std::string> WrapLines(const std::string& text, float maxWidth,
                                   const std::function<float(const std::string&)>& measure) {
    std::vector<std::string> out;
    for (auto [b, e] : WrapRanges(text, maxWidth, measure)) out.push_back(text.substr(b, e - b));
    return out;
}

}  // namespace platform
