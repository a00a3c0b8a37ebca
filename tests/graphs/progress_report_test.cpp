// The progress report page as text.
#include "graphs/progress_report.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "culture/date_time.hpp"

namespace graphs {
namespace {

// Turns hand-made profiles into the report page with ProgressReportHtml and searches the returned
// HTML for the texts, ids and tags it must or must not hold. Game makes a record of ten answers
// with the first ones right, so right must lie between 0 and 10; Options fixes the language and
// the time the report is made. Unreadable and impossible games stand beside good ones, so the
// tests can check that they are left out of the sums and named in a notice. Count and DotsOf take
// counts and chart points from the markup.
profiles::PlayerRecords Game(const char* date, int stage, int right) {
    profiles::PlayerRecords::Names faces(10, "face_" + std::to_string(stage) + "_01");
    std::vector<bool> answers(10, false);
    for (int i = 0; i < right; ++i) answers[static_cast<size_t>(i)] = true;
    return profiles::PlayerRecords(std::string(date), std::string("face_1_01"), right, 10 - right,
                                   std::vector<float>(10, 1.5f), answers, faces);
}

ReportOptions Options(const char* language) {
    ReportOptions o;
    o.language = language;
    o.madeAt = *culture::ParseDateTime("12/23/2026 09:00:00");
    return o;
}

TEST(ProgressReport, NamesThePlayerAsTextAndSaysWhatWasLeftOut) {
    profiles::SavedProfile player{std::string("<b>Ann</b> & co"), std::string("cat"),
                                  std::vector<profiles::PlayerRecords>{Game("12/01/2026 10:00:00", 1, 9),
                                                                       Game("no date", 1, 1),
                                                                       Game("12/15/2026 10:00:00", 2, 7)}};
    const std::string html = ProgressReportHtml(player, Options("english"));
    EXPECT_NE(html.find("&lt;b&gt;Ann&lt;/b&gt; &amp; co"), std::string::npos);
    EXPECT_EQ(html.find("<b>Ann</b>"), std::string::npos);
    EXPECT_NE(html.find("1 Dec 2026 \u2013 15 Dec 2026 \u00b7 2 games"), std::string::npos);
    EXPECT_NE(html.find("1 game could not be read"), std::string::npos);
    // The game without a readable date has 1 right answer of 10. Counting it would turn 16 of 20
    // into 17 of 30, and the page would not show 80.
    EXPECT_NE(html.find("id=\"sum-right\">80\u00a0%"), std::string::npos) << "16 right of 20";
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // No web address may stand anywhere in the page, not even in a namespace attribute, so a link
    // to an outside style sheet or picture would fail here.
    EXPECT_EQ(html.find("http"), std::string::npos);
    EXPECT_NE(html.find("@page { size: A4"), std::string::npos);

    const std::string thai = ProgressReportHtml(player, Options("thai"));
    EXPECT_NE(thai.find("lang=\"th\""), std::string::npos);
    EXPECT_NE(thai.find("1 ธ.ค. 2569"), std::string::npos) << "Thai months, Buddhist-era years";
}

TEST(ProgressReport, APlayerWithoutGamesGetsAPageThatSaysSo) {
    // The list of records is absent here, not merely empty.
    profiles::SavedProfile none{std::string("Ben"), std::string("cat"), std::nullopt};
    const std::string html = ProgressReportHtml(none, Options("english"));
    EXPECT_NE(html.find("id=\"no-games\""), std::string::npos);
    EXPECT_EQ(html.find("id=\"summary\""), std::string::npos);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Moves on by one character after a match, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The x of every dot of a chart, in order.
std::vector<double> DotsOf(const std::string& html, const std::string& chartId) {
    const size_t from = html.find("id=\"" + chartId + "\"");
    // For a chart that is not in the page both positions are npos; the loop then does not start
    // and the list is empty.
    const size_t to = html.find("</svg>", from);
    std::vector<double> xs;
    // The bound keeps the dots of later charts out. Four characters are skipped to reach the
    // number, and stod stops at the closing quote.
    for (size_t at = html.find("cx=\"", from); at < to; at = html.find("cx=\"", at + 1))
        xs.push_back(std::stod(html.substr(at + 4)));
    return xs;
}

TEST(ProgressReport, IsolatesTheNameAndLeavesOutGamesWithImpossibleValues) {
    profiles::PlayerRecords huge = Game("12/02/2026 10:00:00", 1, 9);
    // The largest 32-bit int: adding the 1 wrong answer to it would overflow.
    huge.count_correct = 2147483647;
    profiles::PlayerRecords negative = Game("12/02/2026 11:00:00", 1, 9);
    negative.count_incorrect = -1;
    // Claims 5000 answers but has no lists; it is counted with the games that hold impossible
    // values.
    profiles::PlayerRecords noLists("12/02/2026 12:00:00", std::nullopt, 5000, 0, std::nullopt, std::nullopt, std::nullopt);
    // U+202E turns the text after it right to left, so a name that is not isolated could reverse
    // the words that follow it on the page. Of the six games one is good, three hold impossible
    // values and two have unreadable dates.
    profiles::SavedProfile player{std::string("Ann\u202e evil"), std::string("cat"),
                                  std::vector<profiles::PlayerRecords>{Game("12/01/2026 10:00:00", 1, 9), huge, negative,
                                                                       noLists, Game("01/01/0000 10:00:00", 1, 1),
                                                                       Game("no date", 1, 1)}};
    for (const char* language : {"english", "thai"}) {
        SCOPED_TRACE(language);
        const std::string html = ProgressReportHtml(player, Options(language));
        EXPECT_NE(html.find("<bdi>Ann\u202e evil</bdi>"), std::string::npos);
        // The one name outside bdi is in the title, where tags would be plain text, so the isolate
        // characters U+2068 and U+2069 enclose it there.
        EXPECT_EQ(Count(html, "Ann"), Count(html, "<bdi>Ann") + 1) << "every name in the page isolated";
        EXPECT_NE(html.find("\u2068Ann\u202e evil\u2069</title>"), std::string::npos) << "and in the title";
        EXPECT_NE(html.find("id=\"sum-games\">1<"), std::string::npos) << "one readable game";
        EXPECT_EQ(html.find("2147483647"), std::string::npos);
    }
    const std::string html = ProgressReportHtml(player, Options("english"));
    EXPECT_NE(html.find("2 games could not be read (their date is unreadable)"), std::string::npos) << "year 0 too";
    EXPECT_NE(html.find("3 games could not be read (they hold values no game can have"), std::string::npos);
    EXPECT_NE(ProgressReportHtml(player, Options("thai")).find("มี 3 เกมที่อ่านไม่ได้ เพราะมีค่าที่เกมใดก็มีไม่ได้"), std::string::npos);
}

TEST(ProgressReport, PercentagesRoundHalfUp) {
    // Eighths are exact in binary, so the odd counts are true ties: 5 of 8 is 62.5 and shows 63, 1
    // of 8 is 12.5 and shows 13. Rounding halves to even would give 62 and 12.
    struct Case {
        int right;  // of 8 answers in one game
        const char* shown;
    };
    for (const Case& c :
         {Case{5, "63\u00a0%"}, Case{3, "38\u00a0%"}, Case{1, "13\u00a0%"}, Case{8, "100\u00a0%"}, Case{0, "0\u00a0%"}}) {
        SCOPED_TRACE(c.right);
        profiles::PlayerRecords game = Game("12/01/2026 10:00:00", 1, c.right);
        // Game makes ten answers, so counts and lists are cut to 8 together. The right answers
        // come first and number at most 8, so the cut drops only wrong ones.
        game.count_incorrect = 8 - c.right;
        game.count_correct = c.right;
        game.correctAnswer->resize(8);
        game.timeSpent->resize(8);
        game.imgUsed->resize(8);
        const std::string html = ProgressReportHtml({std::string("Ann"), std::string("cat"), std::vector{game}},
                                                    Options("english"));
        EXPECT_NE(html.find(std::string("id=\"sum-right\">") + c.shown + "<"), std::string::npos);
        EXPECT_NE(html.find(std::string("<td>") + c.shown + "</td>"), std::string::npos) << "the weekly table too";
    }
}

TEST(ProgressReport, TheWeeklyChartsPlacePointsByDateSoThatAGapShows) {
    // Three weeks with games: two side by side, then three weeks without any.
    profiles::SavedProfile player{std::string("Ann"), std::string("cat"),
                                  std::vector<profiles::PlayerRecords>{Game("12/01/2026 10:00:00", 1, 9),
                                                                       Game("12/08/2026 10:00:00", 1, 5),
                                                                       Game("12/29/2026 10:00:00", 1, 7)}};
    const std::string html = ProgressReportHtml(player, Options("english"));
    for (const char* chart : {"chart-right", "chart-dprime", "chart-time"}) {
        SCOPED_TRACE(chart);
        const std::vector<double> xs = DotsOf(html, chart);
        // Three weeks with games give three dots; the last game is dated after madeAt and is drawn
        // all the same.
        ASSERT_EQ(xs.size(), 3u);
        // Weeks 0, 1 and 4 of four: the middle point a quarter of the way, not half.
        EXPECT_NEAR((xs[1] - xs[0]) / (xs[2] - xs[0]), 0.25, 0.01);
        const size_t from = html.find(std::string("id=\"") + chart + "\"");
        const std::string svg = html.substr(from, html.find("</svg>", from) - from);
        // Weeks 0 and 1 make one line; week 4 stands alone and still gets a polyline of its own.
        EXPECT_EQ(Count(svg, "<polyline"), 2u) << "the line breaks over the weeks without games";
    }
}

TEST(ProgressReport, ThePageIsOneMainLandmarkBesideTheHeaderAndExplainsWhatAReaderMeets) {
    profiles::SavedProfile player{std::string("Ann"), std::string("cat"),
                                  std::vector<profiles::PlayerRecords>{Game("12/01/2026 10:00:00", 1, 9),
                                                                       Game("no date", 1, 1)}};
    profiles::SavedProfile none{std::string("Ben"), std::string("cat"), std::nullopt};
    for (const auto* p : {&player, &none})
        for (const char* language : {"english", "thai"}) {
            SCOPED_TRACE(language);
            const std::string html = ProgressReportHtml(*p, Options(language));
            EXPECT_EQ(Count(html, "<main"), 1u);
            // The body holds the banner and the main landmark and nothing else.
            const size_t body = html.find("<body>") + 6, header = html.find("</header>") + 9, main = html.find("<main>"),
                         mainEnd = html.find("</main>") + 7, bodyEnd = html.find("</body>");
            // npos means that nothing but spaces and newlines stands between the two tags.
            EXPECT_EQ(html.substr(body, html.find("<header>") - body).find_first_not_of("\n "), std::string::npos);
            EXPECT_EQ(html.substr(header, main - header).find_first_not_of("\n "), std::string::npos);
            EXPECT_EQ(html.substr(mainEnd, bodyEnd - mainEnd).find_first_not_of("\n "), std::string::npos);
            // A missing id gives npos, the largest size_t, so this also fails when the how-to part
            // is not there.
            EXPECT_LT(html.find("id=\"how-to\""), mainEnd);
        }
    const std::string english = ProgressReportHtml(player, Options("english"));
    EXPECT_NE(english.find("Below zero, new faces were taken for repeats more often than repeats were spotted"),
              std::string::npos);
    EXPECT_EQ(Count(english, "second round"), 1u) << "said once";
    const std::string thai = ProgressReportHtml(player, Options("thai"));
    EXPECT_NE(thai.find("ค่าที่ต่ำกว่าศูนย์"), std::string::npos);
    EXPECT_EQ(Count(thai, "รอบที่สอง"), 1u);
    // A printed page keeps a chart whole but lets long sections run on to the next page.
    EXPECT_EQ(english.find("section { break-inside: avoid"), std::string::npos);
    EXPECT_NE(english.find("figure, .cards, tr { break-inside: avoid; }"), std::string::npos);
}

}  // namespace
}  // namespace graphs
