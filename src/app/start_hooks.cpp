/*
 * Turns the start actions from the command line into one function that the host calls before each
 * frame. Each hook is a poll: it answers false while what it needs is not on screen and true once
 * it has acted. The chain moves to the next hook only after a true, so a hook whose control never
 * appears holds back those behind it. While another scene than the main one is current, the hooks
 * just wait.
 */
#include "app/start_hooks.hpp"

#include <charconv>
#include <cstdint>
#include <memory>

#include "engine/button.hpp"
#include "engine/dropdown.hpp"
#include "scenes/scenes.hpp"
#include "shell/game_controller.hpp"

namespace app {

namespace {
// The main scene's controls while it is the current scene, else null.
scenes::MainSceneControls* MainScene(engine::Engine& e) { return scenes::MainSceneControlsOf(e.Scenes().Current()); }
}  // namespace

StartHook PlayStageHook(int stage) {
    return [stage](engine::Engine& e) {
        scenes::MainSceneControls* main = MainScene(e);
        if (!main || !main->menu->IsShown()) return false;
        engine::SendMessage(main->controller->element(), shell::GameController::kClickToSelectStage,
                            static_cast<int32_t>(stage));
        return true;
    };
}

StartHook PressHook(std::string path) {
    return [path = std::move(path)](engine::Engine& e) {
        engine::Scene* scene = e.Scenes().Current();
        if (!MainScene(e)) return false;
        // The path is looked up afresh at each call, so no element pointer is kept from one frame
        // to the next.
        engine::Element* control = scene->Root().FindChild(path);
        auto* button = control && control->IsShown() ? control->GetComponent<engine::Button>() : nullptr;
        if (!button) return false;
        e.SetSelectedControl(control);
        button->Click();
        return true;
    };
}

StartHook ShowResultsHook(std::string view) {
    // Works in two steps across frames. The opened flag lives in the lambda, so the menu's control
    // is clicked once, and the answer stays false until the results screen shows.
    return [view = std::move(view), opened = false](engine::Engine& e) mutable {
        scenes::MainSceneControls* main = MainScene(e);
        if (!main) return false;
        if (!opened) {
            if (main->menu->IsShown()) {
                opened = true;
                main->openResults->GetComponent<engine::Button>()->Click();
            }
            return false;
        }
        if (!main->graph->IsShown()) return false;
        // "day" changes nothing and leaves the screen as it opened. The time range takes 1 for
        // week and 2 for month.
        if (view == "classic")
            main->showClassic->GetComponent<engine::Button>()->Click();
        else if (view != "day")
            main->timeRange->SetValue(view == "week" ? 1 : 2);
        return true;
    };
}

std::function<void(engine::Engine&)> ChainStartHooks(const std::vector<StartAction>& actions) {
    std::vector<StartHook> hooks;
    for (const StartAction& a : actions) {
        switch (a.kind) {
            case StartAction::Kind::PlayStage: {
                int stage = 0;
                std::from_chars(a.value.data(), a.value.data() + a.value.size(), stage);
                hooks.push_back(PlayStageHook(stage));
                break;
            }
            case StartAction::Kind::Press: hooks.push_back(PressHook(a.value)); break;
            case StartAction::Kind::ShowResults: hooks.push_back(ShowResultsHook(a.value)); break;
        }
    }
    // The empty function tells the host there is nothing to call; calling it would throw.
    if (hooks.empty()) return nullptr;
    // The position is kept between calls, and at most one hook runs a frame. Past the last hook
    // the function does nothing.
    return [hooks = std::move(hooks), next = size_t{0}](engine::Engine& e) mutable {
        if (next < hooks.size() && hooks[next](e)) ++next;
    };
}

}  // namespace app
