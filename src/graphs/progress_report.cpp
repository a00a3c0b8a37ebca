// The progress report page: measures from the records as they are, drawn as inline SVG.
#include "graphs/progress_report.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "culture/date_time.hpp"
#include "culture/date_format.hpp"
#include "engine/atomic_file.hpp"
#include "graphs/record_series.hpp"
#include "graphs/record_stats.hpp"
#include "graphs/thai_date.hpp"
#include "localization/languages.hpp"

namespace graphs {

namespace chr = std::chrono;

namespace {

// The page's own words in English and Thai, by the language rows' tags; the page is read
// outside the game, so it carries them itself.
struct Words {
    // The two tables below fill these fields by position, so a new field needs its text at the
    // same place in both. Matched against the tag of the language row in WordsFor, and written as
    // the page's lang attribute. Most texts go into the page without Escape, so they must be valid
    // HTML text as they stand.
    const char* lang;
    const char* title;
    const char* player;
    const char* period;
    const char* games;
    const char* madeOn;
    const char* right;
    const char* spotted;
    const char* newAsNew;
    const char* usualTime;
    const char* dPrime;
    const char* weekly;
    const char* weekOf;
    const char* byStage;
    const char* stage;
    const char* unknownStage;
    const char* recent;
    const char* date;
    const char* score;
    // Stands between the right answers and all answers in a score, as in "7 of 10".
    const char* of;
    const char* seconds;
    const char* noGames;
    // The singular texts are printed as they are. Their plural partners are used as format strings
    // with the count as the only argument, so they may hold no other braces.
    const char* leftOutOne;
    const char* leftOut;  // {} is the count
    const char* impossibleOne;
    const char* impossible;  // {} is the count
    const char* howTo;
    // Each entry becomes one paragraph at the end of the page, in this order.
    const char* howToText[6];
};

// Also the fallback for languages without a table of their own. ProgressReportHtml compares
// addresses with this object to decide on the language of the dates, so WordsFor must return the
// table itself and not a copy.
constexpr Words kEnglish{
    "en",
    "Progress report",
    "Player",
    "Period",
    "games",
    "Made on",
    "Right answers",
    "Repeated faces spotted",
    "New faces seen as new",
    "Usual answer time",
    "Sensitivity d\u2032",
    "Week by week",
    "Week of",
    "By stage",
    "Stage",
    "Unknown",
    "The last 20 games",
    "Date",
    "Score",
    "of",
    "s",
    "No games yet.",
    "1 game could not be read (its date is unreadable) and is left out.",
    "{} games could not be read (their date is unreadable) and are left out.",
    "1 game could not be read (it holds values no game can have, such as more answers than rounds) and is left out.",
    "{} games could not be read (they hold values no game can have, such as more answers than rounds) and are left "
    "out.",
    "How to read this",
    {"Each game shows a face, then one face after another. For each new face the player says whether it is "
     "the same face as the one just before it.",
     "Repeated faces spotted: of the faces that were the same as the one before, how many the player "
     "recognised. New faces seen as new: of the faces that were different, how many the player did not take "
     "for the one before. Both high is best.",
     "Usual answer time is the middle time of the right answers: half were quicker, half slower. It is "
     "steadier than an average, which one slow answer can pull up.",
     "Sensitivity d\u2032 (d-prime) puts the two together: 0 is guessing, 1 is fair, 2 or more is very good. "
     "It falls when repeats are missed or new faces are taken for repeats. Below zero, new faces were taken for "
     "repeats more often than repeats were spotted: the player may have mixed up the two answers.",
     "This report counts the repeat measures from each game's second round on: the face the first round followed "
     "(the one shown during the countdown) is not kept with the game. The result screen right after a game counts "
     "every round, so its numbers can be one round higher.",
     "Look at the trend over several weeks rather than at one game: any day can be a good or a bad one."}};

// Recognised by its address as well, to pick the unit on the time chart.
constexpr Words kThai{"th",
                      "รายงานความก้าวหน้า",
                      "ผู้เล่น",
                      "ช่วงเวลา",
                      "เกม",
                      "จัดทำเมื่อ",
                      "คำตอบที่ถูก",
                      "จำใบหน้าซ้ำได้",
                      "รู้ว่าเป็นใบหน้าใหม่",
                      "เวลาตอบโดยปกติ",
                      "ค่าความไว d\u2032",
                      "รายสัปดาห์",
                      "สัปดาห์ของ",
                      "แยกตามด่าน",
                      "ด่าน",
                      "ไม่ทราบ",
                      "20 เกมล่าสุด",
                      "วันที่",
                      "คะแนน",
                      "จาก",
                      "วินาที",
                      "ยังไม่มีเกม",
                      "มี 1 เกมที่อ่านวันที่ไม่ได้ จึงไม่ได้นำมารวม",
                      "มี {} เกมที่อ่านวันที่ไม่ได้ จึงไม่ได้นำมารวม",
                      "มี 1 เกมที่อ่านไม่ได้ เพราะมีค่าที่เกมใดก็มีไม่ได้ เช่น จำนวนคำตอบมากกว่าจำนวนรอบ จึงไม่ได้นำมารวม",
                      "มี {} เกมที่อ่านไม่ได้ เพราะมีค่าที่เกมใดก็มีไม่ได้ เช่น จำนวนคำตอบมากกว่าจำนวนรอบ จึงไม่ได้นำมารวม",
                      "วิธีอ่านรายงานนี้",
                      {"แต่ละเกมจะแสดงใบหน้า แล้วแสดงใบหน้าถัดไปทีละใบ ผู้เล่นตอบว่าใบหน้าใหม่เป็นใบหน้าเดียวกับใบก่อนหน้าหรือไม่",
                       "จำใบหน้าซ้ำได้: ในบรรดาใบหน้าที่เหมือนกับใบก่อนหน้า ผู้เล่นจำได้กี่ใบ รู้ว่าเป็นใบหน้าใหม่: "
                       "ในบรรดาใบหน้าที่ต่างจากใบก่อนหน้า ผู้เล่นไม่สับสนว่าเป็นใบเดิมกี่ใบ ยิ่งสูงทั้งสองค่ายิ่งดี",
                       "เวลาตอบโดยปกติคือเวลากึ่งกลางของคำตอบที่ถูก ครึ่งหนึ่งเร็วกว่า อีกครึ่งช้ากว่า ค่านี้นิ่งกว่าค่าเฉลี่ย "
                       "ซึ่งอาจสูงขึ้นได้จากคำตอบที่ช้าเพียงครั้งเดียว",
                       "ค่าความไว d\u2032 รวมสองค่านี้เข้าด้วยกัน 0 คือการเดา 1 คือพอใช้ 2 ขึ้นไปคือดีมาก "
                       "ค่าจะลดลงเมื่อพลาดใบหน้าซ้ำ หรือคิดว่าใบหน้าใหม่เป็นใบเดิม ค่าที่ต่ำกว่าศูนย์หมายความว่า "
                       "ผู้เล่นคิดว่าใบหน้าใหม่เป็นใบเดิมบ่อยกว่าที่จำใบหน้าซ้ำได้ ผู้เล่นอาจสลับปุ่มคำตอบทั้งสองกัน",
                       "รายงานนี้นับค่าการจำใบหน้าซ้ำตั้งแต่รอบที่สองของแต่ละเกม เพราะไม่ได้เก็บใบหน้าที่รอบแรกใช้เทียบ "
                       "(ใบหน้าที่แสดงระหว่างนับถอยหลัง) ไว้กับเกม หน้าผลลัพธ์หลังจบเกมนับทุกรอบ ตัวเลขที่นั่นจึงอาจมากกว่าหนึ่งรอบ",
                       "ควรดูแนวโน้มในหลายสัปดาห์มากกว่าเกมเดียว เพราะแต่ละวันอาจดีหรือไม่ดีต่างกัน"}};

// Measures pooled over several games: counts added up, times of right answers taken together.
struct Pooled {
    // Used for the whole report, for each week and for each stage. Adding counts gives a long game
    // more weight than a short one, which averaging the games' percentages would not.
    int games = 0;
    int64_t correct = 0, incorrect = 0;
    // Only the four repeat counts are added up here. The other measures of a single game, such as
    // its median time, cannot be summed and are left at their defaults.
    GameMeasures counts;
    std::vector<double> rightTimes;

    void Add(const profiles::PlayerRecords& r) {
        ++games;
        // A negative count adds nothing, so it cannot take away from the other games' totals.
        correct += std::max(0, r.count_correct);
        incorrect += std::max(0, r.count_incorrect);
        GameMeasures m = MeasureGame(r);
        counts.spottedRepeats += m.spottedRepeats;
        counts.missedRepeats += m.missedRepeats;
        counts.falseRepeats += m.falseRepeats;
        counts.newSeenAsNew += m.newSeenAsNew;
        // The single times are kept rather than each game's median, because the median of medians
        // is not the median of all answers: for 1, 2, 9 and 3 it would be 2.5, while the four
        // times together also give 2.5 only by chance.
        const std::vector<double> times = RightAnswerTimes(r);
        rightTimes.insert(rightTimes.end(), times.begin(), times.end());
    }
    // Empty when no answer was counted, so that the chart shows a gap there instead of 0 %.
    std::optional<double> Accuracy() const {
        return correct + incorrect > 0 ? std::optional<double>(double(correct) / double(correct + incorrect)) : std::nullopt;
    }
    double DPrimeValue() const {
        return DPrime(counts.spottedRepeats, counts.missedRepeats, counts.falseRepeats, counts.newSeenAsNew);
    }
    std::optional<double> MedianTime() const { return Median(rightTimes); }
};

// Text as HTML text. Control characters would break the page's text: shown as spaces.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The result is used both between tags and inside double-quoted attributes, which is why
        // quotes are replaced too. Each input character is looked at once, so the ampersands of
        // the entities written here are not escaped again.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character
            // would be negative there, count as below 0x20 and turn into spaces, which would
            // destroy Thai names. Tabs are kept; line breaks become spaces.
            default: out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? ' ' : c;
        }
    }
    return out;
}

// A name as the page shows it: isolated, so that right-to-left text or bidi controls in it
// cannot turn the words around it. In an element <bdi> isolates; in the title, which takes
// no elements, the first-strong isolate and its pop do.
std::string Name(std::string_view name) { return "<bdi>" + Escape(name) + "</bdi>"; }
std::string NameInTitle(std::string_view name) { return "\u2068" + Escape(name) + "\u2069"; }

// A share as a whole percent, rounded half up from the exact counts (5 of 8 prints 63 %).
std::string Percent(int64_t part, int64_t whole) {
    if (whole <= 0) return "\u2013";
    return fmt::format("{}\u00a0%", (200 * part + whole) / (2 * whole));
}
// One decimal and the unit of the page's language; a dash when there is no time to show.
std::string Seconds(std::optional<double> s, const Words& w) {
    return s ? fmt::format("{:.1f}\u00a0{}", *s, w.seconds) : "\u2013";
}
std::string TwoPlaces(double v) { return fmt::format("{:.2f}", v); }

// One line chart of a weekly measure. Each point stands at its week's date, so that weeks
// without games leave a gap; the line breaks there and where a value is missing.
struct WeekPoint {
    std::chrono::local_days week;  // the Sunday it starts on
    // Empty when the week has games but no value for this measure; such a week gets no dot.
    std::optional<double> value;
};
// Returns one complete svg element. points must be in ascending order of week, and labels must
// hold a text for each point, since the first and last are printed under the axis. lo and hi are
// the least range to show, and unitFormat is a format string for one number.
std::string TrendChart(const std::string& id, const std::string& title, const std::vector<WeekPoint>& points,
                       const std::vector<std::string>& labels, double lo, double hi, const char* unitFormat) {
    // Units of the viewBox, which the style stretches to the page's width. The margins leave a
    // plot 568 wide and 132 high, from 56 to 624 across and from 14 to 146 down.
    constexpr double kW = 640, kH = 180, kLeft = 56, kRight = 16, kTop = 14, kBottom = 34;
    for (const auto& p : points)
        if (p.value) lo = std::min(lo, *p.value), hi = std::max(hi, *p.value);
    // Keeps y from dividing by zero when all values and both limits are the same.
    if (hi - lo < 1e-9) hi = lo + 1;
    const size_t n = points.size();
    const double span = n > 1 ? double((points.back().week - points.front().week).count()) : 0.0;
    auto x = [&](size_t i) {
        // A single week has no span to divide by and stands in the middle, at 56 + 284 = 340.
        if (span <= 0) return kLeft + (kW - kLeft - kRight) / 2;
        // Places by days, not by index: for weeks 0, 7 and 28 days after the first, the second
        // stands at 56 + 568 * 7 / 28 = 198.
        return kLeft + (kW - kLeft - kRight) * double((points[i].week - points.front().week).count()) / span;
    };
    // SVG counts downwards, so the share is turned round: hi lands at 14 and lo at 146.
    auto y = [&](double v) { return kTop + (kH - kTop - kBottom) * (1.0 - (v - lo) / (hi - lo)); };
    std::string svg = fmt::format(
        "<svg id=\"{}\" class=\"chart\" viewBox=\"0 0 {} {}\" role=\"img\" aria-label=\"{}\"><title>{}</title>", id, kW, kH,
        Escape(title), Escape(title));
    // Axis lines and the two extreme values.
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" class=\"axis\"/>", kLeft, kTop, kH - kBottom);
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" class=\"axis\"/>", kLeft, kH - kBottom, kW - kRight);
    // The y of SVG text is its baseline; the extra 4 brings the middle of the digits about level
    // with the value. The label also stays 6 units clear of the axis.
    svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"tick\" text-anchor=\"end\">{}</text>", kLeft - 6, y(hi) + 4,
                       fmt::format(fmt::runtime(unitFormat), hi));
    svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"tick\" text-anchor=\"end\">{}</text>", kLeft - 6, y(lo) + 4,
                       fmt::format(fmt::runtime(unitFormat), lo));
    std::string run;
    // Ends the current stretch of line, if there is one, and starts a new one. A stretch of one
    // point draws no visible line, and the week is then seen by its dot alone.
    auto flush = [&] {
        if (!run.empty()) svg += "<polyline class=\"line\" points=\"" + run + "\"/>";
        run.clear();
    };
    for (size_t i = 0; i < n; ++i) {
        // Must come before the skip on the next line, or the line would run straight across a week
        // without a value. Two points 14 days apart, with an empty week between them, end up in
        // separate stretches.
        if (!points[i].value || (i > 0 && points[i].week - points[i - 1].week > std::chrono::days{7})) flush();
        if (!points[i].value) continue;
        run += fmt::format("{:.1f},{:.1f} ", x(i), y(*points[i].value));
        svg += fmt::format("<circle class=\"dot\" cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4\"/>", x(i), y(*points[i].value));
    }
    // The last stretch has no break after it, so it is written here.
    flush();
    if (n > 0) {
        svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"tick\" text-anchor=\"start\">{}</text>", kLeft, kH - 10,
                           Escape(labels.front()));
        // With one point the first and last label are the same, so it is printed only once.
        if (n > 1)
            svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"tick\" text-anchor=\"end\">{}</text>", kW - kRight, kH - 10,
                               Escape(labels.back()));
    }
    return svg + "</svg>";
}

// @fonts@ is filled in by Style and must stay in the text: the replacement there would throw if it
// were not found. The finished style is passed to the page as a format argument, so its braces
// need no doubling.
constexpr const char* kStyle = R"(
:root { color: #1b1b1b; background: #ffffff; }
body { font-family: @fonts@"DejaVu Sans", sans-serif; margin: 0 auto; max-width: 820px;
       padding: 16px; line-height: 1.45; font-size: 16px; }
h1 { font-size: 1.7em; margin: 0 0 0.2em; } h2 { font-size: 1.25em; margin: 1.4em 0 0.5em; }
header p { margin: 0.1em 0; color: #474747; }
.cards { display: grid; grid-template-columns: repeat(auto-fit, minmax(140px, 1fr)); gap: 10px; }
.card { border: 1px solid #767676; border-radius: 10px; padding: 8px 10px; }
.card .value { font-size: 1.5em; font-weight: bold; display: block; }
.card .name { font-size: 0.9em; color: #474747; }
table { border-collapse: collapse; width: 100%; font-size: 0.92em; }
th, td { border-bottom: 1px solid #c8c8c8; padding: 4px 6px; text-align: right; overflow-wrap: anywhere; }
th:first-child, td:first-child { text-align: left; }
th { background: #f4f1ea; overflow-wrap: normal; vertical-align: bottom; }
.chart { width: 100%; height: auto; display: block; margin: 4px 0 12px; }
.chart .axis { stroke: #474747; stroke-width: 1; }
.chart .line { fill: none; stroke: #005a8c; stroke-width: 2.5; }
.chart .dot { fill: #005a8c; }
.chart .tick { font-size: 13px; fill: #1b1b1b; }
.note { color: #474747; }
@media (max-width: 520px) { body { font-size: 14px; padding: 10px; } table { font-size: 0.82em; } th, td { padding: 3px; } }
@page { size: A4; margin: 14mm; }
figure { margin: 0; }
@media print { body { max-width: none; padding: 0; font-size: 10.5pt; }
               figure, .cards, tr { break-inside: avoid; } h2, h3 { break-after: avoid; }
               th { background: #eeeeee; -webkit-print-color-adjust: exact; print-color-adjust: exact; } }
)";

// The style with the fonts every language row asks for, so that any language's page is drawn.
std::string Style() {
    std::string fonts;
    for (const localization::Language& row : localization::Languages())
        if (!row.reportFonts.empty()) fonts += std::string(row.reportFonts) + ", ";
    std::string style = kStyle;
    // 7 is the length of the mark @fonts@.
    style.replace(style.find("@fonts@"), 7, fonts);
    return style;
}

// The page's words in the language of this code, when the page has them; else in English.
const Words& WordsFor(std::string_view code) {
    // The code is first turned into a language row and the tags are compared, so different codes
    // of one row find the same words.
    std::string_view tag = localization::LanguageFor(code).tag;
    for (const Words* w : {&kEnglish, &kThai})
        if (w->lang == tag) return *w;
    return kEnglish;
}

}  // namespace

// Builds the whole page in memory and returns it. Games are first sorted into readable and left
// out, then pooled three times over: all together for the cards, by week for the charts and their
// table, by stage for the second table. The last 20 follow singly. The header and the reading
// guide are written even when no game is left. The kept games point into the player's list, which
// must not change during the call.
std::string ProgressReportHtml(const profiles::SavedProfile& player, const ReportOptions& options) {
    const Words& w = WordsFor(options.language);
    const bool thai = &w == &kThai;
    // Dates in the page's language: a language the page has no words for is all English.
    const std::string lang = &w == &kEnglish ? std::string(localization::kEnglish.code) : options.language;

    // Games whose date cannot be read, and games that hold impossible values, are counted and
    // left out; the rest are the report's games, oldest first.
    // The dates are read here rather than by the graphs' reading, which logs what it leaves
    // out: the page is made on a worker thread, and it says itself what it left out.
    std::vector<DatedRecord> games;
    size_t unreadableDates = 0, impossible = 0;
    if (player.list_records) {
        games.reserve(player.list_records->size());
        for (const profiles::PlayerRecords& r : *player.list_records) {
            const auto when = r.date ? culture::ParseDateTime(*r.date) : std::nullopt;
            // The date is tested first, so a game with both an unreadable date and impossible
            // values is counted once, as unreadable. A missing date counts the same way.
            if (!when || !IsPossibleDate(*when))
                ++unreadableDates;
            else if (!HasPossibleValues(r))
                ++impossible;
            else
                games.push_back({&r, *when});
        }
    }
    // Stable, so games with the same time keep their stored order. The period line takes its two
    // dates from the ends, the weeks are grouped from this order, and the recent games are read
    // from the back.
    std::stable_sort(games.begin(), games.end(), [](const DatedRecord& a, const DatedRecord& b) { return a.when < b.when; });

    const std::string playerName = player.name.value_or("");
    // The lang attribute names the language of the words actually used, which is English when the
    // asked language has none. The name is isolated by characters here, since a title takes no
    // elements.
    std::string html = fmt::format(
        "<!DOCTYPE html>\n<html lang=\"{}\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>{} \u2013 {}</title>"
        "<style>{}</style></head><body>\n",
        w.lang, Escape(w.title), NameInTitle(playerName), Style());
    html += fmt::format("<header><h1>{}</h1><p>{}: <b id=\"player\">{}</b></p>", w.title, w.player, Name(playerName));
    if (!games.empty())
        html += fmt::format("<p id=\"period\">{}: {} \u2013 {} \u00b7 {} {}</p>", w.period, GetDate(games.front().when, lang),
                            GetDate(games.back().when, lang), games.size(), w.games);
    html += fmt::format("<p>{} {}</p>", w.madeOn, GetDate(options.madeAt, lang));
    // Writes nothing for 0, the singular text for 1, and otherwise the plural with the number
    // filled in. The two kinds are noted separately because the reasons differ.
    auto leftOutNote = [&](const char* id, size_t count, const char* one, const char* many) {
        if (count > 0)
            html += fmt::format("<p class=\"note\" id=\"{}\">{}</p>", id,
                                count == 1 ? std::string(one) : fmt::format(fmt::runtime(many), count));
    };
    leftOutNote("left-out", unreadableDates, w.leftOutOne, w.leftOut);
    leftOutNote("left-out-impossible", impossible, w.impossibleOne, w.impossible);
    html += "</header>\n<main>\n";

    // Without games the summary, charts and tables are all skipped, so the code in the other
    // branch may rely on at least one game and one week.
    if (games.empty()) {
        html += fmt::format("<p id=\"no-games\">{}</p>", w.noGames);
    } else {
        Pooled all;
        for (const auto& g : games) all.Add(*g.record);
        html += "<section id=\"summary\"><div class=\"cards\">";
        auto card = [&](const char* id, const std::string& value, const char* name) {
            html += fmt::format(
                "<div class=\"card\"><span class=\"value\" id=\"{}\">{}</span><span class=\"name\">{}</span></div>", id, value,
                name);
        };
        card("sum-games", std::to_string(all.games), w.games);
        card("sum-right", Percent(all.correct, all.correct + all.incorrect), w.right);
        // The share is taken of the repeated faces only, and the next one of the new faces only.
        // When no such face was counted, Percent prints a dash.
        card("sum-spotted", Percent(all.counts.spottedRepeats, all.counts.Repeats()), w.spotted);
        card("sum-new", Percent(all.counts.newSeenAsNew, all.counts.NewFaces()), w.newAsNew);
        card("sum-time", Seconds(all.MedianTime(), w), w.usualTime);
        card("sum-dprime", TwoPlaces(all.DPrimeValue()), w.dPrime);
        html += "</div></section>\n";

        // Week by week: Sunday to Saturday, from the calendar date each week starts on.
        std::vector<Pooled> weeks;
        std::vector<std::chrono::local_days> weekStarts;
        std::vector<std::string> weekLabels;
        for (const RecordGroup& g : GroupByWeek(games)) {
            Pooled p;
            for (size_t k = g.first; k < g.first + g.count; ++k) p.Add(*games[k].record);
            weeks.push_back(std::move(p));
            // The first game's date gives the Sunday of its week, so a week whose first game was
            // on a Wednesday is still placed and labelled by its Sunday.
            weekStarts.push_back(WeekSunday(games[g.first].when));
            weekLabels.push_back(GetDate(weekStarts.back(), lang));
        }
        std::vector<WeekPoint> accuracy, dprime, time;
        for (size_t i = 0; i < weeks.size(); ++i) {
            const Pooled& p = weeks[i];
            auto a = p.Accuracy();
            // Turned into percent to suit the chart's range of 0 to 100; a week without answers
            // stays empty rather than becoming 0.
            accuracy.push_back({weekStarts[i], a ? std::optional<double>(*a * 100.0) : std::nullopt});
            dprime.push_back({weekStarts[i], p.DPrimeValue()});
            time.push_back({weekStarts[i], p.MedianTime()});
        }
        // The id goes to the svg element. lo and hi are the range to show at least: they keep a
        // small change from filling the whole height, and TrendChart widens them when a value lies
        // outside.
        auto figure = [&](const char* id, const char* title, const std::vector<WeekPoint>& points, double lo, double hi,
                          const char* format) {
            html += fmt::format("<figure><h3>{}</h3>", title) + TrendChart(id, title, points, weekLabels, lo, hi, format) +
                    "</figure>";
        };
        html += fmt::format("<section id=\"trend\" aria-labelledby=\"trend-title\"><h2 id=\"trend-title\">{}</h2>", w.weekly);
        figure("chart-right", w.right, accuracy, 0, 100, "{:.0f} %");
        figure("chart-dprime", w.dPrime, dprime, 0, 2, "{:.1f}");
        // The time axis starts as 0 to 1 second and grows with the slowest week. These formats
        // carry a short unit of their own, as the tick labels have only the narrow left margin.
        figure("chart-time", w.usualTime, time, 0, 1, thai ? "{:.1f} วิ" : "{:.1f} s");
        html += fmt::format(
            "<table id=\"weeks\"><thead><tr><th>{}</th><th>{}</th><th>{}</th><th>{}</th><th>{}</th></tr></thead><tbody>",
            w.weekOf, w.games, w.right, w.dPrime, w.usualTime);
        // One row per week with games, oldest first, from the same pooled values as the charts.
        for (size_t i = 0; i < weeks.size(); ++i)
            html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>", weekLabels[i],
                                weeks[i].games, Percent(weeks[i].correct, weeks[i].correct + weeks[i].incorrect),
                                TwoPlaces(weeks[i].DPrimeValue()), Seconds(weeks[i].MedianTime(), w));
        html += "</tbody></table></section>\n";

        // The map keeps the stages in ascending order, so games of unknown stage, at 0 or below,
        // come in the first rows. A stage first met starts from an empty Pooled.
        std::map<int, Pooled> stages;
        for (const auto& g : games) stages[StageOfRecord(*g.record)].Add(*g.record);
        html += fmt::format(
            "<section id=\"stages\" aria-labelledby=\"stages-title\"><h2 id=\"stages-title\">{}</h2><table><thead><tr><th>{}</th>"
            "<th>{}</th><th>{}</th><th>{}</th><th>{}</th><th>{}</th><th>{}</th></tr></thead><tbody>",
            w.byStage, w.stage, w.games, w.right, w.spotted, w.newAsNew, w.dPrime, w.usualTime);
        for (const auto& [stage, p] : stages)
            html += fmt::format(
                "<tr data-stage=\"{}\"><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
                stage, stage > 0 ? std::to_string(stage) : std::string(w.unknownStage), p.games,
                Percent(p.correct, p.correct + p.incorrect), Percent(p.counts.spottedRepeats, p.counts.Repeats()),
                Percent(p.counts.newSeenAsNew, p.counts.NewFaces()), TwoPlaces(p.DPrimeValue()), Seconds(p.MedianTime(), w));
        html += "</tbody></table></section>\n";

        html += fmt::format(
            "<section id=\"recent\" aria-labelledby=\"recent-title\"><h2 id=\"recent-title\">{}</h2><table><thead><tr><th>{}</th>"
            "<th>{}</th><th>{}</th><th>{}</th></tr></thead><tbody>",
            w.recent, w.date, w.stage, w.score, w.usualTime);
        // With 25 games this is 5 and the loop below takes 24 down to 5; with 3 games it is 0 and
        // all are shown.
        const size_t from = games.size() > 20 ? games.size() - 20 : 0;
        // Newest first. The test compares before it counts down, so the unsigned index stops at
        // from and does not wrap below 0.
        for (size_t k = games.size(); k-- > from;) {
            const profiles::PlayerRecords& r = *games[k].record;
            const int stage = StageOfRecord(r);
            html += fmt::format("<tr class=\"game\"><td>{}</td><td>{}</td><td>{} {} {}</td><td>{}</td></tr>",
                                GetDate(games[k].when, lang), stage > 0 ? std::to_string(stage) : std::string(w.unknownStage),
                                r.count_correct, w.of, int64_t(r.count_correct) + r.count_incorrect,
                                Seconds(MeasureGame(r).medianRightSeconds, w));
        }
        html += "</tbody></table></section>\n";
    }

    html += fmt::format("<section id=\"how-to\" aria-labelledby=\"how-to-title\"><h2 id=\"how-to-title\">{}</h2>", w.howTo);
    for (const char* p : w.howToText) html += fmt::format("<p>{}</p>", p);
    html += "</section>\n</main>\n</body></html>\n";
    return html;
}

// The page is complete in memory before the file is touched, so an error while making it leaves
// the file as it was. The result and the error text are those of the file writer.
bool WriteProgressReport(const profiles::SavedProfile& player, const ReportOptions& options, const std::filesystem::path& file,
                         std::string* error) {
    return engine::WriteFileAtomically(file, ProgressReportHtml(player, options), error);
}

}  // namespace graphs
