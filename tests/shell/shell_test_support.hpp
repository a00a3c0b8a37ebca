// The nine screens with a navigation controller, and a stand-in for the components it messages.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/services.hpp"
#include "engine/testing/fixture.hpp"
#include "game/game_logit.hpp"
#include "game/tutorial_controller.hpp"
#include "profiles/data_controller.hpp"
#include "shell/game_controller.hpp"

namespace shell::testing {

// Empties the store held in memory: it lives for the whole process, and each test starts
// as a fresh run would.
inline void ResetStore() { profiles::DataController::ResetForTests(); }

// Records the named messages the controller sends to a screen; the tutorial's stand-in can
// pause time as the real overlay does.
class MessageProbe : public engine::Component {
public:
    std::vector<std::string> received;
    bool pauses = false;

    void OnCreate() override {
        OnMessage(game::GameLogit::kStartGame, &MessageProbe::StartGame);
        OnMessage(game::TutorialController::kPauseGame_showScene, &MessageProbe::PauseGame_showScene);
    }
    void StartGame(int32_t stage) { received.push_back("StartGame " + std::to_string(stage)); }
    void PauseGame_showScene() {
        received.push_back("PauseGame_showScene");
        if (pauses) engine::SetTimeScale(0.0f);
    }
};

// Every screen the controller knows, all shown at first, and the controller on an element
// of its own; its first frame has not run yet.
struct Navigation {
    static constexpr std::array<const char*, 9> kScreens{
        "canvas_createAccount", "canvas_selectDevice", "canvas_findDevice",  "canvas_mainMenu",     "canvas_gamePlay",
        "canvas_graph",         "canvas_tutorial",     "canvas_editProfile", "canvas_changeProfile"};

    explicit Navigation(engine::testing::Fixture& fixture) : f(fixture) {
        engine::Element* holder = f.AddScreen("gameController", false);
        gc = holder->AddComponent<GameController>();
        gc->canvas_createAccount = f.AddScreen("canvas_createAccount");
        gc->canvas_selectDevice = f.AddScreen("canvas_selectDevice");
        gc->canvas_findDevice = f.AddScreen("canvas_findDevice");
        gc->canvas_mainMenu = f.AddScreen("canvas_mainMenu");
        gc->canvas_gamePlay = f.AddScreen("canvas_gamePlay");
        gc->canvas_graph = f.AddScreen("canvas_graph");
        gc->canvas_tutorial = f.AddScreen("canvas_tutorial");
        gc->canvas_editProfile = f.AddScreen("canvas_editProfile");
        gc->canvas_changeProfile = f.AddScreen("canvas_changeProfile");
        holder->SetActive(true);
    }

    engine::Element* Screen(const std::string& name) const { return f.Root().FindChild(name); }

    // The shown screens, in the controller's order of fields.
    std::vector<std::string> ShownScreens() const {
        std::vector<std::string> shown;
        for (const char* name : kScreens)
            if (Screen(name)->IsShown()) shown.emplace_back(name);
        return shown;
    }

    // Shows this screen alone, as if the player had got there.
    void Open(const std::string& name) const {
        for (const char* s : kScreens) Screen(s)->SetActive(name == s);
    }

    // A control in the middle of a screen.
    engine::Element* AddButton(const std::string& screen, const std::string& name, std::function<void()> action) const {
        engine::Element* b = Screen(screen)->AddChild(name);
        b->Place({0.5f, 0.5f}, {0, 0}, {300, 120});
        b->AddComponent<engine::Button>()->AddListener(std::move(action));
        return b;
    }

    engine::testing::Fixture& f;
    GameController* gc = nullptr;
};

// The controller of a run that starts afresh: the store held in memory emptied, so that its
// first frame reads the save file (or finds none) as a start does.
inline Navigation FreshNavigation(engine::testing::Fixture& f) {
    ResetStore();
    return Navigation(f);
}

}  // namespace shell::testing
