// The progress report as a browser shows and prints it: the numbers in the page are the
// measures of the games, and neither a phone-wide view nor the printed A4 pages are blank or
// cut off at the side.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../profiles/process.hpp"
#include "graphs/record_stats.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;
using profiles_testing::RunProcess;

// Six weeks of games on three stages, made the same way every run.
std::vector<profiles::PlayerRecords> SixWeeks() {
    std::vector<profiles::PlayerRecords> games;
    uint32_t seed = 12345;
    // The multiplication wraps modulo 2^32, which is well defined for unsigned values. The shift
    // drops the low bits, whose cycles are short in this kind of generator, and leaves 0 to 65535.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int week = 0; week < 6; ++week) {
        for (int g = 0; g < 3; ++g) {
            // Weeks 0 and 1 give stage 1, weeks 2 and 3 stage 2, weeks 4 and 5 stage 3.
            const int stage = 1 + week / 2;
            std::vector<std::string> faces;
            std::vector<bool> right;
            std::vector<float> seconds;
            std::string face = "face_" + std::to_string(stage) + "_0" + std::to_string(next() % 9 + 1);
            for (int r = 0; r < 10; ++r) {
                // On an even draw the previous face stays, so games contain the repeats that the
                // spotted-repeat measure needs. The number is 1 to 9, so the fixed "_0" gives two
                // digits.
                if (next() % 2) face = "face_" + std::to_string(stage) + "_0" + std::to_string(next() % 9 + 1);
                faces.push_back(face);
                // The chance of a right answer climbs from 60 in 100 in week 0 to 90 in 100 in
                // week 5.
                right.push_back(next() % 100 < 60u + 6u * unsigned(week));
                seconds.push_back(0.8f + float(next() % 200) / 100.0f);
            }
            int correct = 0;
            for (bool b : right) correct += b;
            // Sunday 1 November 2026 plus whole weeks, games on Sunday, Tuesday and Thursday.
            const int day = 1 + 7 * week + 2 * g;
            // Days count on from 1 November, and November has 30. Week 4, g = 1 gives day 31,
            // written as 01/12; the last game is day 40, 10 December.
            const int month = day > 30 ? 12 : 11;
            char date[32];
            std::snprintf(date, sizeof date, "%02d/%02d/2026 1%d:15:00", month, month == 12 ? day - 30 : day, g);
            games.emplace_back(std::string(date), faces.back(), correct, 10 - correct, seconds, right, faces);
        }
    }
    // No calendar has this date, so the report must leave the game out. It has to stay last,
    // because the expected measures are summed over everything but the last record.
    games.emplace_back(std::string("31/31/2026 99:00:00"), std::string("x"), 1, 0, std::vector<float>{1.0f},
                       std::vector<bool>{true}, std::vector<std::string>{"x"});
    return games;
}

// The parameter is the report language. Before a test body runs, SetUp has written a save file and
// had the command-line tool turn it into report_.
class ReportInABrowser : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Process id and language keep parallel runs apart. Tests of one language in one process
        // share the name, hence the clearing first.
        dir_ = fs::temp_directory_path() / ("facematch-report-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A fatal failure in SetUp keeps the test body from running, so a missing browser is
        // reported once and not as a string of odd mismatches.
        ASSERT_TRUE(fs::exists(kBrowser)) << kBrowser << " is missing: scripts/setup installs it";
        // The name carries the characters HTML treats as markup, to show that the report escapes
        // them.
        profiles::SavedProfile player{std::string("Ann <test> & \"co\""), std::string("cat"), SixWeeks()};
        games_.assign(player.list_records->begin(), player.list_records->end());
        // The entry points at the local player, which must live until Encode returns. Key 7 is the
        // one passed to --player below.
        std::vector<profiles::SaveFileCodec::Entry> entries{{7, &player}};
        ASSERT_TRUE(profiles::SaveFile::Write(dir_ / "playerInfo.dat", profiles::SaveFileCodec::Encode(entries), false).ok);
        report_ = dir_ / "report.html";
        auto r = RunProcess({FACEMATCH_SAVE, "report", (dir_ / "playerInfo.dat").string(), "--player", "7", "--out",
                             report_.string(), "--language", GetParam()});
        ASSERT_EQ(r.exit_code, 0) << r.err;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the browser on report_ with the extra switches placed before the address. Its profile
    // lives in dir_, so no state carries over and TearDown removes it. Scrollbars are hidden
    // because one drawn at the right would count as ink at the edge.
    profiles_testing::ProcessResult Browser(std::vector<std::string> args) {
        std::vector<std::string> argv{kBrowser, "--headless", "--no-sandbox", "--hide-scrollbars",
                                      "--user-data-dir=" + (dir_ / "profile").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back("file://" + report_.string());
        return RunProcess(argv);
    }

    static constexpr const char* kBrowser = "/usr/bin/chromium-headless-shell";
    fs::path dir_;
    fs::path report_;
    std::vector<profiles::PlayerRecords> games_;
};

// Takes the text from the end of the tag with this id up to the next tag, so nested elements are
// cut off. A missing id yields a readable marker that makes the comparison fail.
std::string Text(const std::string& dom, const std::string& id) {
    std::smatch m;
    if (!std::regex_search(dom, m, std::regex("id=\"" + id + "\"[^>]*>([^<]*)<"))) return "(missing " + id + ")";
    // The browser writes the no-break space back as an entity.
    return std::regex_replace(std::string(m[1]), std::regex("&nbsp;"), "\u00a0");
}

// How much of a picture differs from white, and whether its rightmost columns are all white.
struct Ink {
    // These defaults are also the answer for a picture that can't be loaded: a share of 0 fails
    // the callers' ink checks, though the edge counts as clear.
    double share = 0;
    bool rightEdgeClear = true;
};
Ink InkOf(const fs::path& png) {
    Ink ink;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return ink;
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, which the p[0] to
    // p[2] reads rely on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    long inked = 0;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond 4 * w bytes.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = row + 4 * x;
            const bool white = p[0] > 245 && p[1] > 245 && p[2] > 245;
            if (!white) {
                ++inked;
                if (x >= s->w - 4) ink.rightEdgeClear = false;
            }
        }
    }
    ink.share = double(inked) / (double(s->w) * s->h);
    SDL_FreeSurface(s);
    return ink;
}

TEST_P(ReportInABrowser, ShowsTheMeasuresOfTheGames) {
    auto r = Browser({"--dump-dom"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string& dom = r.out;

    // The measures, worked out here from the records over the 18 readable games.
    long correct = 0, total = 0;
    int spotted = 0, repeats = 0, asNew = 0, fresh = 0;
    graphs::GameMeasures pooled;
    std::vector<double> rightTimes;
    // Stops before the last record, the one with the impossible date. Writing k + 1 < size avoids
    // the unsigned wrap that size - 1 would give on an empty list.
    for (size_t k = 0; k + 1 < games_.size(); ++k) {
        const auto& g = games_[k];
        correct += g.count_correct;
        total += g.count_correct + g.count_incorrect;
        graphs::GameMeasures m = graphs::MeasureGame(g);
        // Counts are pooled over the games and divided once at the end, which differs from
        // averaging the percentages per game.
        spotted += m.spottedRepeats;
        repeats += m.Repeats();
        asNew += m.newSeenAsNew;
        fresh += m.NewFaces();
        for (size_t i = 0; i < g.correctAnswer->size(); ++i)
            if ((*g.correctAnswer)[i]) rightTimes.push_back((*g.timeSpent)[i]);
    }
    auto percent = [](double f) {
        char b[16];
        // The no-break space matches what Text puts back for the entity: 0.754 becomes "75", that
        // space, "%".
        std::snprintf(b, sizeof b, "%.0f\u00a0%%", f * 100.0);
        return std::string(b);
    };
    char dPrime[16], median[16];
    // The order is repeats spotted, repeats missed, new faces taken for repeats, new faces seen as
    // new.
    std::snprintf(dPrime, sizeof dPrime, "%.2f", graphs::DPrime(spotted, repeats - spotted, fresh - asNew, asNew));
    std::snprintf(median, sizeof median, "%.1f", *graphs::Median(rightTimes));

    EXPECT_EQ(Text(dom, "sum-games"), "18");
    EXPECT_EQ(Text(dom, "sum-right"), percent(double(correct) / double(total)));
    EXPECT_EQ(Text(dom, "sum-spotted"), percent(double(spotted) / repeats));
    EXPECT_EQ(Text(dom, "sum-new"), percent(double(asNew) / fresh));
    EXPECT_EQ(Text(dom, "sum-dprime"), dPrime);
    // Compares just the leading number, so whatever follows it may differ by language.
    EXPECT_EQ(Text(dom, "sum-time").substr(0, std::string(median).size()), median);
    EXPECT_NE(dom.find("Ann &lt;test&gt; &amp; \"co\""), std::string::npos) << "the name is shown as text";
    EXPECT_EQ(dom.find("<test>"), std::string::npos);
    EXPECT_NE(dom.find("id=\"left-out\""), std::string::npos) << "the unreadable game is counted";
    size_t rows = 0;
    // The closing quote in the pattern keeps longer class names that begin with "game" out of the
    // count.
    for (size_t at = dom.find("class=\"game\""); at != std::string::npos; at = dom.find("class=\"game\"", at + 1)) ++rows;
    EXPECT_EQ(rows, 18u);
    EXPECT_EQ(dom.find("<script"), std::string::npos);
    EXPECT_EQ(dom.find("http"), std::string::npos) << "nothing is fetched";
    if (std::string(GetParam()) == "thai") {
        // The Thai calendar runs 543 years ahead: 2026 + 543 = 2569.
        EXPECT_NE(dom.find("2569"), std::string::npos) << "Buddhist-era years";
    }
}

TEST_P(ReportInABrowser, APhoneWideViewAndThePrintedPagesAreNeitherBlankNorCutOff) {
    const fs::path shot = dir_ / "phone.png";
    auto r = Browser({"--window-size=390,1600", "--screenshot=" + shot.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    Ink phone = InkOf(shot);
    EXPECT_GT(phone.share, 0.03);
    EXPECT_TRUE(phone.rightEdgeClear) << "something runs past the right edge at phone width";

    const fs::path pdf = dir_ / "report.pdf";
    r = Browser({"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // At 40 dots per inch an A4 page is about 331 pixels wide, so the four edge columns checked by
    // InkOf cover roughly 2.5 mm of paper.
    r = RunProcess({"/usr/bin/pdftoppm", "-r", "40", "-png", pdf.string(), (dir_ / "page").string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        // rfind with position 0 is a prefix test; it passes over phone.png, the report files and
        // the browser profile in the same directory.
        if (entry.path().filename().string().rfind("page", 0) != 0) continue;
        ++pages;
        Ink page = InkOf(entry.path());
        EXPECT_GT(page.share, 0.005) << entry.path();
        EXPECT_TRUE(page.rightEdgeClear) << entry.path();
    }
    // Also catches the case where no page pictures were found and the loop checked nothing.
    EXPECT_GE(pages, 2);
}

// Prints the report, then extracts the text of page 1 to standard output. The date looked for last
// is the Sunday that opens the sixth week: 1 + 7 * 5 = day 36, 6 December.
TEST_P(ReportInABrowser, TheFirstPrintedPageHoldsTheSummaryAndTheFirstChart) {
    const fs::path pdf = dir_ / "report.pdf";
    auto r = Browser({"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = RunProcess({"/usr/bin/pdftotext", "-f", "1", "-l", "1", pdf.string(), "-"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const bool thai = std::string(GetParam()) == "thai";
    const std::string& page = r.out;
    for (const std::string& part :
         {std::string(thai ? "คำตอบที่ถูก" : "Right answers"), std::string(thai ? "รายสัปดาห์" : "Week by week"),
          std::string("100 %"), std::string("18")}) {
        EXPECT_NE(page.find(part), std::string::npos) << part << " not on page 1:\n" << page;
    }
    // The first chart whole: its last week's date below it, on the same page.
    EXPECT_NE(page.find(thai ? "6 ธ.ค. 2569" : "6 Dec 2026"), std::string::npos) << page;
}

// The values go unchanged into --language and the directory name, so they must be names the tool
// accepts and valid in a path.
INSTANTIATE_TEST_SUITE_P(Languages, ReportInABrowser, ::testing::Values("english", "thai"));

}  // namespace
