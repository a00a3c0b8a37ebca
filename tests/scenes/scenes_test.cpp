// The real scenes, headless: a first run through the screens by presses, and the layout of
// every screen at phone and tablet sizes in both orientations.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/button.hpp"
#include "engine/dropdown.hpp"
#include "engine/image.hpp"
#include "engine/headless_ble_central.hpp"
#include "game/game_logit.hpp"
#include "engine/input_field.hpp"
#include "engine/text.hpp"
#include "engine/testing/fixture.hpp"
#include "localization/localization_manager.hpp"
#include "localization/localized_dropdownlist.hpp"
#include "localization/localized_text.hpp"
#include "game/game_logit.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/scroll_rect_paging.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"
#include "scenes/scenes.hpp"
#include "scenes/joypad_status_screen.hpp"
#include "scenes/screens.hpp"
#include "shell/game_controller.hpp"
#include "scene_game.hpp"

namespace {

TEST(Scenes, FirstRunFromLanguageToTheFirstGame) {
    Game g(Options(1920, 1080, 96));
    ASSERT_TRUE(g.Shown("canvas_chooseLanguage"));
    ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage("thai"));
    EXPECT_EQ(localization::LocalizationManager::instance->currentLanguage, "thai");

    ASSERT_TRUE(g.Shown("canvas_createAccount"));
    g.Press("canvas_createAccount/group_form/frame_selectAvatar/btn_selectAvatar");
    ASSERT_TRUE(g.Shown("canvas_createAccount/group_selectAvatar"));
    g.Press("canvas_createAccount/group_selectAvatar/card/grid/btn_SelectAvatar_owl");
    EXPECT_FALSE(g.Shown("canvas_createAccount/group_selectAvatar"));
    g.Press("canvas_createAccount/group_form/txt_username");
    g.f.TypeText("สมศรี");
    g.Press("canvas_createAccount/group_form/group_btnFirstCreate/btn_SaveAccount");

    ASSERT_TRUE(g.Shown("canvas_selectDevice")) << "the first profile is offered a joypad";
    profiles::PlayerData* p = profiles::DataController::GetDefaultPlayerData();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name.value_or(""), "สมศรี");
    EXPECT_EQ(p->avatarName.value_or(""), "owl");

    g.Press(scenes::select_device::kSkipPath);
    ASSERT_TRUE(g.Shown("canvas_mainMenu"));
    EXPECT_FALSE(g.Shown("canvas_selectDevice"));
    EXPECT_EQ(g.Find("canvas_mainMenu/group_player/lb_username")->GetComponent<engine::Text>()->text, "สมศรี");

    g.Press("canvas_mainMenu/group_stages/btn_SelectStage_2");
    EXPECT_TRUE(g.Shown("canvas_gamePlay/group_game"));
    EXPECT_TRUE(g.Shown(scenes::tutorial::kPage1Path)) << "a first run's first game opens the tutorial";
    EXPECT_EQ(engine::TimeScale(), 0.0f);
    g.Press(scenes::tutorial::kResume1Path);
    EXPECT_EQ(engine::TimeScale(), 1.0f);
    g.f.Advance(7.0f, 0.05f);
    EXPECT_TRUE(g.Shown(scenes::tutorial::kPage2Path)) << "and pauses again at the first face to judge";
    g.Press(scenes::tutorial::kResume2Path);
    EXPECT_FALSE(g.Shown(scenes::tutorial::kScreen));

    // Back to the menu (the game in progress asks first) and into the results screen and back again.
    g.Press(scenes::game_play::kBackPath);
    g.Press("canvas_gamePlay/popup_leaveGame/card/btn_LeaveGame");
    ASSERT_TRUE(g.Shown("canvas_mainMenu"));
    g.Press(scenes::main_menu::kOpenResultsPath);
    ASSERT_TRUE(g.Shown("canvas_graph"));
    g.Press(scenes::graph::kBackPath);
    EXPECT_TRUE(g.Shown("canvas_mainMenu"));
}

// A caregiver renames the player and gives her another picture: the menu shows both at once,
// the store keeps them, and going back from the edit screen without saving changes nothing.
TEST(Scenes, AnEditedProfileIsShownOnTheMenu) {
    Game g(Options(1080, 1920));
    ASSERT_NO_FATAL_FAILURE(g.FirstPlayerToTheMenu());
    auto menuName = [&] {
        return g.Find("canvas_mainMenu/group_player/lb_username")->GetComponent<engine::Text>()->text.Get();
    };
    ASSERT_EQ(menuName(), "Ada");

    // Typed, then left by the back control: nothing changes.
    g.Press(scenes::main_menu::kOpenEditProfilePath);
    g.Press("canvas_editProfile/group_form/txt_username");
    g.f.TypeText("xx");
    g.Press(scenes::create_account::kEditBackPath);
    ASSERT_TRUE(g.Shown("canvas_mainMenu"));
    EXPECT_EQ(menuName(), "Ada");
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->name.value_or(""), "Ada");

    // Opened again, the form shows what is stored, not what was typed and left.
    g.Press(scenes::main_menu::kOpenEditProfilePath);
    auto* field = g.Find("canvas_editProfile/group_form/txt_username")->GetComponent<engine::InputField>();
    EXPECT_EQ(field->text, "Ada");
    g.Press("canvas_editProfile/group_form/txt_username");
    g.f.TypeText(" Lovelace");
    g.Press("canvas_editProfile/group_form/frame_selectAvatar/btn_selectAvatar");
    g.Press("canvas_editProfile/group_selectAvatar/card/grid/btn_SelectAvatar_fox");
    g.Press("canvas_editProfile/group_form/group_btnCreate/btn_EditAccount");
    ASSERT_TRUE(g.Shown("canvas_mainMenu"));
    EXPECT_EQ(menuName(), "Ada Lovelace");
    auto* avatar = g.Find("canvas_mainMenu/group_player/img_avatar")->GetComponentInChildren<engine::Image>();
    ASSERT_TRUE(avatar && avatar->sprite);
    EXPECT_EQ(avatar->sprite->name, "fox");
    profiles::PlayerData* p = profiles::DataController::GetDefaultPlayerData();
    EXPECT_EQ(p->name.value_or(""), "Ada Lovelace");
    EXPECT_EQ(p->avatarName.value_or(""), "fox");
}

TEST(Scenes, TheMenuComesUpShowingThePicturesDecodedForItWhileTheSceneLoaded) {
    Game g(Options(1920, 1080, 160));
    ASSERT_NO_FATAL_FAILURE(g.FirstPlayerToTheMenu());
    // A preview the loader did not decode would be decoded in the frame the menu first shows.
    const std::vector<std::string> decoded = scenes::MainMenuFirstPictures();
    std::vector<std::string> shown;
    for (int stage = 1; stage <= 6; ++stage) {
        auto* image = g.Find("canvas_mainMenu/group_stages/btn_SelectStage_" + std::to_string(stage) + "/img_preview")
                          ->GetComponent<engine::Image>();
        ASSERT_TRUE(image && image->sprite) << stage;
        shown.push_back(image->sprite->path);
    }
    EXPECT_EQ(shown, decoded);
}

TEST(Scenes, LanguageChangeFromTheMenuRelabelsIt) {
    Game g(Options(1080, 1920));
    ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage());
    auto* manager = localization::LocalizationManager::instance;
    ASSERT_NE(manager, nullptr);
    // A returning player: build one and open the menu directly.
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ada", "cat"));
    shell::GameController::gameController->MoveToNextStage(g.Find("canvas_mainMenu"));
    g.f.Frame();
    engine::Text* heading = g.Find("canvas_mainMenu/label_selectStage")->GetComponent<engine::Text>();
    EXPECT_EQ(heading->text, manager->GetLocalizedValue("menu_selectStage"));
    g.Press("canvas_mainMenu/group_tools/btn_EnableElement_popup_language");
    g.Press("canvas_mainMenu/popup_language/card/btn_ChangeLanguage_thai");
    EXPECT_EQ(manager->currentLanguage, "thai");
    EXPECT_FALSE(g.Shown("canvas_mainMenu/popup_language"));
    EXPECT_EQ(heading->text, manager->GetLocalizedValue("menu_selectStage"));
    EXPECT_NE(heading->text, "Choose a stage");
}

// The chooser with more profiles than the page row has room for, on a phone held sideways and
// upright: every page button lies in its row, clear of the controls beside it, and the row
// reaches the first and the last page; a search that matches nobody says so and can be cleared.
TEST(Scenes, TheChooserOfAFullCareHomeFitsItsPageRowAndSaysWhenNoOneMatches) {
    for (auto [w, h] : {std::pair{2400, 1080}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Game g(Options(w, h));
        ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage());
        for (int i = 1; i <= 1001; ++i)
            profiles::DataController::list_data.Add(i, std::make_unique<profiles::PlayerData>("Player " + std::to_string(i),
                                                                                              "owl"));
        profiles::DataController::SetDefaultUser(1001);
        shell::GameController::gameController->MoveToNextStage(g.Find("canvas_changeProfile"));
        g.f.RunFrames(2);
        ASSERT_TRUE(g.Shown("canvas_changeProfile"));
        engine::Element* row = g.Find("canvas_changeProfile/panel_page");
        const engine::Rect band = row->WorldRect();
        std::vector<engine::Rect> controls;
        for (const char* c : {scenes::change_profile::kNewProfilePath.c_str(),
                              "canvas_changeProfile/group_btnSelectUser/btn_ChangeDefaultUser"})
            controls.push_back(g.Find(c)->WorldRect());
        std::vector<std::string> numbers;
        for (const auto& b : row->Children()) {
            if (b->IsDestroyed()) continue;
            const engine::Rect r = b->WorldRect();
            EXPECT_TRUE(band.Intersect(r) == r) << "outside the page row";
            for (const engine::Rect& c : controls)
                EXPECT_TRUE(c.Intersect(r).w <= 0 || c.Intersect(r).h <= 0) << "over a control";
            numbers.push_back(b->FindChild("label")->GetComponent<engine::Text>()->text);
        }
        ASSERT_GE(numbers.size(), 3u);
        const int perPage = w > h ? 5 : 6;
        const std::string last = std::to_string((1000 + perPage - 1) / perPage);
        EXPECT_EQ(numbers.front(), "1");
        EXPECT_EQ(numbers.back(), last);
        g.f.Click(row->Child(row->ChildCount() - 1));
        g.f.RunFrames(40);
        EXPECT_EQ(g.Find("canvas_changeProfile/scrollView")->GetComponent<profiles::ScrollRect_paging>()->currentPage,
                  std::stoi(last));

        auto* field = g.Find("canvas_changeProfile/txt_search")->GetComponent<engine::InputField>();
        field->SetText("xyz");
        g.f.Frame();
        ASSERT_TRUE(g.Shown("canvas_changeProfile/scrollView/group_noMatch"));
        EXPECT_EQ(g.Find("canvas_changeProfile/scrollView/group_noMatch/label_noMatch")->GetComponent<engine::Text>()->text,
                  "No one called 'xyz'");
        g.Press("canvas_changeProfile/scrollView/group_noMatch/btn_clearSearch");
        g.f.Frame();
        EXPECT_EQ(field->text, "");
        EXPECT_FALSE(g.Shown("canvas_changeProfile/scrollView/group_noMatch"));
    }
}

// My results for a returning player: the timeline by day and week, the classic view and back,
// and "no results" only for a player without a readable game.
TEST(Scenes, MyResultsDrawsThePlayersGamesInBothViews) {
    Game g(Options(1920, 1080, 96));
    ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage());
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ada", "cat"));
    auto game = [](const char* date, int right) {
        return profiles::PlayerRecords(date, "face_1_01", right, 10 - right, std::vector<float>(10, 1.0f),
                                       std::vector<bool>(10, true), std::vector<std::string>(10, "face_1_01"));
    };
    for (auto r : {game("03/04/2026 10:00:00", 7), game("03/04/2026 18:00:00", 9), game("not a date", 5),
                   game("03/09/2026 09:00:00", 6)})
        profiles::DataController::SaveRecordOfCurrentUser(r);
    shell::GameController::gameController->MoveToNextStage(g.Find("canvas_mainMenu"));
    g.f.Frame();

    const std::string strip = "canvas_graph/group_graph/group_timeline/scroll_strip/contentPanel/object_content";
    auto shownChildren = [&](const std::string& path) {
        size_t n = 0;
        for (const auto& c : g.Find(path)->Children()) n += c->IsShown() ? 1 : 0;
        return n;
    };
    g.Press(scenes::main_menu::kOpenResultsPath);
    g.f.RunFrames(3);
    ASSERT_TRUE(g.Shown("canvas_graph/group_graph/group_timeline"));
    EXPECT_FALSE(g.Shown("canvas_graph/group_graph/label_noRecords"));
    EXPECT_EQ(shownChildren(strip), 2u);  // two days; the unreadable game is left out
    EXPECT_EQ(g.Find("canvas_graph/group_player/label_name")->GetComponent<engine::Text>()->text, "Ada");
    auto* dropdown = g.Find(scenes::graph::kTimeRangePath)->GetComponent<engine::Dropdown>();
    dropdown->SetValue(2);
    g.f.Frame();
    EXPECT_EQ(shownChildren(strip), 1u);  // one month

    g.Press(scenes::graph::kShowClassicPath);
    EXPECT_FALSE(g.Shown("canvas_graph/group_graph/group_timeline"));
    ASSERT_TRUE(g.Shown("canvas_graph/group_graph/group_classic"));
    const std::string bars = "canvas_graph/group_graph/group_classic/scroll_strip/contentPanel/object_content";
    g.f.Frame();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(shownChildren(bars), 2u);  // a day group of two and a lone bar
    dropdown->SetValue(1);
    g.f.Frame();
    EXPECT_EQ(shownChildren(bars), 2u);  // two weeks
    g.Press("canvas_graph/btn_showTimeline");
    EXPECT_TRUE(g.Shown("canvas_graph/group_graph/group_timeline"));
    g.Press(scenes::graph::kBackPath);
    EXPECT_TRUE(g.Shown("canvas_mainMenu"));

    // Another player with no game: the graph says so.
    ASSERT_TRUE(profiles::DataController::SaveUsername("Bo", "owl"));
    g.Press(scenes::main_menu::kOpenResultsPath);
    g.f.Frame();
    EXPECT_TRUE(g.Shown("canvas_graph/group_graph/label_noRecords"));
    EXPECT_EQ(shownChildren(strip), 0u);
}

// "Save report" on My results: the button shows a document, says what it does while the report
// is made, and a popup then names the file; "OK" closes it.
TEST(Scenes, SaveReportSaysInAPopupWhereTheReportWent) {
    Game g(Options(1080, 1920));
    ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage("thai"));
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ada", "cat"));
    profiles::DataController::SaveRecordOfCurrentUser(
        profiles::PlayerRecords("03/04/2026 10:00:00", "face_1_01", 7, 3, std::vector<float>(10, 1.0f),
                                std::vector<bool>(10, true), std::vector<std::string>(10, "face_1_01")));
    shell::GameController::gameController->MoveToNextStage(g.Find("canvas_mainMenu"));
    g.f.Frame();
    g.Press(scenes::main_menu::kOpenResultsPath);
    g.f.RunFrames(2);
    const std::string button = "canvas_graph/btn_saveReport";
    auto* icon = g.Find(button + "/icon")->GetComponent<engine::Image>();
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name, "icon_document") << "a document, not a check mark";
    g.Press(button);
    auto* caption = g.Find(button + "/label")->GetComponent<engine::Text>();
    bool sawMaking = caption->text == "กำลังจัดทำรายงาน…";
    for (int i = 0; i < 2000 && !g.Shown("canvas_graph/popup_report"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        g.f.Frame();
    }
    EXPECT_TRUE(sawMaking) << caption->text;
    ASSERT_TRUE(g.Shown("canvas_graph/popup_report"));
    EXPECT_EQ(caption->text, "บันทึกรายงาน");
    EXPECT_TRUE(g.Shown("canvas_graph/popup_report/card/group_saved/label_title"));
    const std::string file =
        g.Find("canvas_graph/popup_report/card/group_saved/label_file")->GetComponent<engine::Text>()->text;
    EXPECT_EQ(file.rfind("ไฟล์: report-1-", 0), 0u) << file;
    EXPECT_TRUE(std::filesystem::exists(g.f.DataFolder() / file.substr(file.find("report-"))));
    EXPECT_TRUE(g.Shown("canvas_graph/popup_report/card/btn_openReport"));
    g.Press("canvas_graph/popup_report/card/btn_DisableElement_popup_report");
    EXPECT_FALSE(g.Shown("canvas_graph/popup_report"));
    EXPECT_TRUE(g.f.App().openedFiles.empty()) << "nothing opens unless asked";
}

// A game the save file cannot take says so on the result screen, in the player's language,
// and is written with the next game once the save file can be written again.
TEST(Scenes, AGameThatCannotBeSavedSaysWhyOnTheResultScreenAndIsWrittenLater) {
    for (const auto& [language, background] : {std::pair{"english", false}, std::pair{"thai", true}}) {
        SCOPED_TRACE(language);
        Game g(Options(1920, 1080, 96));
        // As the game runs it: the store read and written on the worker's thread.
        profiles::DataController::SetBackgroundWork(background);
        ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage(language));
        auto* manager = localization::LocalizationManager::instance;
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(profiles::DataController::SaveUsername("Ada", "cat"));
        profiles::DataController::FinishWrites();
        auto* gc = shell::GameController::gameController;
        gc->firstTimeExist = false;  // no tutorial in the way
        gc->MoveToNextStage(g.Find("canvas_mainMenu"));
        g.f.Frame();

        // A folder where the save file belongs.
        const std::filesystem::path file = profiles::DataController::SavePath();
        std::filesystem::remove(file);
        ASSERT_TRUE(std::filesystem::create_directory(file));
        ASSERT_NO_FATAL_FAILURE(g.PlayStageOne());
        const std::string notice = "canvas_gamePlay/group_result/card_result/group_saveNotice";
        // A write on the worker's thread reports back within a few frames.
        for (int i = 0; i < 2000 && !g.Shown(notice); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            g.f.Frame();
        }
        ASSERT_TRUE(g.Shown(notice));
        EXPECT_TRUE(g.Shown(notice + "/lb_notAFile"));
        EXPECT_FALSE(g.Shown(notice + "/lb_readOnly"));
        const std::string text = g.Find(notice + "/lb_notAFile")->GetComponent<engine::Text>()->text;
        EXPECT_EQ(text, manager->GetLocalizedValue("game1_result_notSaved_notAFile"));
        EXPECT_NE(text.find("playerInfo.dat"), std::string::npos) << text;
        EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->list_records->size(), 1u);

        // The folder goes; the next game's start writes the one kept in memory.
        std::filesystem::remove(file);
        g.Press("canvas_gamePlay/group_result/card_result/btn_StartGameWithSameStage");
        profiles::DataController::FinishWrites();
        const auto bytes = profiles::SaveFile::Read(file);
        ASSERT_TRUE(bytes);
        const auto stored = profiles::SaveFileCodec::Decode(*bytes);
        ASSERT_TRUE(stored && stored->size() == 1u);
        EXPECT_EQ((*stored)[0].profile.list_records->size(), 1u);
    }
}

// The result card says "Saving…" while the game's write runs and "Saved" once the file holds
// it, in the player's language; a changed save file kept aside is told in the notice.
TEST(Scenes, TheResultCardSaysSavingUntilTheGameIsInTheFileThenSaved) {
    Game g(Options(1920, 1080, 96));
    profiles::DataController::SetBackgroundWork(true);
    ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage("thai"));
    auto* manager = localization::LocalizationManager::instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ada", "cat"));
    profiles::DataController::FinishWrites();
    auto* gc = shell::GameController::gameController;
    gc->firstTimeExist = false;
    gc->MoveToNextStage(g.Find("canvas_mainMenu"));
    g.f.Frame();
    const std::string card = "canvas_gamePlay/group_result/card_result/";
    // The write is held on the worker until the card has been seen saying so.
    std::mutex gate;
    std::unique_lock hold(gate);
    profiles::DataController::beforeEncodeForTests = [&] { std::lock_guard wait(gate); };
    ASSERT_NO_FATAL_FAILURE(g.PlayStageOne());
    for (int i = 0; i < 5; ++i) g.f.Frame();
    EXPECT_TRUE(g.Shown(card + "label_saving"));
    EXPECT_FALSE(g.Shown(card + "label_saved"));
    EXPECT_FALSE(g.Shown(card + "group_saveNotice"));
    EXPECT_EQ(g.Find(card + "label_saving")->GetComponent<engine::Text>()->text,
              manager->GetLocalizedValue("game1_result_saving"));
    // In the card, clear of everything else on it.
    const engine::Rect line = g.Find(card + "label_saving")->WorldRect();
    const engine::Rect cardRect = g.Find("canvas_gamePlay/group_result/card_result")->WorldRect();
    EXPECT_EQ(line.Intersect(cardRect).w, line.w);
    for (const char* other : {"label_resultTitle", "label_resultCorrect", "label_resultIncorrect", "label_resultInsight",
                              "btn_StartGameWithSameStage", "btn_MoveToNextStage_canvas_mainMenu"}) {
        const engine::Rect o = g.Find(card + other)->WorldRect().Intersect(line);
        EXPECT_TRUE(o.w <= 0 || o.h <= 0) << other;
    }
    hold.unlock();
    for (int i = 0; i < 2000 && !g.Shown(card + "label_saved"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        g.f.Frame();
    }
    EXPECT_TRUE(g.Shown(card + "label_saved"));
    EXPECT_FALSE(g.Shown(card + "label_saving"));
    EXPECT_EQ(g.Find(card + "label_saved")->GetComponent<engine::Text>()->text,
              manager->GetLocalizedValue("game1_result_saved"));
    profiles::DataController::beforeEncodeForTests = nullptr;

    // Another program's store put in place meanwhile is kept aside, and the card says so.
    {
        const profiles::SavedProfile other{"Zed", "dog", std::vector<profiles::PlayerRecords>{}};
        const profiles::SaveFileCodec::Entry entry{9, &other};
        ASSERT_TRUE(profiles::SaveFile::Write(profiles::DataController::SavePath(),
                                              profiles::SaveFileCodec::Encode(std::span(&entry, 1)), false)
                        .ok);
    }
    g.Press(card + "btn_MoveToNextStage_canvas_mainMenu");
    g.f.Frame();
    ASSERT_NO_FATAL_FAILURE(g.PlayStageOne());
    for (int i = 0; i < 2000 && !g.Shown(card + "group_saveNotice/lb_changedKeptAside"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        g.f.Frame();
    }
    EXPECT_TRUE(g.Shown(card + "group_saveNotice/lb_changedKeptAside"));
    EXPECT_FALSE(g.Shown(card + "label_saved")) << "the notice says it is saved, in its own words";
    profiles::DataController::FinishWrites();
    profiles::DataController::SetBackgroundWork(false);
}

// Every control on every screen lies on the screen, is big enough for a fingertip and does
// not cover another control, on phones and tablets held either way.
TEST(Scenes, ControlsFitAndDoNotOverlapAtEverySize) {
    struct Size {
        int w, h;
    } sizes[] = {{1920, 1080}, {1080, 1920}, {2400, 1080}, {1080, 2400}, {1280, 800}, {800, 1280}};
    const char* screens[] = {"canvas_createAccount", "canvas_selectDevice", "canvas_findDevice",  "canvas_mainMenu",
                             "canvas_gamePlay",      "canvas_graph",        "canvas_editProfile", "canvas_changeProfile"};
    for (const Size& size : sizes) {
        Game g(Options(size.w, size.h));
        ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage("thai"));
        engine::Vec2 canvas = g.f.GetEngine().CanvasSize();
        // Each screen alone, then with the layer of its own that holds most controls opened.
        std::vector<std::pair<std::string, std::string>> views;
        for (const char* name : screens) views.push_back({name, ""});
        views.push_back({"canvas_createAccount", "canvas_createAccount/group_selectAvatar"});
        views.push_back({"canvas_mainMenu", "canvas_mainMenu/popup_language"});
        views.push_back({"canvas_mainMenu", "canvas_mainMenu/popup_deleteUser"});
        views.push_back({"canvas_mainMenu", "canvas_mainMenu/popup_cannotChangeProfile"});
        views.push_back({"canvas_changeProfile", "canvas_changeProfile/popup_warning"});
        views.push_back({"canvas_graph", "canvas_graph/popup_report"});
        views.push_back({"canvas_gamePlay", scenes::game_play::kResultPath});
        for (const auto& [name, layer] : views) {
            for (const char* other : screens) g.Find(other)->SetActive(other == name);
            g.f.Frame();
            if (!layer.empty()) {
                if (layer.find("group_result") != std::string::npos) g.Find("canvas_gamePlay/group_game")->SetActive(false);
                g.Find(layer)->SetActive(true);
                g.f.Frame();
            }
            std::vector<engine::Element*> controls;
            std::vector<engine::Button*> buttons;
            g.Find(layer.empty() ? name : layer)->GetComponentsInChildren(buttons);
            for (auto* b : buttons)
                if (b->element()->IsShown() && b->element()->Name().rfind("group_", 0) != 0 &&
                    b->element()->Name().rfind("popup_", 0) != 0)
                    controls.push_back(b->element());
            SCOPED_TRACE((layer.empty() ? name : layer) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            for (size_t i = 0; i < controls.size(); ++i) {
                engine::Rect r = controls[i]->WorldRect();
                SCOPED_TRACE(controls[i]->Path());
                // Inside the screen, and inside the card of a popup.
                if (!layer.empty() && layer.find("group_result") == std::string::npos) {
                    engine::Rect card = g.Find(layer + "/card")->WorldRect();
                    EXPECT_TRUE(card.Intersect(r) == r) << "outside its card";
                    // A popup lies over the whole screen: a press on its control reaches it.
                    engine::Element* hit = g.f.GetEngine().HitTest(r.Center());
                    EXPECT_TRUE(hit && (hit == controls[i] || controls[i]->IsAncestorOf(hit)))
                        << "covered by " << (hit ? hit->Path() : std::string("nothing"));
                }
                EXPECT_GE(r.x, -0.5f);
                EXPECT_GE(r.y, -0.5f);
                EXPECT_LE(r.Right(), canvas.x + 0.5f);
                EXPECT_LE(r.Bottom(), canvas.y + 0.5f);
                EXPECT_GE(std::min(r.w, r.h), 120.0f) << "too small to touch";
                for (size_t k = i + 1; k < controls.size(); ++k) {
                    if (controls[i]->IsAncestorOf(controls[k]) || controls[k]->IsAncestorOf(controls[i])) continue;
                    engine::Rect o = controls[k]->WorldRect().Intersect(r);
                    EXPECT_TRUE(o.w < 1 || o.h < 1) << "overlaps " << controls[k]->Path();
                }
            }
            // A popup's card lies inside the screen, and its veil covers every control beneath it.
            if (!layer.empty() && layer.find("group_result") == std::string::npos) {
                engine::Rect card = g.Find(layer + "/card")->WorldRect();
                EXPECT_TRUE(card.x >= -0.5f && card.y >= -0.5f && card.Right() <= canvas.x + 0.5f &&
                            card.Bottom() <= canvas.y + 0.5f)
                    << layer << "'s card is cut by the screen's edge";
                std::vector<engine::Button*> beneath;
                g.Find(name)->GetComponentsInChildren(beneath);
                engine::Element* veil = g.Find(layer);
                for (auto* b : beneath) {
                    engine::Element* c = b->element();
                    if (!c->IsShown() || c == veil || veil->IsAncestorOf(c)) continue;
                    engine::Element* hit = g.f.GetEngine().HitTest(c->WorldRect().Center());
                    EXPECT_TRUE(hit && (hit == veil || veil->IsAncestorOf(hit)))
                        << c->Path() << " is above the veil of " << layer;
                }
            }
            // A text a player reads lies clear of every control but the one it labels: a
            // title beside the back control, a caption beside a button.
            std::vector<engine::Text*> texts;
            g.Find(layer.empty() ? name : layer)->GetComponentsInChildren(texts);
            for (auto* t : texts) {
                engine::Element* label = t->element();
                if (!label->IsShown() || t->PlainText().empty()) continue;
                engine::Rect r = label->WorldRect();
                for (engine::Element* c : controls) {
                    if (c->IsAncestorOf(label) || label->IsAncestorOf(c)) continue;
                    engine::Rect o = c->WorldRect().Intersect(r);
                    EXPECT_TRUE(o.w < 1 || o.h < 1)
                        << label->Path() << " (\"" << t->PlainText() << "\") lies under " << c->Path();
                }
            }
            if (!layer.empty()) g.Find(layer)->SetActive(false);  // each layer is looked at alone
        }
    }
}

}  // namespace

namespace {
std::set<std::string> TableKeys(const std::string& file) {
    std::ifstream in(std::filesystem::path(FACEMATCH_SOURCE_DIR) / "assets" / file);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::set<std::string> keys;
    if (doc.is_object() && doc.contains("items"))
        for (const auto& item : doc["items"]) keys.insert(item.value("key", ""));
    return keys;
}
}  // namespace

// The screens name their texts by key when they are built; each key must be in both tables,
// or the player reads "Text not found".
TEST(Scenes, EveryKeyTheScreensCarryIsInBothTables) {
    Game g(Options(1920, 1080));
    std::vector<localization::LocalizedText*> texts;
    std::vector<localization::LocalizedDropdownlist*> lists;
    g.Root().GetComponentsInChildren(texts);
    ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage());
    g.Root().GetComponentsInChildren(texts);
    g.Root().GetComponentsInChildren(lists);
    std::set<std::string> keys;
    for (auto* t : texts) keys.insert(t->key);
    for (auto* l : lists) keys.insert(l->list_key.begin(), l->list_key.end());
    EXPECT_GT(keys.size(), 40u);
    for (const char* table : {"localizedText_en.json", "localizedText_th.json"}) {
        std::set<std::string> present = TableKeys(table);
        for (const auto& k : keys) EXPECT_TRUE(present.count(k)) << k << " is missing from " << table;
    }
}

// The joypads through the real screens, with the headless radio's scripted joypads.
namespace {

// Creates the first profile and stops on the joypad offer.
void CreateFirstProfile(Game& g) {
    ASSERT_NO_FATAL_FAILURE(g.CreateFirstProfile());
    ASSERT_TRUE(g.Shown("canvas_selectDevice"));
}

std::string TextOf(Game& g, const std::string& path) {
    engine::Element* e = g.Find(path);
    auto* t = e ? e->GetComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text.Get() : "<none>";
}

constexpr const char* kEsp32 = "24:0A:C4:00:00:01";
const std::string kStatusPortrait(scenes::joypad_status::kPortraitPath);

}  // namespace

TEST(Scenes, Esp32JoypadFromTheFirstStartThroughAGame) {
    Game g(Options(1080, 1920));
    ASSERT_NO_FATAL_FAILURE(CreateFirstProfile(g));
    g.f.Ble().AddPeripheral(engine::HeadlessBleCentral::Esp32Joypad(kEsp32));
    auto say = [&](std::string_view text) { g.f.Ble().Notify(kEsp32, engine::HeadlessBleCentral::kUartTransmit, text); };
    g.Press(scenes::select_device::OfferPath(joypad::JoypadKind::ESP32));
    ASSERT_TRUE(g.Shown("canvas_findDevice/card/group_esp32/group_findingDevice"));
    EXPECT_FALSE(g.Shown("canvas_findDevice/card/group_nordic"));
    g.f.Advance(3.0f);
    ASSERT_TRUE(g.Shown("canvas_findDevice/card/group_esp32/group_connectedDevice"));
    EXPECT_EQ(TextOf(g, "canvas_findDevice/card/group_esp32/group_connectedDevice/group_middle/lb_firmware"),
              "Firmware version: 1.4.2");
    say("k");
    g.Press("canvas_findDevice/card/group_esp32/group_connectedDevice/btn_MoveToNextStage_canvas_mainMenu");
    ASSERT_TRUE(g.Shown("canvas_mainMenu"));
    EXPECT_EQ(TextOf(g, kStatusPortrait), "Connected");

    // The first game: the tutorial's pauses hold the watchdog too.
    g.Press("canvas_mainMenu/group_stages/btn_SelectStage_1");
    g.Press(scenes::tutorial::kResume1Path);
    for (int i = 0; i < 4; ++i) {
        say("k");
        g.f.Advance(2.0f, 0.05f);
    }
    ASSERT_TRUE(g.Shown(scenes::tutorial::kPage2Path));
    g.Press(scenes::tutorial::kResume2Path);
    auto* game = g.Find("canvas_gamePlay")->GetComponent<game::GameLogit>();
    // Two answers from the joypad, each counted on the frame it arrives.
    for (const char* answer : {"T", "F"}) {
        int before = game->count_correct + game->count_incorrect;
        say(answer);
        g.f.Frame();
        EXPECT_EQ(game->count_correct + game->count_incorrect, before + 1) << answer;
        g.f.Advance(1.0f, 0.05f);
    }
    // Then the joypad falls silent: the warning comes up over the game, which waits.
    g.f.Advance(3.5f, 0.05f);
    ASSERT_TRUE(g.Shown("Canvas_disconnectBluetoothWarning"));
    EXPECT_EQ(engine::TimeScale(), 0.0f);
    EXPECT_TRUE(g.Shown("canvas_gamePlay/group_game")) << "the game goes on behind the warning";
    EXPECT_EQ(game->count_roundNow, 2);
    g.Press("Canvas_disconnectBluetoothWarning/card/btn_ClickToClose");
    EXPECT_FALSE(g.Shown("Canvas_disconnectBluetoothWarning"));
    EXPECT_EQ(engine::TimeScale(), 1.0f);
    // The keys finish the game; the record is kept.
    for (int i = 0; i < 40 && !g.Shown(scenes::game_play::kResultPath); ++i) {
        g.f.PressKey(engine::Key::A);
        g.f.Advance(1.0f, 0.05f);
    }
    EXPECT_TRUE(g.Shown(scenes::game_play::kResultPath));
    ASSERT_NE(profiles::DataController::GetDefaultPlayerData(), nullptr);
    EXPECT_EQ(
        profiles::DataController::GetDefaultPlayerData()->list_records.value_or(std::vector<profiles::PlayerRecords>{}).size(),
        1u);
    g.Press(scenes::game_play::kBackPath);
    EXPECT_EQ(TextOf(g, kStatusPortrait), "Not connected");
}

TEST(Scenes, NordicJoypadIsPickedOnceAndThenReconnects) {
    Game g(Options(1920, 1080));
    ASSERT_NO_FATAL_FAILURE(CreateFirstProfile(g));
    constexpr const char* kNordic = "C8:1F:00:00:00:01";
    g.f.Ble().AddPeripheral(engine::HeadlessBleCentral::NordicJoypad(kNordic));
    g.Press(scenes::select_device::OfferPath(joypad::JoypadKind::Nordic));
    ASSERT_TRUE(g.Shown("canvas_findDevice/card/group_nordic/group_searchingDevice"));
    g.f.Advance(1.5f);
    const std::string list = "canvas_findDevice/card/group_nordic/group_searchingDevice/group_middle/group_panelDeviceList";
    ASSERT_TRUE(g.Shown(list));
    engine::Element* entry = g.Find(list + "/content/btn_OnPeripheralSelected");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->FindChild("TextName")->GetComponent<engine::Text>()->text, "Vesper-01");
    g.f.Click(entry);
    g.f.Advance(2.0f);
    ASSERT_TRUE(g.Shown("canvas_findDevice/card/group_nordic/group_connectedDevice"));
    EXPECT_EQ(g.f.Settings().GetString("deviceName"), "Vesper-01");
    EXPECT_EQ(g.f.Settings().GetString("address"), kNordic);
    g.Press("canvas_findDevice/card/group_nordic/group_connectedDevice/btn_MoveToNextStage_canvas_mainMenu");
    ASSERT_TRUE(g.Shown("canvas_mainMenu"));

    // Lost and found again from the menu's status button, without a search list.
    g.f.Ble().DropConnection(kNordic);
    g.f.RunFrames(2);
    const char* status = scenes::joypad_status::kLandscapePath.c_str();
    EXPECT_EQ(TextOf(g, status), "Not connected");
    // The loss is told over the menu; the player goes on and asks for the joypad from the menu.
    ASSERT_TRUE(g.Shown("Canvas_disconnectBluetoothWarning"));
    g.Press("Canvas_disconnectBluetoothWarning/card/btn_ClickToClose");
    EXPECT_FALSE(g.Shown("Canvas_disconnectBluetoothWarning"));
    g.Press(status);
    ASSERT_TRUE(g.Shown("canvas_findDevice/card/group_nordic/group_findingDevice"));
    g.f.Advance(5.0f);
    ASSERT_TRUE(g.Shown("canvas_findDevice/card/group_nordic/group_connectedDevice"));
    EXPECT_FALSE(g.Shown("canvas_findDevice/card/group_nordic/group_searchingDevice"));

    // Answers from the joypad reach a game.
    g.Press("canvas_findDevice/card/group_nordic/group_connectedDevice/btn_MoveToNextStage_canvas_mainMenu");
    g.Press("canvas_mainMenu/group_stages/btn_SelectStage_1");
    g.Press(scenes::tutorial::kResume1Path);
    g.f.Advance(7.0f, 0.05f);
    g.Press(scenes::tutorial::kResume2Path);
    auto* game = g.Find("canvas_gamePlay")->GetComponent<game::GameLogit>();
    g.f.Ble().Notify(kNordic, engine::HeadlessBleCentral::kUartTransmit, std::string_view("A"));
    g.f.Frame();
    EXPECT_EQ(game->count_correct + game->count_incorrect, 1);
}

// A Bluetooth that cannot be used is told on the search screen, with its two ways on.
TEST(Scenes, ARefusedBluetoothIsToldAndThePlayerPlaysWithoutAJoypad) {
    for (const char* kind : {"esp32", "nordic"}) {
        SCOPED_TRACE(kind);
        Game g(Options(1920, 1080));
        ASSERT_NO_FATAL_FAILURE(CreateFirstProfile(g));
        g.f.Ble().initializeError = "No Bluetooth adapter";
        g.Press(std::string("canvas_selectDevice/card/btn_SearchingDevice_") + kind);
        g.f.Advance(2.0f);
        const std::string panel = std::string("canvas_findDevice/card/group_") + kind + "/group_bluetoothProblem";
        ASSERT_TRUE(g.Shown(panel));
        EXPECT_EQ(TextOf(g, panel + "/label_message"), "Bluetooth is not available here");
        EXPECT_EQ(std::count(g.f.Ble().calls.begin(), g.f.Ble().calls.end(), "Scan"), 0);
        g.Press(panel + "/btn_MoveToNextStage_canvas_mainMenu");
        EXPECT_TRUE(g.Shown("canvas_mainMenu"));
    }
}

// Without either string table the game cannot start: one screen says what is missing and where.
TEST(Scenes, MissingStringTablesShowWhatIsMissingAndWhere) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() /
                                        ("facematch-empty-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    struct Case {
        std::filesystem::path root;
        std::string where;
    };
    const std::string missing =
        "The game's files are missing: neither localizedText_en.json nor localizedText_th.json was found in ";
    const std::string choose = ". Choose the asset folder with --assets DIR.";
    for (const Case& c :
         {Case{empty, "the asset folder " + empty.string() + choose},
          Case{empty / "absent", "the asset folder " + (empty / "absent").string() + ", which does not exist" + choose},
          // A phone's assets are in its package, and there is no --assets to pass.
          Case{"", "the game's package. Install the game again."}}) {
        SCOPED_TRACE(c.root.string());
        engine::testing::FixtureOptions o = Options(1080, 1920);
        o.assetRoot = c.root;
        engine::testing::Fixture f(o);
        const std::string message = scenes::MissingAssets(c.root);
        EXPECT_EQ(message, missing + c.where);
        scenes::RegisterMissingAssetsScene(f.GetEngine().Scenes(), message);
        f.GetEngine().Scenes().LoadScene(scenes::kMissingAssetsScene);
        f.RunFrames(2);
        engine::Element& root = f.GetEngine().Scenes().Current()->Root();
        engine::Element* label = root.FindChild("canvas_missingAssets/label_message");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->IsShown());
        EXPECT_EQ(label->GetComponent<engine::Text>()->text, message);
        const engine::Rect r = label->WorldRect();
        EXPECT_GT(r.w, 0);
        EXPECT_GT(r.h, 0);
    }
    {
        engine::testing::Fixture f(Options(1920, 1080));
        EXPECT_EQ(scenes::MissingAssets(std::filesystem::path(FACEMATCH_SOURCE_DIR) / "assets"), "");
    }
    // One table is enough to start.
    engine::testing::FixtureOptions o = Options(1920, 1080);
    o.assetRoot = empty;
    engine::testing::Fixture f(o);
    f.Resources().AddText("localizedText_th", "{}");
    EXPECT_EQ(scenes::MissingAssets(empty), "");
    std::filesystem::remove_all(empty);
}
