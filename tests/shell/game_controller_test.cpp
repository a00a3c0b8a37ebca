// GameController: device class, opening screen, screen moves, stage selection and its tutorial.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/testing/fixture.hpp"
#include "localization/localization_manager.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"
#include "shell/game_controller.hpp"
#include "shell_test_support.hpp"

namespace {

using shell::GameController;
using shell::testing::MessageProbe;
using shell::testing::Navigation;
using Device = GameController::DeviceType;

TEST(GameController, ClassifiesTheDeviceByDiagonalAndAspect) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        int width, height;
        float dpi;
        float diagonal;
        Device type;
    };
    const Case cases[] = {
        {2560, 1600, 300, 10.06f, Device::Tablet},                                           // a large tablet
        {1600, 2560, 300, 10.06f, Device::Tablet},                                           // the same held upright
        {2400, 1080, 400, 6.58f, Device::Phone},                                             // large, but 2:1 or longer
        {1080, 2400, 400, 6.58f, Device::Phone},   {1024, 600, 170, 6.98f, Device::Tablet},  // a small old tablet
        {390, 520, 100, 6.5f, Device::Phone},  // exactly 6.5 inches is not above it
        {1000, 800, 0, kInf, Device::Tablet},  // no density: the aspect alone decides
        {2000, 900, 0, kInf, Device::Phone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" + std::to_string(c.dpi));
        engine::testing::FixtureOptions options;
        options.width = c.width;
        options.height = c.height;
        options.dpi = c.dpi;
        engine::testing::Fixture f(options);
        auto* gc = f.AddScreen("controller")->AddComponent<GameController>();
        engine::FlushAttachSteps();
        if (std::isinf(c.diagonal))
            EXPECT_TRUE(std::isinf(gc->DeviceDiagonalSizeInInches()));
        else
            EXPECT_NEAR(gc->DeviceDiagonalSizeInInches(), c.diagonal, 0.005f);
        EXPECT_EQ(gc->deviceType, c.type);
        EXPECT_EQ(gc->IsTablet(), c.type == Device::Tablet);
        EXPECT_EQ(f.LogLines().front(), c.type == Device::Tablet ? "Tablet" : "Phone");
    }
}

TEST(GameController, TheMeasuredDensitiesDecideNotTheRoundedClass) {
    // A phone reports a density class that moves with the display size setting; its measured
    // densities along each side are what give the screen's size in inches.
    struct Case {
        const char* name;
        int width, height;
        float rounded, horizontal, vertical;
        float diagonal;
        Device type;
    };
    const Case cases[] = {
        // 4.99 inches; 6.88 at the class of the smallest display size, which would be a tablet's.
        {"a 5-inch phone at the smallest display size", 1080, 1920, 320, 441, 442, 4.99f, Device::Phone},
        // 8 inches; 4.72 at the class of the largest display size, which would be a phone's.
        {"an 8-inch tablet at the largest display size", 1200, 1920, 480, 283, 283, 8.0f, Device::Tablet},
        // Pixels that are not square: each side by its own density (6.4 inches at the class).
        {"non-square pixels", 1000, 800, 200, 100, 200, 10.77f, Device::Tablet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::FixtureOptions options;
        options.width = c.width;
        options.height = c.height;
        options.dpi = c.rounded;
        engine::testing::Fixture f(options);
        f.Display().horizontalDpi = c.horizontal;
        f.Display().verticalDpi = c.vertical;
        auto* gc = f.AddScreen("controller")->AddComponent<GameController>();
        engine::FlushAttachSteps();
        EXPECT_NEAR(gc->DeviceDiagonalSizeInInches(), c.diagonal, 0.01f);
        EXPECT_EQ(gc->deviceType, c.type);
    }
}

TEST(GameController, TheDeviceClassIsFixedAtCreation) {
    engine::testing::FixtureOptions options;
    options.width = 2560;
    options.height = 1600;
    options.dpi = 300;
    engine::testing::Fixture f(options);
    auto* gc = f.AddScreen("controller")->AddComponent<GameController>();
    engine::FlushAttachSteps();
    f.Display().width = 3300;  // 3300 x 1600 is a phone's aspect
    f.Frame();
    EXPECT_EQ(gc->GetDeviceType(), Device::Phone);
    EXPECT_TRUE(gc->IsTablet());
}

TEST(GameController, ASingleInstanceIsRegisteredAtCreationAndClearedWithIt) {
    engine::testing::Fixture f;
    EXPECT_EQ(GameController::gameController, nullptr);
    Navigation nav(f);
    EXPECT_EQ(GameController::gameController, nav.gc);
    EXPECT_EQ(shell::NavigationFacts::Current(), nav.gc);
    nav.gc->element()->Destroy();
    f.Frame();
    EXPECT_EQ(GameController::gameController, nullptr);
    EXPECT_EQ(shell::NavigationFacts::Current(), nullptr);
}

TEST(GameController, OpeningScreenDependsOnTheStoreAndWhetherItHoldsTheDefaultPlayer) {
    using profiles::DataController;
    // The settings key "id" as the case leaves it: absent, a number, or a text.
    struct Id {
        enum { Absent, Number, Text } kind = Absent;
        int32_t number = 0;
        std::string text;
    };
    struct Case {
        const char* what;
        std::vector<const char*> profiles;  // created in this order, ids 1, 2, ...; none: no save file
        bool saveFile;
        Id before;
        const char* opened;
        Id after;
    };
    const Id absent;
    const auto number = [](int32_t n) { return Id{Id::Number, n, {}}; };
    const auto text = [](std::string t) { return Id{Id::Text, 0, std::move(t)}; };
    const std::vector<Case> cases{
        {"no save file", {}, false, absent, "canvas_createAccount", absent},
        {"a returning player", {"Ann", "Bob"}, true, number(2), "canvas_mainMenu", number(2)},
        {"one profile and no default player", {"Ann"}, true, absent, "canvas_mainMenu", number(1)},
        // A backup restored from before the newest profile, or a profile whose write failed.
        {"one profile, the default player missing", {"Ann"}, true, number(2), "canvas_mainMenu", number(1)},
        {"several profiles, the default player missing", {"Ann", "Bob"}, true, number(3), "canvas_changeProfile", absent},
        {"several profiles and no default player", {"Ann", "Bob"}, true, absent, "canvas_changeProfile", absent},
        {"an empty store naming a default player", {}, true, number(1), "canvas_createAccount", absent},
        {"the default player stored as text, one profile", {"Ann"}, true, text("1"), "canvas_mainMenu", number(1)},
        {"the default player stored as text, two profiles", {"Ann", "Bob"}, true, text("2"), "canvas_changeProfile", absent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::Fixture f;
        shell::testing::ResetStore();
        for (const char* name : c.profiles) ASSERT_TRUE(DataController::SaveUsername(name, "cat"));
        if (c.saveFile && c.profiles.empty()) {
            // A store with an empty dictionary: a profile made and deleted again.
            ASSERT_TRUE(DataController::SaveUsername("gone", "cat"));
            DataController::DeleteDefaultUser();
        }
        f.Settings().DeleteKey("id");
        if (c.before.kind == Id::Number) f.Settings().SetInt("id", c.before.number);
        if (c.before.kind == Id::Text) f.Settings().SetString("id", c.before.text);
        Navigation nav = shell::testing::FreshNavigation(f);
        // Every screen starts shown, so that the controller has to hide them.
        f.Frame();
        EXPECT_EQ(nav.ShownScreens(), std::vector<std::string>{c.opened});
        EXPECT_EQ(nav.gc->firstTimeExist, std::string(c.opened) == "canvas_createAccount");
        EXPECT_EQ(f.Logged("No file"), !c.saveFile);
        EXPECT_EQ(f.Settings().HasKey("id"), c.after.kind != Id::Absent);
        if (c.after.kind == Id::Number) {
            EXPECT_EQ(f.Settings().GetInt("id", -1), c.after.number);
        }
        EXPECT_EQ(DataController::GetDefaultPlayerData() != nullptr, std::string(c.opened) == "canvas_mainMenu");
        if (std::string(c.opened) == "canvas_changeProfile") {
            // No way around the choice: going back from the chooser stays on it.
            engine::Element* back = nav.AddButton("canvas_changeProfile", "btn_back",
                                                  [gc = nav.gc] { gc->MoveToPreviousStage(); });
            f.Click(back);
            EXPECT_EQ(nav.ShownScreens(), std::vector<std::string>{"canvas_changeProfile"});
        }
    }
}

TEST(GameController, TheFirstScreenWaitsForTheStoreReadInTheBackgroundWhileFramesGoOn) {
    using profiles::DataController;
    engine::testing::Fixture f;
    shell::testing::ResetStore();
    ASSERT_TRUE(DataController::SaveUsername("Ann", "cat"));
    shell::testing::ResetStore();
    DataController::SetBackgroundWork(true);
    // A big store: its read takes long enough to see frames run meanwhile.
    {
        profiles::SavedProfile big{"Ann", "cat", std::vector<profiles::PlayerRecords>{}};
        for (int i = 0; i < 50000; ++i)
            big.list_records->emplace_back("03/01/2024 10:00:00", "face_1_01", 5, 5, std::vector<float>(10, 1.5f),
                                           std::vector<bool>(10, true),
                                           std::vector<std::string>(10, "face_1_0" + std::to_string(i % 10)));
        const profiles::SaveFileCodec::Entry entry{1, &big};
        ASSERT_TRUE(
            profiles::SaveFile::Write(DataController::SavePath(), profiles::SaveFileCodec::Encode(std::span(&entry, 1)), false)
                .ok);
    }
    DataController::BeginLoadPlayerData();  // as the start-up scene does
    Navigation nav(f);
    // Frames go on while the store is read, with no screen shown; then the menu opens.
    bool waited = false;
    for (int frames = 0; frames < 10000; ++frames) {
        f.Frame();
        if (!nav.ShownScreens().empty()) break;
        waited = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest of a frame's time
    }
    EXPECT_TRUE(waited) << "the first frame did not wait for the read";
    EXPECT_EQ(nav.ShownScreens(), std::vector<std::string>{"canvas_mainMenu"});
    ASSERT_NE(DataController::GetDefaultPlayerData(), nullptr);
    EXPECT_EQ(DataController::GetDefaultPlayerData()->list_records->size(), 50000u);
    // The log says what a read on the main thread said, in the same order.
    EXPECT_TRUE(f.Logged(f.DataFolder().string()));
    shell::testing::ResetStore();
}

TEST(GameController, ScreenMovesFollowTheControlPressedLast) {
    engine::testing::Fixture f;
    Navigation nav = shell::testing::FreshNavigation(f);
    f.Frame();
    GameController* gc = nav.gc;
    nav.Open("canvas_mainMenu");

    // The graph opens from the main menu and from the profile chooser; its back control
    // returns to whichever it came from.
    auto* graph = nav.Screen("canvas_graph");
    engine::Element* fromMenu = nav.AddButton("canvas_mainMenu", "btn_graph", [gc, graph] {
        gc->SetPreviousCanvas();
        gc->MoveToNextStage(graph);
    });
    engine::Element* fromChooser = nav.AddButton("canvas_changeProfile", "btn_graph", [gc, graph] {
        gc->SetPreviousCanvas();
        gc->MoveToNextStage(graph);
    });
    engine::Element* back = nav.AddButton("canvas_graph", "btn_back", [gc] { gc->MoveToPreviousStage(); });

    f.Click(fromMenu);
    EXPECT_EQ(nav.ShownScreens(), std::vector<std::string>{"canvas_graph"});
    EXPECT_EQ(gc->canvas_previous.Get(), nav.Screen("canvas_mainMenu"));
    f.Click(back);
    EXPECT_EQ(nav.ShownScreens(), std::vector<std::string>{"canvas_mainMenu"});

    nav.Open("canvas_changeProfile");
    f.Click(fromChooser);
    EXPECT_EQ(nav.ShownScreens(), std::vector<std::string>{"canvas_graph"});
    f.Click(back);
    EXPECT_EQ(nav.ShownScreens(), std::vector<std::string>{"canvas_changeProfile"});
}

TEST(GameController, WithoutASelectedControlOnlyTheNamedScreenChanges) {
    engine::testing::Fixture f;
    Navigation nav = shell::testing::FreshNavigation(f);
    f.Frame();
    GameController* gc = nav.gc;
    nav.Open("canvas_mainMenu");
    ASSERT_EQ(f.GetEngine().SelectedControl(), nullptr);

    gc->SetPreviousCanvas();
    EXPECT_EQ(gc->canvas_previous.Get(), nullptr);
    gc->MoveToNextStage(nav.Screen("canvas_graph"));
    EXPECT_EQ(nav.ShownScreens(), (std::vector<std::string>{"canvas_mainMenu", "canvas_graph"}));
    gc->MoveToPreviousStage();
    EXPECT_EQ(nav.ShownScreens(), (std::vector<std::string>{"canvas_mainMenu", "canvas_graph"}));

    // A back control pressed before any screen was remembered only hides its own screen.
    engine::Element* back = nav.AddButton("canvas_graph", "btn_back", [gc] { gc->MoveToPreviousStage(); });
    nav.Open("canvas_graph");
    f.Click(back);
    EXPECT_TRUE(nav.ShownScreens().empty());

    // A remembered screen stays remembered through a press-less call.
    gc->canvas_previous = nav.Screen("canvas_graph");
    f.GetEngine().SetSelectedControl(nullptr);
    gc->SetPreviousCanvas();
    EXPECT_EQ(gc->canvas_previous.Get(), nav.Screen("canvas_graph"));

    gc->EnableElement(nav.Screen("canvas_findDevice"));
    EXPECT_TRUE(nav.Screen("canvas_findDevice")->IsShown());
    gc->DisableElement(nav.Screen("canvas_findDevice"));
    EXPECT_FALSE(nav.Screen("canvas_findDevice")->IsShown());
    gc->EnableElement(nullptr);  // an unset element is ignored
}

TEST(GameController, TheFirstStageOfAFirstRunOpensThePausedTutorialAndLaterOnesDoNot) {
    engine::testing::Fixture f;
    Navigation nav = shell::testing::FreshNavigation(f);
    auto* game = nav.Screen("canvas_gamePlay")->AddComponent<MessageProbe>();
    auto* tutorial = nav.Screen("canvas_tutorial")->AddComponent<MessageProbe>();
    tutorial->pauses = true;
    f.Frame();
    ASSERT_TRUE(nav.gc->firstTimeExist);

    nav.Open("canvas_mainMenu");
    nav.gc->ClickToSelectStage(3);
    EXPECT_EQ(nav.ShownScreens(), (std::vector<std::string>{"canvas_gamePlay", "canvas_tutorial"}));
    EXPECT_EQ(game->received, std::vector<std::string>{"StartGame 3"});
    EXPECT_EQ(tutorial->received, std::vector<std::string>{"PauseGame_showScene"});
    EXPECT_FALSE(nav.gc->firstTimeExist);
    EXPECT_EQ(engine::TimeScale(), 0.0f);

    engine::SetTimeScale(1.0f);
    nav.Open("canvas_mainMenu");
    nav.gc->ClickToSelectStage(5);
    EXPECT_EQ(nav.ShownScreens(), std::vector<std::string>{"canvas_gamePlay"});
    EXPECT_EQ(game->received, (std::vector<std::string>{"StartGame 3", "StartGame 5"}));
    EXPECT_EQ(tutorial->received.size(), 1u);
}

TEST(GameController, AReturningPlayerNeverSeesTheTutorialAndStagesCanComeByMessage) {
    engine::testing::Fixture f;
    shell::testing::ResetStore();
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    Navigation nav(f);
    auto* game = nav.Screen("canvas_gamePlay")->AddComponent<MessageProbe>();
    auto* tutorial = nav.Screen("canvas_tutorial")->AddComponent<MessageProbe>();
    f.Frame();
    ASSERT_FALSE(nav.gc->firstTimeExist);
    engine::SendMessage(nav.gc->element(), shell::GameController::kClickToSelectStage, int32_t{1});
    EXPECT_EQ(game->received, std::vector<std::string>{"StartGame 1"});
    EXPECT_TRUE(tutorial->received.empty());
    EXPECT_FALSE(nav.Screen("canvas_tutorial")->IsShown());
}

TEST(GameController, OpensAddresses) {
    engine::testing::Fixture f;
    auto* gc = f.AddScreen("controller")->AddComponent<GameController>();
    gc->ClickToOpenURL("https://example.org/help");
    EXPECT_EQ(f.App().openedUrls, std::vector<std::string>{"https://example.org/help"});
}

TEST(GameController, ChangesTheLanguageOnlyWhenItIsAnother) {
    engine::testing::Fixture f;
    f.Resources().AddText("localizedText_en", R"({"language":"english","items":[{"key":"k","value":"Key"}]})");
    f.Resources().AddText("localizedText_th", R"({"language":"thai","items":[{"key":"k","value":"คีย์"}]})");
    auto* gc = f.AddScreen("controller")->AddComponent<GameController>();
    gc->ClickToChangeLanguage("thai");
    EXPECT_TRUE(f.Logged("No localization manager: language thai not loaded"));

    f.Settings().SetString("language", "english");
    f.AddScreen("localization", false)->AddComponent<localization::LocalizationManager>();
    f.Root().FindChild("localization")->SetActive(true);
    auto* manager = localization::LocalizationManager::instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->currentLanguage, "english");
    const std::string englishLoaded = "Data from localizedText_en.json successfully loaded which contain 1 entries";
    ASSERT_EQ(f.CountLogged(englishLoaded), 1);

    gc->ClickToChangeLanguage("english");
    EXPECT_EQ(f.CountLogged(englishLoaded), 1);
    gc->ClickToChangeLanguage("thai");
    EXPECT_EQ(manager->currentLanguage, "thai");
    EXPECT_EQ(manager->GetLocalizedValue("k"), "คีย์");
    EXPECT_EQ(f.Settings().GetString("language"), "thai");
    // The code is compared exactly: "en" is not the English table's own "english".
    gc->ClickToChangeLanguage("en");
    EXPECT_EQ(manager->currentLanguage, "english");
    EXPECT_EQ(f.CountLogged(englishLoaded), 2);
}

}  // namespace
