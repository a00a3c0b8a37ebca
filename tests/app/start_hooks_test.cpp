// What the program does by itself once the menu is up, run on the real scenes headless: the
// options asked together all happen, each once the one before it is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scenes/scene_game.hpp"
#include "app/host_options.hpp"
#include "app/start_hooks.hpp"
#include "engine/dropdown.hpp"
#include "scenes/screens.hpp"
#include "shell/game_controller.hpp"

namespace {

using scenes::ElementPath;

// What the player sees, in a word: the screen on top, and the results' view while they show.
std::string Seen(Game& g) {
    using namespace scenes;
    if (g.Shown(game_play::kLeaveGamePath)) return "leave?";
    if (g.Shown(game_play::kScreen)) return "game";
    if (g.Shown(kGraphScreen)) {
        if (!g.Shown(graph::kShowClassicPath)) return "results classic";
        const char* ranges[] = {"day", "week", "month"};
        return std::string("results ") + ranges[g.Find(graph::kTimeRangePath)->GetComponent<engine::Dropdown>()->Value()];
    }
    if (g.Shown(create_account::kEditScreen)) return "edit profile";
    if (g.Shown(kMainMenuScreen)) return "menu";
    return "";
}

TEST(StartHooks, OptionsGivenTogetherEachHappenInTheOrderGiven) {
    const std::string toResults = scenes::main_menu::kOpenResultsPath;
    const std::string resultsBack = scenes::graph::kBackPath;
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> seen;  // from the menu on, each change once
    };
    const Case cases[] = {
        {{"--play-stage", "1", "--press", scenes::game_play::kBackPath}, {"menu", "game", "leave?"}},
        {{"--show-results", "week", "--press", resultsBack}, {"menu", "results day", "results week", "menu"}},
        {{"--show-results", "classic", "--press", resultsBack, "--play-stage", "2"},
         {"menu", "results day", "results classic", "menu", "game"}},
        {{"--press", scenes::main_menu::kOpenEditProfilePath, "--press", scenes::create_account::kEditBackPath,
          "--show-results", "month"},
         {"menu", "edit profile", "menu", "results day", "results month"}},
        {{"--press", toResults, "--press", resultsBack, "--play-stage", "1"}, {"menu", "results day", "menu", "game"}},
        // A later option does not start before an earlier one is done: the back control of a
        // game is not there to press, so the stage is never asked for.
        {{"--press", scenes::game_play::kBackPath, "--play-stage", "1"}, {"menu"}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const app::HostOptions options = app::ParseHostOptions(c.args);
        ASSERT_TRUE(options.error.empty()) << options.error;
        const auto hook = app::ChainStartHooks(options.start);
        ASSERT_TRUE(hook);

        Game g(Options(1280, 720, 96));
        engine::Engine& e = g.f.GetEngine();
        // Before the main scene the hooks wait: nothing is pressed on the start-up scene.
        hook(e);
        ASSERT_NO_FATAL_FAILURE(g.ChooseLanguage());
        ASSERT_TRUE(profiles::DataController::SaveUsername("Ada", "cat"));
        profiles::DataController::FinishWrites();
        shell::GameController::gameController->firstTimeExist = false;
        shell::GameController::gameController->MoveToNextStage(g.Find(scenes::kMainMenuScreen));
        g.f.Frame();

        std::vector<std::string> seen{Seen(g)};
        for (int frame = 0; frame < 120; ++frame) {
            hook(e);
            g.f.Frame();
            const std::string now = Seen(g);
            if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        }
        EXPECT_EQ(seen, c.seen);
    }
}

TEST(StartHooks, NoOptionsNoHook) { EXPECT_FALSE(app::ChainStartHooks({})); }

}  // namespace
