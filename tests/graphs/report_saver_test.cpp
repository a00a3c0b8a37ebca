// The results screen's "Save report" control: the report made off the main thread, and the
// popup that names the file and its folder or gives the reason it could not be written.
#include "graphs/report_saver.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/testing/fixture.hpp"
#include "localization/localization_manager.hpp"
#include "localization/localized_text.hpp"
#include "profiles/data_controller.hpp"

namespace graphs {
namespace {

namespace fs = std::filesystem;
using Problem = profiles::DataController::SaveProblem;

// The tests drive the results screen's report control on a headless fixture, from the button press
// to the popup. SaverScreen builds the elements and wires them to a ReportSaver; a press starts
// the report, WaitForReport waits for the worker, and the next frame brings the popup with either
// the saved file or a reason. The player and the games live in DataController's static state, so
// SaverScreen resets it at both ends of its life. Game supplies records of ten rounds with the
// first `right` of them answered correctly, so `right` must lie between 0 and 10.
profiles::PlayerRecords Game(const char* date, int right) {
    std::vector<bool> answers(10, false);
    for (int i = 0; i < right; ++i) answers[static_cast<size_t>(i)] = true;
    return profiles::PlayerRecords(std::string(date), std::string("face_1_01"), right, 10 - right,
                                   std::vector<float>(10, 1.5f), answers, std::vector<std::string>(10, "face_1_01"));
}

// SaverScreen loads the English texts and the tests compare captions with them, so the fixture
// gets the assets folder under the source directory as its asset root.
engine::testing::FixtureOptions WithAssets() {
    engine::testing::FixtureOptions o;
    o.assetRoot = fs::path(FACEMATCH_SOURCE_DIR) / "assets";
    return o;
}

// The control, its caption and the popup's parts, as the results screen wires them.
struct SaverScreen {
    explicit SaverScreen(engine::testing::Fixture& f) {
        // A player left over from an earlier test in the same process would break the first test,
        // which expects that nobody is chosen yet.
        profiles::DataController::ResetForTests();
        auto* texts = f.Root().AddChild("localization")->AddComponent<localization::LocalizationManager>();
        // The manager's pending attach steps run here, before it is asked to load a language.
        engine::FlushAttachSteps();
        texts->LoadLocalizedText("english");
        engine::Element* screen = f.AddScreen("canvas_graph");
        saver = screen->AddComponent<ReportSaver>();
        engine::Element* button = screen->AddChild("btn_saveReport");
        saver->btn_saveReport = button->AddComponent<engine::Button>();
        // The init capture copies the pointer, so the listener holds no reference to this
        // SaverScreen and does not depend on its address.
        saver->btn_saveReport->AddListener([saver = saver] { saver->ClickToSaveReport(); });
        engine::Element* caption = button->AddChild("label");
        saver->label_saveReport = caption->AddComponent<engine::Text>();
        caption->AddComponent<localization::LocalizedText>()->key = "graph_btn_saveReport";
        saver->popup_report = screen->AddChild("popup_report", false);
        saver->group_saved = saver->popup_report->AddChild("group_saved");
        saver->label_file = saver->group_saved->AddChild("label_file")->AddComponent<engine::Text>();
        saver->label_folder = saver->group_saved->AddChild("label_folder")->AddComponent<engine::Text>();
        saver->lb_hiddenFolder = saver->group_saved->AddChild("lb_hiddenFolder");
        saver->btn_open = saver->popup_report->AddChild("btn_openReport");
        // Only the popup and this group start hidden. ShowOutcome has to switch between the two
        // groups, which the tests check in both directions.
        saver->group_failed = saver->popup_report->AddChild("group_failed", false);
        saver->lb_noPlayer = saver->group_failed->AddChild("lb_noPlayer");
        saver->lb_readOnly = saver->group_failed->AddChild("lb_readOnly");
        saver->lb_diskFull = saver->group_failed->AddChild("lb_diskFull");
        saver->lb_otherFailure = saver->group_failed->AddChild("lb_otherFailure");
        f.Frame();
    }
    // Each test declares its SaverScreen after the Fixture, so this reset runs while the fixture
    // still exists.
    ~SaverScreen() { profiles::DataController::ResetForTests(); }
    // Presses "Save report" and runs frames until the popup shows (the worker is waited for).
    void SaveAndWait(engine::testing::Fixture& f) {
        // The press goes through the button's listener. The frame has to come after the wait: the
        // popup is shown by a frame that finds the worker's result, not by the worker itself.
        saver->btn_saveReport->Click();
        saver->WaitForReport();
        f.Frame();
    }
    // The reason lines shown.
    std::vector<std::string> Reasons() const {
        // Collecting the names of the visible lines lets a test compare with a list of one, which
        // proves at the same time that the other three are hidden.
        std::vector<std::string> shown;
        for (engine::Element* e : {saver->lb_noPlayer, saver->lb_readOnly, saver->lb_diskFull, saver->lb_otherFailure})
            if (e->IsShown()) shown.push_back(e->Name());
        return shown;
    }
    // Not owned here: the pointer comes from AddComponent on the screen and is not deleted by the
    // destructor.
    ReportSaver* saver = nullptr;
};

TEST(ReportSaver, TheSaveReportControlWritesIntoTheDataFolderAndOpensIt) {
    engine::testing::Fixture f(WithAssets());
    SaverScreen s(f);
    s.SaveAndWait(f);
    // The reset left no player, so the first press must end in the failure group with its own
    // reason and a log line.
    EXPECT_EQ(f.LogLines().back(), "No report: no player is chosen");
    ASSERT_TRUE(s.saver->popup_report->IsShown());
    EXPECT_TRUE(s.saver->group_failed->IsShown());
    EXPECT_EQ(s.Reasons(), std::vector<std::string>{"lb_noPlayer"});
    s.saver->ClickToClosePopup();

    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    profiles::DataController::SaveRecordOfCurrentUser(Game("12/01/2026 10:00:00", 9));
    s.SaveAndWait(f);
    ASSERT_TRUE(s.saver->LastOutcome() && s.saver->LastOutcome()->saved);
    const std::string name = s.saver->LastOutcome()->fileName;
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // name is left open.
    EXPECT_EQ(name.rfind("report-1-", 0), 0u) << name;
    std::ifstream in(f.DataFolder() / name);
    const std::string html{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(html.find("Ann"), std::string::npos);
    // The popup names the file and the folder; the file opens only when asked.
    ASSERT_TRUE(s.saver->popup_report->IsShown());
    EXPECT_TRUE(s.saver->group_saved->IsShown());
    EXPECT_FALSE(s.saver->group_failed->IsShown());
    // The labels may put words around the name, so the test looks for the name inside the text
    // instead of comparing the whole.
    EXPECT_NE(s.saver->label_file->text.find(name), std::string::npos) << s.saver->label_file->text;
    EXPECT_NE(s.saver->label_folder->text.find(f.DataFolder().filename().string()), std::string::npos)
        << s.saver->label_folder->text;
    // The fixture's app records the files it is asked to open, which shows that saving alone opens
    // nothing.
    EXPECT_TRUE(f.App().openedFiles.empty());
    ASSERT_TRUE(s.saver->btn_open->IsShown());
    s.saver->ClickToOpenReport();
    EXPECT_EQ(f.App().openedFiles, std::vector<std::string>{name});
    s.saver->ClickToClosePopup();
    EXPECT_FALSE(s.saver->popup_report->IsShown());
}

TEST(ReportSaver, TheReportIsMadeOffTheMainThreadWhileTheButtonSaysSo) {
    engine::testing::Fixture f(WithAssets());
    SaverScreen s(f);
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    // i % 11 gives the scores 0 to 10 and then 0 to 8, so games with nothing right and with
    // everything right are both in the report.
    for (int i = 0; i < 20; ++i) profiles::DataController::SaveRecordOfCurrentUser(Game("12/01/2026 10:00:00", i % 11));
    profiles::DataController::SaveRecordOfCurrentUser(Game("a date no one reads", 5));
    // Lines logged while the games were saved must not count in the log check at the end.
    f.ClearLog();
    s.saver->btn_saveReport->Click();
    // Until a frame collects the worker's result, the button says what is going on and takes
    // no press; a second press starts no second report.
    EXPECT_TRUE(s.saver->Making());
    EXPECT_FALSE(s.saver->btn_saveReport->interactable);
    EXPECT_EQ(s.saver->label_saveReport->text, "Making the report\u2026");
    EXPECT_FALSE(s.saver->popup_report->IsShown());
    // Calling the method directly goes round the disabled button, so this tests the saver's own
    // guard against a second report.
    s.saver->ClickToSaveReport();
    s.saver->WaitForReport();
    EXPECT_FALSE(s.saver->popup_report->IsShown()) << "the popup comes with a frame, on the main thread";
    f.Frame();
    EXPECT_TRUE(s.saver->popup_report->IsShown());
    EXPECT_FALSE(s.saver->Making());
    EXPECT_TRUE(s.saver->btn_saveReport->interactable);
    EXPECT_EQ(s.saver->label_saveReport->text, "Save report");
    size_t reports = 0;
    // The comparison adds 1 for each .html file and 0 for any other, such as the saved player
    // data.
    for (const auto& e : fs::directory_iterator(f.DataFolder())) reports += e.path().extension() == ".html";
    EXPECT_EQ(reports, 1u);
    // The worker touched nothing the main thread shares, the log included: the page says
    // itself which game it left out.
    for (const std::string& line : f.LogLines()) EXPECT_EQ(line.find("left out"), std::string::npos) << line;
}

TEST(ReportSaver, AReportThatCannotBeWrittenSaysWhyAndOpenHidesWhereNothingCanOpenIt) {
    engine::testing::Fixture f(WithAssets());
    SaverScreen s(f);
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    // Where the system cannot open a file, the popup offers no "Open".
    f.App().canOpenFiles = false;
    s.SaveAndWait(f);
    ASSERT_TRUE(s.saver->group_saved->IsShown());
    EXPECT_FALSE(s.saver->btn_open->IsShown());
    s.saver->ClickToClosePopup();

    // A file where the data folder belongs: nothing can be written there.
    profiles::DataController::FinishWrites();
    // FinishWrites comes first because a write still pending could otherwise meet the folder while
    // it is being removed or replaced.
    fs::remove_all(f.DataFolder());
    // The temporary stream creates a plain file at the folder's path and closes it at the end of
    // the statement, so the report's path then runs through something that is not a directory.
    std::ofstream(f.DataFolder()) << "x";
    s.SaveAndWait(f);
    ASSERT_TRUE(s.saver->popup_report->IsShown());
    EXPECT_TRUE(s.saver->group_failed->IsShown());
    EXPECT_FALSE(s.saver->group_saved->IsShown());
    EXPECT_EQ(s.Reasons(), std::vector<std::string>{"lb_otherFailure"});
    EXPECT_EQ(f.LogLines().back().rfind("The report could not be written: ", 0), 0u) << f.LogLines().back();
    // The blocking file gives way to a real folder again before the fixture is used further.
    fs::remove(f.DataFolder());
    fs::create_directories(f.DataFolder());

    // Each reason shows its one line, the reasons of the notice of an unsaved game.
    struct Case {
        int error;
        const char* line;
    };
    // These cases need no failing disk: ProblemOf turns the errno value into a problem and
    // ShowOutcome displays it. All run on one screen, so each case also shows that the line of the
    // case before was hidden again.
    for (const Case& c :
         {Case{EROFS, "lb_readOnly"}, Case{EACCES, "lb_readOnly"}, Case{EPERM, "lb_readOnly"}, Case{ENOSPC, "lb_diskFull"},
          Case{EDQUOT, "lb_diskFull"}, Case{EIO, "lb_otherFailure"}, Case{ENOTDIR, "lb_otherFailure"}}) {
        SCOPED_TRACE(c.line);
        ReportOutcome failed;
        failed.problem = ReportSaver::ProblemOf(c.error);
        s.saver->ShowOutcome(failed);
        EXPECT_EQ(s.Reasons(), std::vector<std::string>{c.line});
    }
}

TEST(ReportSaver, TheFolderIsNamedInWordsACaregiverCanFollow) {
    struct Case {
        const char* folder;
        const char* home;
        const char* words;
        bool hidden;
    };
    // Home must match whole path parts: "/home/annie/fm" begins with the text "/home/ann" but lies
    // outside it and stays a plain path. A slash at the end changes nothing, and an empty home
    // shortens nothing. A dot folder counts as hidden only below home, so "/srv/.games/fm" does
    // not.
    for (const Case& c :
         {Case{"/home/ann/.local/share/facematch", "/home/ann", "Home \u203a .local \u203a share \u203a facematch", true},
          Case{"/home/ann/Documents/fm/", "/home/ann/", "Home \u203a Documents \u203a fm", false},
          Case{"/home/ann", "/home/ann", "Home", false}, Case{"/home/annie/fm", "/home/ann", "/home/annie/fm", false},
          Case{"/srv/.games/fm", "/home/ann", "/srv/.games/fm", false}, Case{"/srv/fm", "", "/srv/fm", false}}) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(ReportSaver::FolderInWords(c.folder, c.home, "Home"), c.words);
        EXPECT_EQ(ReportSaver::HasHiddenFolder(c.folder, c.home), c.hidden);
    }
}

}  // namespace
}  // namespace graphs
