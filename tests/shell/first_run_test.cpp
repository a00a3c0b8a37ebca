// The first run, through presses: no save file, a new profile, and the tutorial on the first stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/image.hpp"
#include "engine/input_field.hpp"
#include "engine/testing/fixture.hpp"
#include "game/tutorial_controller.hpp"
#include "profiles/create_account.hpp"
#include "profiles/data_controller.hpp"
#include "shell_test_support.hpp"

namespace {

using shell::testing::MessageProbe;
using shell::testing::Navigation;
using Screens = std::vector<std::string>;

// A control at a point of its parent.
engine::Element* AddControl(engine::Element* parent, const std::string& name, engine::Vec2 anchor) {
    // Plays a first run from an empty store to a started game by clicking and typing; only the
    // tutorial is left by direct calls. FirstRunScene builds the screens and gives the buttons
    // listeners that call the account screen or the GameController. The single test then walks
    // from account creation to the joypad offer, the menu and a stage, comparing the list of shown
    // screens along the way. The store, firstTimeExist and the time scale carry over between
    // steps, so the order of presses matters.
    engine::Element* e = parent->AddChild(name);
    e->Place(anchor, {0, 0}, {240, 160});
    e->AddComponent<engine::Image>();
    e->AddComponent<engine::Button>();
    return e;
}

void OnClick(engine::Element* control, std::function<void()> action) {
    control->GetComponent<engine::Button>()->AddListener(std::move(action));
}

// The screens as the main scene wires them, reduced to the controls this road presses.
struct FirstRunScene {
    explicit FirstRunScene(engine::testing::Fixture& fixture) : f(fixture), nav(fixture) {
        // The store has to be empty before the first frame, when the controller looks for a save
        // file and picks the opening screen.
        shell::testing::ResetStore();
        for (const char* name : {"cat", "dog", "owl"}) f.Resources().AddSprite(std::string("avatar/") + name);
        shell::GameController* gc = nav.gc;

        // The create-account screen: the first profile leads to the joypad offer.
        engine::Element* create = nav.Screen("canvas_createAccount");
        // Hidden before the component goes on, so its fields are filled in while the screen is not
        // shown.
        create->SetActive(false);
        account = create->AddComponent<profiles::CreateAccount>();
        // Ann's profile is made while firstTimeExist is true and leads here; Bob's comes after a
        // game has started and goes to the screen in the next field.
        account->canvas_nextScene = nav.Screen("canvas_selectDevice");
        account->canvas_nextScene_skipBTE = nav.Screen("canvas_mainMenu");
        account->btn_selectAvatar = AddControl(create, "btn_selectAvatar", {0.2f, 0.2f});
        account->btn_selectAvatar_text = account->btn_selectAvatar->AddChild("btn_selectAvatar_text");
        engine::Element* name = create->AddChild("txt_username");
        name->Place({0.7f, 0.2f}, {0, 0}, {600, 120});
        account->txt_username = name->AddComponent<engine::InputField>();
        account->group_selectAvatar = create->AddChild("group_selectAvatar");
        account->group_selectAvatar->Stretch();
        float x = 0.2f;
        for (const auto& sprite : engine::Resources().LoadAllSprites("avatar")) {
            // The sprite's name becomes part of the button's name, which CreateProfile uses to
            // find it; the three sprites land at x = 0.2, 0.4 and 0.6.
            engine::Element* choice = AddControl(account->group_selectAvatar, "btn_SelectAvatar_" + sprite->name, {x, 0.8f});
            choice->GetComponent<engine::Image>()->sprite = sprite;
            OnClick(choice, [a = account] { a->ClickToSelectAvatar(); });
            x += 0.2f;
        }
        OnClick(account->btn_selectAvatar, [g = account->group_selectAvatar] { g->SetActive(true); });
        account->group_popupWarning = create->AddChild("group_popupWarning");
        account->group_popupWarning_account = create->AddChild("group_popupWarning_account");
        account->group_btnFirstCreate = create->AddChild("group_btnFirstCreate");
        account->group_btnFirstCreate->Stretch();
        account->group_btnCreate = create->AddChild("group_btnCreate");
        account->group_btnCreate->Stretch();
        // Both save buttons have the same name, anchor and action; what differs is the parent
        // group, and from it the test tells which kind of creation is on offer.
        saveFirst = AddControl(account->group_btnFirstCreate, "btn_SaveAccount", {0.5f, 0.5f});
        saveMore = AddControl(account->group_btnCreate, "btn_SaveAccount", {0.5f, 0.5f});
        for (engine::Element* save : {saveFirst, saveMore}) OnClick(save, [a = account] { a->ClickToSaveAccount(); });

        skipJoypad = AddControl(nav.Screen("canvas_selectDevice"), "btn_skip", {0.5f, 0.5f});
        OnClick(skipJoypad, [gc, menu = nav.Screen("canvas_mainMenu")] { gc->MoveToNextStage(menu); });
        stage2 = AddControl(nav.Screen("canvas_mainMenu"), "btn_ClickToSelectStage_2", {0.3f, 0.5f});
        OnClick(stage2, [gc] { gc->ClickToSelectStage(2); });
        addProfile = AddControl(nav.Screen("canvas_mainMenu"), "btn_createAccount", {0.7f, 0.5f});
        OnClick(addProfile, [gc, create] {
            // Called before the move, while the menu with the pressed button is still the screen
            // shown.
            gc->SetPreviousCanvas();
            gc->MoveToNextStage(create);
        });
        leaveGame = AddControl(nav.Screen("canvas_gamePlay"), "btn_back_game", {0.1f, 0.1f});
        OnClick(leaveGame, [gc, menu = nav.Screen("canvas_mainMenu")] { gc->MoveToNextStage(menu); });

        game = nav.Screen("canvas_gamePlay")->AddComponent<MessageProbe>();

        engine::Element* overlay = nav.Screen("canvas_tutorial");
        overlay->SetActive(false);
        tutorial = overlay->AddComponent<game::TutorialController>();
        // The pages start hidden, so page_1 being shown later proves that the tutorial opened it.
        for (const char* page : {"page_1", "page_2"}) tutorial->list_tutorialScene.push_back(overlay->AddChild(page, false));
    }

    // Needs the create-account screen to be shown, with save the button of the group visible on
    // it. The field is clicked before typing to give it the focus, and the avatar button is looked
    // up by name, for dog btn_SelectAvatar_dog.
    void CreateProfile(const std::string& name, const std::string& avatar, engine::Element* save) {
        f.Click(account->txt_username->element());
        f.TypeText(name);
        f.Click(account->btn_selectAvatar);
        f.Click(account->group_selectAvatar->FindChild("btn_SelectAvatar_" + avatar));
        f.Click(save);
    }

    // Held by reference, so the fixture must outlive this struct; the test declares it first, and
    // it is destroyed last.
    engine::testing::Fixture& f;
    Navigation nav;
    profiles::CreateAccount* account = nullptr;
    engine::Element* saveFirst = nullptr;
    engine::Element* saveMore = nullptr;
    engine::Element* skipJoypad = nullptr;
    engine::Element* stage2 = nullptr;
    engine::Element* addProfile = nullptr;
    engine::Element* leaveGame = nullptr;
    MessageProbe* game = nullptr;
    game::TutorialController* tutorial = nullptr;
};

TEST(FirstRun, FromNoSaveFileThroughANewProfileToThePausedTutorialOfTheFirstStage) {
    engine::testing::Fixture f;
    FirstRunScene s(f);
    shell::GameController* gc = s.nav.gc;
    f.Frame();
    EXPECT_TRUE(f.Logged("No file"));
    EXPECT_EQ(s.nav.ShownScreens(), Screens{"canvas_createAccount"});
    EXPECT_TRUE(gc->firstTimeExist);
    EXPECT_TRUE(s.saveFirst->IsShown());
    EXPECT_FALSE(s.saveMore->IsShown());

    s.CreateProfile("Ann", "dog", s.saveFirst);
    EXPECT_EQ(s.nav.ShownScreens(), Screens{"canvas_selectDevice"});
    ASSERT_TRUE(std::filesystem::exists(profiles::DataController::SavePath()));
    ASSERT_NE(profiles::DataController::GetDefaultPlayerData(), nullptr);
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), "Ann");
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->avatarName, "dog");
    // The first profile takes id 1, and the setting names it as the default player.
    EXPECT_EQ(f.Settings().GetInt("id"), 1);
    // Still a first run until a game starts.
    EXPECT_TRUE(gc->firstTimeExist);

    f.Click(s.skipJoypad);
    EXPECT_EQ(s.nav.ShownScreens(), Screens{"canvas_mainMenu"});
    f.Click(s.stage2);
    EXPECT_EQ(s.nav.ShownScreens(), (Screens{"canvas_gamePlay", "canvas_tutorial"}));
    EXPECT_EQ(s.game->received, Screens{"StartGame 2"});
    EXPECT_TRUE(s.tutorial->list_tutorialScene[0]->IsShown());
    EXPECT_EQ(engine::TimeScale(), 0.0f);
    EXPECT_FALSE(gc->firstTimeExist);
    double frozen = engine::Time();
    // Two real seconds at scale 0: scaled time must not move at all.
    f.Advance(2.0f);
    EXPECT_EQ(engine::Time(), frozen);

    s.tutorial->ResumeGame();
    // The list holds two pages, and the time scale is checked only after this second call.
    s.tutorial->ResumeGame();
    EXPECT_EQ(engine::TimeScale(), 1.0f);

    // The second stage selection of the run goes straight to the game.
    s.nav.Screen("canvas_tutorial")->SetActive(false);
    f.Click(s.leaveGame);
    f.Click(s.stage2);
    // The overlay was hidden by hand above, so its absence from this list shows that the selection
    // did not open it again.
    EXPECT_EQ(s.nav.ShownScreens(), Screens{"canvas_gamePlay"});
    EXPECT_EQ(s.game->received, (Screens{"StartGame 2", "StartGame 2"}));
    EXPECT_EQ(engine::TimeScale(), 1.0f);

    // A further profile, now that a game has started, skips the joypad offer.
    f.Click(s.leaveGame);
    f.Click(s.addProfile);
    EXPECT_EQ(s.nav.ShownScreens(), Screens{"canvas_createAccount"});
    EXPECT_TRUE(s.saveMore->IsShown());
    s.CreateProfile("Bob", "owl", s.saveMore);
    EXPECT_EQ(s.nav.ShownScreens(), Screens{"canvas_mainMenu"});
    // Ids go on counting: Bob is the second profile and has become the default player.
    EXPECT_EQ(f.Settings().GetInt("id"), 2);
}

}  // namespace
