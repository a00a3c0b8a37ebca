// The progress report page as text, and the results screen's "Save report" control.
#include "graphs/progress_report.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "culture/date_time.hpp"
#include "engine/testing/fixture.hpp"
#include "profiles/data_controller.hpp"

namespace graphs {
namespace {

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
    EXPECT_NE(html.find("id=\"sum-right\">80\u00a0%"), std::string::npos) << "16 right of 20";
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http"), std::string::npos);
    EXPECT_NE(html.find("@page { size: A4"), std::string::npos);

    const std::string thai = ProgressReportHtml(player, Options("thai"));
    EXPECT_NE(thai.find("lang=\"th\""), std::string::npos);
    EXPECT_NE(thai.find("1 ธ.ค. 2569"), std::string::npos) << "Thai months, Buddhist-era years";
}

TEST(ProgressReport, APlayerWithoutGamesGetsAPageThatSaysSo) {
    profiles::SavedProfile none{std::string("Ben"), std::string("cat"), std::nullopt};
    const std::string html = ProgressReportHtml(none, Options("english"));
    EXPECT_NE(html.find("id=\"no-games\""), std::string::npos);
    EXPECT_EQ(html.find("id=\"summary\""), std::string::npos);
}

TEST(ProgressReport, TheSaveReportControlWritesIntoTheDataFolderAndOpensIt) {
    engine::testing::Fixture f;
    profiles::DataController::ResetForTests();
    EXPECT_EQ(SaveAndOpenReportOfDefaultPlayer(), std::nullopt) << "no player yet";
    EXPECT_EQ(f.LogLines().back(), "No report: no player is chosen");

    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    profiles::DataController::SaveRecordOfCurrentUser(Game("12/01/2026 10:00:00", 1, 9));
    const std::optional<std::string> name = SaveAndOpenReportOfDefaultPlayer();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->rfind("report-1-", 0), 0u) << *name;
    std::ifstream in(f.DataFolder() / *name);
    const std::string html{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(html.find("Ann"), std::string::npos);
    EXPECT_EQ(f.App().openedFiles, std::vector<std::string>{*name});
    profiles::DataController::ResetForTests();
}

}  // namespace
}  // namespace graphs
