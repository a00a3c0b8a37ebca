// No dead ends on the real screens: every popup and choice can be left the way a player
// expects, Back during a game asks first, a game under two pausing overlays goes on once both
// are gone, the tutorial's page at a face does not swallow an answer, and each answer is seen
// as well as heard.
#include <gtest/gtest.h>

#include "engine/button.hpp"
#include "engine/headless_ble_central.hpp"
#include "engine/image.hpp"
#include "engine/input.hpp"
#include "engine/input_field.hpp"
#include "engine/services.hpp"
#include "engine/text.hpp"
#include "game/game_logit.hpp"
#include "game/leave_game_question.hpp"
#include "game/tutorial_controller.hpp"
#include "joypad/joypad_kind.hpp"
#include "localization/localization_manager.hpp"
#include "profiles/data_controller.hpp"
#include "scene_game.hpp"
#include "scenes/create_account_screen.hpp"
#include "scenes/game_play_screen.hpp"
#include "scenes/main_menu_screen.hpp"
#include "scenes/select_device_screen.hpp"
#include "scenes/tutorial_screen.hpp"
#include "scenes/style.hpp"

namespace {

// Plays the game through its real screens by pressing paths, sending keys and stepping time, then
// reads back what is shown, the time scale and GameLogit's counters. Each case of a loop over ways
// or overlays starts a Game of its own, so none inherits an open popup or a counted answer from
// the one before. The helpers bring a game to a known point: IntoAGame needs the main menu of a
// first run, and ConnectNordicToTheMenu needs a Game on which nothing has been done yet. Many
// waits are there to get past a lock on early presses or answers, so their lengths matter.
constexpr const char* kPicker = "canvas_createAccount/group_selectAvatar";
constexpr const char* kQuestion = scenes::game_play::kLeaveGamePath.text;

std::string TextAt(Game& g, const std::string& path) {
    engine::Element* e = g.Find(path);
    auto* t = e ? e->GetComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text.Get() : "<none>";
}

std::string PictureAt(Game& g, const std::string& path) {
    engine::Element* e = g.Find(path);
    auto* img = e ? e->GetComponent<engine::Image>() : nullptr;
    return img && img->sprite ? img->sprite->name : "<none>";
}

// Runs frames until the element is shown, at most `seconds` of real time.
bool RunUntilShown(Game& g, const std::string& path, float seconds) {
    // Looks before it steps, so an element already shown costs no frame. A limit of 10 seconds is
    // about 200 frames of 0.05.
    for (float t = 0; t < seconds; t += 0.05f) {
        if (g.Shown(path)) return true;
        g.f.Frame(0.05f);
    }
    // The loop's last frame may be the one that showed it, so look once more.
    return g.Shown(path);
}

// A first run's first game on stage 1, through both tutorial pages, until answers open.
game::GameLogit* IntoAGame(Game& g) {
    g.Press("canvas_mainMenu/group_stages/btn_SelectStage_1");
    g.Press(scenes::tutorial::kResume1Path);
    // ASSERT macros can only be used in functions that return void, so a failure here is recorded
    // and the helper still goes on to return the game.
    EXPECT_TRUE(RunUntilShown(g, scenes::tutorial::kPage2Path, 10.0f));
    // The second page ignores presses in its first half second. Without this wait the press below
    // would do nothing and the page would keep answers shut.
    g.f.Advance(0.6f, 0.05f);
    g.Press(scenes::tutorial::kResume2Path);
    auto* game = g.Find("canvas_gamePlay")->GetComponent<game::GameLogit>();
    EXPECT_TRUE(game->playExist && game->clickable);
    return game;
}

// The owl is chosen first and the picker opened a second time, so that leaving it has an earlier
// choice to keep. Each way out must close the picker alone, with the account screen still shown
// behind it.
TEST(DeadEnds, TheAvatarPickerIsLeftWithThePictureChosenBefore) {
    enum class Way { CancelButton, BesideTheCard, BackKey };
    for (Way way : {Way::CancelButton, Way::BesideTheCard, Way::BackKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        Game g(Options(1080, 1920));
        ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage());
        const std::string avatar = "canvas_createAccount/group_form/frame_selectAvatar/btn_selectAvatar";
        g.Press(avatar);
        g.Press(std::string(kPicker) + "/card/grid/btn_SelectAvatar_owl");
        ASSERT_EQ(PictureAt(g, avatar), "owl");
        g.Press(avatar);
        ASSERT_TRUE(g.Shown(kPicker));
        // A press on the card between the pictures is not a way out.
        g.Press(std::string(kPicker) + "/card/label_title");
        ASSERT_TRUE(g.Shown(kPicker)) << "a press on the card closed the picker";
        switch (way) {
            case Way::CancelButton: g.Press(std::string(kPicker) + "/card/btn_DisableElement_group_selectAvatar"); break;
            case Way::BesideTheCard: {
                auto& in = g.f.GetEngine().GetInput();
                // A spot beside the card has no path to press, so the pointer is sent by position,
                // 4 pixels from the screen's corner. Both events are queued before the one frame
                // that handles them.
                in.PushPointer(engine::PointerAction::Down, {4, 4});
                in.PushPointer(engine::PointerAction::Up, {4, 4});
                g.f.Frame();
                break;
            }
            case Way::BackKey: g.f.PressKey(engine::Key::Escape); break;
        }
        EXPECT_FALSE(g.Shown(kPicker));
        EXPECT_TRUE(g.Shown("canvas_createAccount"));
        EXPECT_EQ(PictureAt(g, avatar), "owl");
    }
}

TEST(DeadEnds, TheFirstAccountScreenGoesBackToTheLanguageAndKeepsTheForm) {
    Game g(Options(1080, 1920));
    ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage());
    const std::string back = "canvas_createAccount/btn_chooseLanguage";
    const std::string popup = "canvas_createAccount/popup_language";
    ASSERT_TRUE(g.Shown(back)) << "no way back from the first account screen";
    // The press puts the cursor in the field, so that the typed name lands there. It is read again
    // after the language has changed, which shows that translating the screen leaves the player's
    // own text alone.
    g.Press("canvas_createAccount/group_form/txt_username");
    g.f.TypeText("Ada");
    g.Press(back);
    ASSERT_TRUE(g.Shown(popup));
    g.f.PressKey(engine::Key::Escape);
    EXPECT_FALSE(g.Shown(popup)) << "Back closes the choice";
    EXPECT_EQ(localization::LocalizationManager::instance->currentLanguage, "english");

    g.Press(back);
    g.Press(popup + "/card/btn_ChangeLanguage_thai");
    EXPECT_FALSE(g.Shown(popup));
    EXPECT_EQ(localization::LocalizationManager::instance->currentLanguage, "thai");
    // The choice must also be in the settings, not just in the running manager, or it would be
    // gone at the next start.
    EXPECT_EQ(engine::Settings().GetString("language", ""), "thai");
    EXPECT_EQ(TextAt(g, "canvas_createAccount/label_title"),
              localization::LocalizationManager::LocalizedValue("account_create_title"));
    // The check above would also pass if the lookup still gave the English words. This one makes
    // sure the title has really changed.
    EXPECT_NE(TextAt(g, "canvas_createAccount/label_title"), "Create your profile");
    EXPECT_EQ(g.Find("canvas_createAccount/group_form/txt_username")->GetComponent<engine::InputField>()->text, "Ada");

    // With a profile there is a way back already (the cancel beside the save button).
    g.Press("canvas_createAccount/group_form/frame_selectAvatar/btn_selectAvatar");
    // The name typed earlier is still in the form, so only a picture is added before saving.
    g.Press(std::string(kPicker) + "/card/grid/btn_SelectAvatar_owl");
    g.Press("canvas_createAccount/group_form/group_btnFirstCreate/btn_SaveAccount");
    g.Press(scenes::select_device::kSkipPath);
    g.Press(scenes::main_menu::kOpenChangeProfilePath);
    g.Press(scenes::main_menu::kNewProfilePath);
    ASSERT_TRUE(g.Shown("canvas_createAccount"));
    EXPECT_FALSE(g.Shown(back));
    EXPECT_TRUE(g.Shown(scenes::create_account::kCancelPath));
}

TEST(DeadEnds, TheDeleteConfirmationNamesTheProfileAndShowsItsPicture) {
    Game g(Options(1080, 1920));
    ASSERT_NO_FATAL_FAILURE(g.FirstPlayerToTheMenu());
    g.Press("canvas_mainMenu/group_player/btn_deleteProfile_portrait");
    ASSERT_TRUE(g.Shown("canvas_mainMenu/popup_deleteUser"));
    EXPECT_EQ(TextAt(g, "canvas_mainMenu/popup_deleteUser/card/group_profile/lb_username"), "Ada");
    EXPECT_EQ(PictureAt(g, "canvas_mainMenu/popup_deleteUser/card/group_profile/img_avatar"), "owl");
}

// Asks through the control on the screen and through the Back key, since both must end at the same
// question. Staying is tried before leaving within one game, which also shows that the question
// can be opened a second time.
TEST(DeadEnds, BackDuringAGameAsksFirstAndHoldsTheAnswers) {
    enum class Ask { BackControl, BackKey };
    for (Ask ask : {Ask::BackControl, Ask::BackKey}) {
        SCOPED_TRACE(static_cast<int>(ask));
        Game g(Options(1080, 1920));
        ASSERT_NO_FATAL_FAILURE(g.FirstPlayerToTheMenu());
        game::GameLogit* game = IntoAGame(g);
        // Kept from before the question, as the measure for both halves: unchanged while the
        // question is up, one higher after the first answer that follows it.
        const int32_t round = game->count_roundNow;
        auto askNow = [&] {
            if (ask == Ask::BackKey)
                g.f.PressKey(engine::Key::Escape);
            else
                g.Press(scenes::game_play::kBackPath);
        };
        askNow();
        ASSERT_TRUE(g.Shown(kQuestion)) << "Back left the game without asking";
        EXPECT_TRUE(g.Shown("canvas_gamePlay/group_game"));
        EXPECT_EQ(TextAt(g, std::string(kQuestion) + "/card/label_message"), "Leave this game? It will not be kept.");
        EXPECT_EQ(engine::TimeScale(), 0.0f) << "the game stands still while it asks";
        // No key, joypad or covered button answers meanwhile.
        g.f.PressKey(engine::Key::A);
        g.f.PressKey(engine::Key::S);
        // Goes straight to GameLogit's handler, past keys and pointer, as a joypad's answer would.
        // The game itself has to refuse it, because no overlay stands in its way.
        engine::SendMessage(g.Find("canvas_gamePlay"), game::GameLogit::kClickToCheckCorrectFace, true);
        g.f.Frame();
        // Click() runs the button without asking what lies on top of it, so this too tests the
        // game's own hold and not just the question covering the button.
        g.Find("canvas_gamePlay/group_game/btn_correct")->GetComponent<engine::Button>()->Click();
        EXPECT_EQ(game->count_roundNow, round);
        // Catches an answer that was counted as right or wrong without moving the round on.
        EXPECT_EQ(game->count_correct + game->count_incorrect, round);

        // Staying: the game goes on where it was.
        if (ask == Ask::BackKey)
            g.f.PressKey(engine::Key::Escape);
        else
            g.Press(std::string(kQuestion) + "/card/btn_KeepPlaying");
        EXPECT_FALSE(g.Shown(kQuestion));
        EXPECT_EQ(engine::TimeScale(), 1.0f);
        g.f.PressKey(engine::Key::A);
        // Exactly one more: had any answer given during the question been kept and delivered late,
        // the count would be higher.
        EXPECT_EQ(game->count_roundNow, round + 1);

        // Leaving: to the menu, and the game is not kept.
        askNow();
        ASSERT_TRUE(g.Shown(kQuestion));
        g.Press(std::string(kQuestion) + "/card/btn_LeaveGame");
        EXPECT_TRUE(g.Shown("canvas_mainMenu"));
        EXPECT_FALSE(g.Shown("canvas_gamePlay"));
        EXPECT_EQ(engine::TimeScale(), 1.0f);
        profiles::PlayerData* p = profiles::DataController::GetDefaultPlayerData();
        ASSERT_NE(p, nullptr);
        // A profile may have no list at all or an empty one. Both mean that nothing was kept, so
        // value_or turns the first into the second.
        EXPECT_TRUE(p->list_records.value_or(std::vector<profiles::PlayerRecords>{}).empty());
    }
}

// The question protects a game still under way. Once the result is up there is nothing left to
// lose, so the same control goes straight to the menu.
TEST(DeadEnds, BackAfterTheLastAnswerLeavesWithoutAsking) {
    Game g(Options(1920, 1080));
    ASSERT_NO_FATAL_FAILURE(g.FirstPlayerToTheMenu());
    IntoAGame(g);
    // Half a second per turn outlasts the lock after an answer, so the next key counts. The limit
    // of 40 turns ends the loop if the result never comes, and the ASSERT after it then reports
    // that.
    for (int i = 0; i < 40 && !g.Shown(scenes::game_play::kResultPath); ++i) {
        g.f.PressKey(engine::Key::A);
        g.f.Advance(0.5f, 0.05f);
    }
    ASSERT_TRUE(g.Shown(scenes::game_play::kResultPath));
    g.Press(scenes::game_play::kBackPath);
    EXPECT_FALSE(g.Shown(kQuestion));
    EXPECT_TRUE(g.Shown("canvas_mainMenu"));
}

// A Nordic joypad found and connected from the joypad offer of a first start; on the menu.
void ConnectNordicToTheMenu(Game& g, const std::string& address) {
    ASSERT_NO_FATAL_FAILURE(g.CreateFirstProfile());
    // The joypad is there before the search is opened, so the 1.5 seconds below are enough for it
    // to be found and listed.
    g.f.Ble().AddPeripheral(engine::HeadlessBleCentral::NordicJoypad(address));
    g.Press(scenes::select_device::OfferPath(joypad::JoypadKind::Nordic));
    g.f.Advance(1.5f);
    const std::string list = "canvas_findDevice/card/group_nordic/group_searchingDevice/group_middle/group_panelDeviceList";
    engine::Element* entry = g.Find(list + "/content/btn_OnPeripheralSelected");
    // An ASSERT leaves only this function, not the test that called it. Callers therefore wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(entry, nullptr);
    g.f.Click(entry);
    g.f.Advance(2.0f);
    g.Press("canvas_findDevice/card/group_nordic/group_connectedDevice/btn_MoveToNextStage_canvas_mainMenu");
    ASSERT_TRUE(g.Shown("canvas_mainMenu"));
}

// The lost-joypad warning comes up over the leave question or over a tutorial page; they close
// in either order. The warning covers the other, which is then closed through its own control
// handler, as a key or a joypad would. The round's timer stands still while either one shows.
TEST(DeadEnds, TwoOverlaysOverAGameLetItRunOnlyOnceBothAreGone) {
    constexpr const char* kNordic = "C8:1F:00:00:00:01";
    constexpr const char* kWarning = "Canvas_disconnectBluetoothWarning";
    enum class Under { LeaveQuestion, TutorialPage };
    struct Case {
        Under under;
        bool warningClosesFirst;
    } cases[] = {{Under::LeaveQuestion, true},
                 {Under::LeaveQuestion, false},
                 {Under::TutorialPage, true},
                 {Under::TutorialPage, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.under == Under::LeaveQuestion ? "question" : "tutorial page") +
                     (c.warningClosesFirst ? ", warning closes first" : ", warning closes last"));
        Game g(Options(1920, 1080));
        ASSERT_NO_FATAL_FAILURE(ConnectNordicToTheMenu(g, kNordic));
        auto* game = g.Find("canvas_gamePlay")->GetComponent<game::GameLogit>();
        auto* tutorial = g.Find(scenes::tutorial::kScreen)->GetComponent<game::TutorialController>();
        auto* question = g.Find(kQuestion)->GetComponent<game::LeaveGameQuestion>();
        ASSERT_NE(question, nullptr);
        if (c.under == Under::LeaveQuestion) {
            IntoAGame(g);
            // Lets the round's timer move off zero. A timer that had never started would seem to
            // stand still in every check below.
            g.f.Advance(0.5f, 0.05f);
            g.Press(scenes::game_play::kBackPath);
            ASSERT_TRUE(g.Shown(kQuestion));
        } else {
            g.Press("canvas_mainMenu/group_stages/btn_SelectStage_1");
            g.Press(scenes::tutorial::kResume1Path);
            ASSERT_TRUE(RunUntilShown(g, scenes::tutorial::kPage2Path, 10.0f));
            g.f.Advance(0.6f, 0.05f);  // past the page's early-press lock
        }
        // Read while the first overlay already holds the game and before the second one comes, so
        // each later check compares with the same moment.
        const float stood = game->timeNow;
        const std::string shown = TextAt(g, "canvas_gamePlay/group_game/label_timeCount");
        ASSERT_GT(stood, 0.0f) << "the round's timer had started";
        g.f.Ble().DropConnection(kNordic);
        g.f.RunFrames(2);
        ASSERT_TRUE(g.Shown(kWarning));

        auto closeWarning = [&] {
            g.Press(std::string(kWarning) + "/card/btn_ClickToClose");
            EXPECT_FALSE(g.Shown(kWarning));
        };
        auto closeOther = [&] {
            // Read when the lambda runs, not when it is made: if the warning has closed first this
            // is false, and the overlay's own button can be pressed like any other.
            const bool covered = g.Shown(kWarning);
            if (c.under == Under::LeaveQuestion) {
                if (covered)
                    question->ClickToStay();
                else
                    g.Press(std::string(kQuestion) + "/card/btn_KeepPlaying");
                EXPECT_FALSE(g.Shown(kQuestion));
            } else {
                if (covered)
                    tutorial->ResumeGame();
                else
                    g.Press(scenes::tutorial::kResume2Path);
                EXPECT_FALSE(g.Shown(scenes::tutorial::kPage2Path));
            }
        };
        auto timerStands = [&](const char* when) {
            g.f.Advance(1.0f, 0.05f);
            // Exact equality is meant here: a standing timer adds nothing, so there is no rounding
            // to allow for. The whole second stepped above would show even a slow leak.
            EXPECT_EQ(game->timeNow, stood) << when;
            EXPECT_EQ(TextAt(g, "canvas_gamePlay/group_game/label_timeCount"), shown) << when;
        };
        timerStands("under both");
        // The middle check of each order is the one that matters. If closing either overlay simply
        // set the time scale back to 1, the timer would run here with the other overlay still up.
        if (c.warningClosesFirst) {
            closeWarning();
            timerStands("under the question or page");
            closeOther();
        } else {
            closeOther();
            timerStands("under the warning");
            closeWarning();
        }
        g.f.Advance(1.0f, 0.05f);
        // One second is stepped as twenty frames of 0.05, whose float sum need not be exactly 1,
        // hence the tolerance.
        EXPECT_NEAR(game->timeNow, stood + 1.0f, 0.01f) << "the round goes on once both are gone";
        EXPECT_EQ(engine::TimeScale(), 1.0f);
    }
}

TEST(Tutorial, ThePageAtTheFirstFaceTakesNoEarlyPressAndSaysWhatTheNextTapDoes) {
    Game g(Options(1080, 1920));
    ASSERT_NO_FATAL_FAILURE(g.FirstPlayerToTheMenu());
    g.Press("canvas_mainMenu/group_stages/btn_SelectStage_1");
    g.Press(scenes::tutorial::kResume1Path);
    ASSERT_TRUE(RunUntilShown(g, "canvas_gamePlay/group_game/btn_correct", 10.0f));
    // A press begun on the answer button just before the page comes, let go after it came.
    engine::Element* same = g.Find("canvas_gamePlay/group_game/btn_correct");
    // WorldRect is in canvas units while the pointer works in screen pixels, so the centre is
    // multiplied by the canvas scale.
    const engine::Vec2 at = same->WorldRect().Center() * g.f.GetEngine().CanvasScale();
    g.f.GetEngine().GetInput().PushPointer(engine::PointerAction::Down, at);
    g.f.Frame();
    ASSERT_TRUE(RunUntilShown(g, scenes::tutorial::kPage2Path, 2.0f));
    // Waits past the page's half-second lock before letting go. The lock can then not be what
    // stops the release; it must be that the press began before the page was there.
    g.f.Advance(0.7f, 0.05f);
    g.f.GetEngine().GetInput().PushPointer(engine::PointerAction::Up, at);
    g.f.Frame();
    EXPECT_TRUE(g.Shown(scenes::tutorial::kPage2Path)) << "a press begun before the page closed it";

    // A tap in the page's first half second does nothing; the button looks it.
    const std::string ok = scenes::tutorial::kResume2Path;
    // Hiding and showing the page starts its half second anew, so the early taps below are timed
    // from a known moment.
    g.Find(scenes::tutorial::kPage2Path)->SetActive(false);
    g.Find(scenes::tutorial::kPage2Path)->SetActive(true);
    g.f.Frame(0.05f);
    EXPECT_FALSE(g.Find(ok)->GetComponent<engine::Button>()->interactable);
    g.Press(ok);
    g.f.Advance(0.3f, 0.05f);
    g.Press(ok);
    EXPECT_TRUE(g.Shown(scenes::tutorial::kPage2Path)) << "an early tap closed the page";
    EXPECT_EQ(engine::TimeScale(), 0.0f);
    EXPECT_EQ(TextAt(g, "canvas_tutorial/page_2/card/label_nextTap"),
              localization::LocalizationManager::LocalizedValue("tutorial_nextTap"));
    // A press begun inside that half second and let go after it does nothing either.
    const engine::Vec2 okAt = g.Find(ok)->WorldRect().Center() * g.f.GetEngine().CanvasScale();
    // Timed to straddle the end of the lock: 0.05 and 0.3 have passed since the page was shown and
    // the finger goes down in the next 0.05, then 0.3 more go by before it lifts, at about 0.7 in
    // all.
    g.f.GetEngine().GetInput().PushPointer(engine::PointerAction::Down, okAt);
    g.f.Frame(0.05f);
    g.f.Advance(0.3f, 0.05f);
    g.f.GetEngine().GetInput().PushPointer(engine::PointerAction::Up, okAt);
    g.f.Frame(0.05f);
    EXPECT_TRUE(g.Shown(scenes::tutorial::kPage2Path)) << "a press begun early closed the page";
    // Shows that the lock was over by then, so the release was ignored for where its press began.
    // The normal press that follows must close the page.
    EXPECT_TRUE(g.Find(ok)->GetComponent<engine::Button>()->interactable);
    g.Press(ok);
    EXPECT_FALSE(g.Shown(scenes::tutorial::kPage2Path));
    EXPECT_EQ(engine::TimeScale(), 1.0f);
    auto* game = g.Find("canvas_gamePlay")->GetComponent<game::GameLogit>();
    EXPECT_EQ(game->count_roundNow, 0) << "no answer was taken by the page";
}

TEST(AnswerMarks, EachAnswerIsMarkedOnItsButtonForAMoment) {
    Game g(Options(1920, 1080));
    ASSERT_NO_FATAL_FAILURE(g.FirstPlayerToTheMenu());
    game::GameLogit* game = IntoAGame(g);
    const std::string play = "canvas_gamePlay/group_game/";
    // The last case goes back to the first button, to see that its mark comes again after the
    // other button has had one.
    struct Case {
        engine::Key key;
        bool claim;  // true: "same"
        const char* button;
        const char* other;
    } cases[] = {{engine::Key::A, true, "btn_correct", "btn_incorrect"},
                 {engine::Key::S, false, "btn_incorrect", "btn_correct"},
                 {engine::Key::A, true, "btn_correct", "btn_incorrect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(game->clickable);
        // Worked out before the key is pressed, because answering may change the two faces. With
        // two different faces, S (false) is right as false == false, and A (true) is wrong.
        const bool right = c.claim == (game->randInit_face == game->randSecond_face);
        g.f.PressKey(c.key);
        const std::string mark = play + c.button + "/img_answerMark";
        ASSERT_TRUE(g.Shown(mark)) << "no mark on the answered button";
        EXPECT_FALSE(g.Shown(play + c.other + "/img_answerMark"));
        auto* icon = g.Find(mark + "/icon")->GetComponent<engine::Image>();
        ASSERT_TRUE(icon->sprite);
        EXPECT_EQ(icon->sprite->name, right ? "icon_check" : "icon_cross");
        EXPECT_EQ(icon->color, right ? scenes::style::kGreen : scenes::style::kDanger);
        // The times add up from the answer: at 0.3 the mark is still shown and answers are shut,
        // at 0.45 the mark is gone, and at 0.55 answers are open again for the next case's first
        // check.
        g.f.Advance(0.3f, 0.05f);
        EXPECT_TRUE(g.Shown(mark)) << "gone too soon";
        EXPECT_FALSE(game->clickable) << "the mark lies inside the lock between two faces";
        g.f.Advance(0.15f, 0.05f);
        EXPECT_FALSE(g.Shown(mark)) << "still there when answers open again";
        g.f.Advance(0.1f, 0.05f);
    }
}

TEST(AnswerMarks, TheFirstFaceIsToRememberAndTheResultPictureFitsTheScore) {
    Game g(Options(1920, 1080));
    ASSERT_NO_FATAL_FAILURE(g.FirstPlayerToTheMenu());
    g.Press("canvas_mainMenu/group_stages/btn_SelectStage_1");
    const std::string below = "canvas_gamePlay/group_game/label_question";
    // Read while the tutorial's first page is still up, when only one face is due and there is
    // nothing to compare yet. The question takes this line's place by the time the second page
    // comes.
    EXPECT_EQ(TextAt(g, below), "Remember this face");
    g.Press(scenes::tutorial::kResume1Path);
    ASSERT_TRUE(RunUntilShown(g, scenes::tutorial::kPage2Path, 10.0f));
    EXPECT_EQ(TextAt(g, below), localization::LocalizationManager::LocalizedValue("game1_gamePlay_question"));
    g.f.Advance(0.6f, 0.05f);
    g.Press(scenes::tutorial::kResume2Path);
    auto* game = g.Find("canvas_gamePlay")->GetComponent<game::GameLogit>();
    // Answering "same" every time gives a score that depends on the faces dealt, so the expected
    // picture is worked out from the counts and not fixed here.
    for (int i = 0; i < 40 && !g.Shown(scenes::game_play::kResultPath); ++i) {
        g.f.PressKey(engine::Key::A);
        g.f.Advance(0.5f, 0.05f);
    }
    ASSERT_TRUE(g.Shown(scenes::game_play::kResultPath));
    // ResultKind's value is the index into this array, so the order must follow that function: 0
    // is the sprout, 1 the star, 2 the trophy. A further kind would need its entry here, as
    // nothing checks the index.
    const char* kinds[] = {"icon_sprout", "icon_star", "icon_trophy"};
    EXPECT_EQ(PictureAt(g, "canvas_gamePlay/group_result/card_result/img_result"),
              kinds[game::GameLogit::ResultKind(game->count_correct, game->count_roundLimit)]);
}

}  // namespace
