// The real scenes run headless for a test: the start-up scene, then the main scene by presses.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/testing/fixture.hpp"
#include "game/game_logit.hpp"
#include "profiles/data_controller.hpp"
#include "scenes/game_play_screen.hpp"
#include "scenes/scenes.hpp"
#include "scenes/select_device_screen.hpp"

namespace {

engine::testing::FixtureOptions Options(int w, int h, float dpi = 400) {
    engine::testing::FixtureOptions o;
    o.width = w;
    o.height = h;
    o.dpi = dpi;
    o.assetRoot = std::filesystem::path(FACEMATCH_SOURCE_DIR) / "assets";
    return o;
}

class Game {
public:
    explicit Game(engine::testing::FixtureOptions o) : f(o) {
        profiles::DataController::ResetForTests();
        scenes::RegisterScenes(f.GetEngine().Scenes());
        f.GetEngine().Scenes().LoadScene(scenes::kStartupScene);
        f.Frame();
    }
    ~Game() {
        profiles::DataController::ResetForTests();
        // Screens are wired by names: a name that finds nothing is a broken wire.
        for (const std::string& line : f.LogLines())
            EXPECT_EQ(line.rfind("Not found while building:", 0), std::string::npos) << line;
    }
    engine::Element& Root() { return f.GetEngine().Scenes().Current()->Root(); }
    engine::Element* Find(const std::string& path) { return Root().FindChild(path); }
    bool Shown(const std::string& path) {
        engine::Element* e = Find(path);
        return e && e->IsShown();
    }
    // Runs frames until `done` holds, for work on another thread (a write, pictures being
    // prepared): true once it does, false after a minute of real time. The limit is in time,
    // not in frames, so that a machine busy with other work does not run out of frames first.
    template <class Done>
    bool FrameUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            f.Frame();
        }
        return true;
    }
    // Runs frames until the main scene has replaced the start-up scene and the store read in
    // the background is in: a change made before would be overwritten by the read, and the
    // file written meanwhile taken for another program's.
    bool WaitForMainScene() {
        if (!FrameUntil([&] {
                return f.GetEngine().Scenes().Current()->Name() == scenes::kMainScene &&
                       !profiles::DataController::IsLoadingPlayerData();
            }))
            return false;
        f.RunFrames(2);  // the first screen opens with the store
        return true;
    }
    void Press(const std::string& path) {
        engine::Element* e = Find(path);
        ASSERT_NE(e, nullptr) << path;
        ASSERT_TRUE(e->IsShown()) << path;
        f.Click(e);
    }
    // A first start: the language chosen, then the main scene.
    void ChooseLanguage(const std::string& language = "english") {
        Press("canvas_chooseLanguage/btn_LoadLocalizedText_" + language);
        ASSERT_TRUE(WaitForMainScene());
    }
    // The first profile of a first start, "Ada" with the owl, saved: the joypad offer comes next.
    void CreateFirstProfile() {
        ASSERT_NO_FATAL_FAILURE(ChooseLanguage());
        Press("canvas_createAccount/group_form/frame_selectAvatar/btn_selectAvatar");
        Press("canvas_createAccount/group_selectAvatar/card/grid/btn_SelectAvatar_owl");
        Press("canvas_createAccount/group_form/txt_username");
        f.TypeText("Ada");
        Press("canvas_createAccount/group_form/group_btnFirstCreate/btn_SaveAccount");
    }
    // The first profile, past the joypad offer, to the menu.
    void FirstPlayerToTheMenu() {
        ASSERT_NO_FATAL_FAILURE(CreateFirstProfile());
        Press(scenes::select_device::kSkipPath);
        ASSERT_TRUE(Shown("canvas_mainMenu"));
    }
    // Plays stage 1 from the menu to its result, every answer "same".
    void PlayStageOne() {
        Press("canvas_mainMenu/group_stages/btn_SelectStage_1");
        engine::Element* screen = Find("canvas_gamePlay");
        ASSERT_NE(screen, nullptr);
        auto* game = screen->GetComponent<game::GameLogit>();
        ASSERT_NE(game, nullptr);
        f.Advance(6.0f, 0.05f);
        for (int round = 0; round < 10; ++round) {
            game->ClickToCheckCorrectFace(true);
            f.Advance(1.0f, 0.05f);
        }
        ASSERT_TRUE(Shown(scenes::game_play::kResultPath));
    }
    engine::testing::Fixture f;
};

}  // namespace
