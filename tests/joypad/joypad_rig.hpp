// Small rigs for the joypad tests: a headless engine with its scripted radio, a face game with
// a probe beside it, the connection panels, two status buttons and the link under test.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/image.hpp"
#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"
#include "game/game_logit.hpp"
#include "joypad/set_main_menu.hpp"
#include "localization/localization_manager.hpp"
#include "shell/game_controller.hpp"

namespace joypad::testing {

// Records the answers that reach the face game's element, with the frame they arrived in.
class AnswerProbe : public engine::Component {
public:
    std::vector<std::string> got;
    std::vector<uint64_t> frames;
    AnswerProbe() {
        OnMessage(game::GameLogit::kClickToCheckCorrectFace, &AnswerProbe::Answer);
        OnMessage(game::GameLogit::kClickToRestartGame, &AnswerProbe::Restart);
    }
    void Answer(bool same) { Note(same ? "same" : "different"); }
    void Restart() { Note("restart"); }

private:
    void Note(const char* what) {
        got.emplace_back(what);
        frames.push_back(engine::Engine::Current()->FrameCount());
    }
};

// What every joypad rig shares.
struct BaseRig {
    engine::testing::Fixture f;
    engine::Element* game = nullptr;
    game::GameLogit* logit = nullptr;
    AnswerProbe* answers = nullptr;
    engine::Element* statusPortrait = nullptr;
    engine::Element* statusLandscape = nullptr;
    std::shared_ptr<const engine::Sprite> connectedPicture;
    std::shared_ptr<const engine::Sprite> disconnectedPicture;
    localization::LocalizationManager* texts = nullptr;

    BaseRig() {
        f.Resources().AddSprite("ui/joypad_on");
        f.Resources().AddSprite("ui/joypad_off");
        connectedPicture = f.Resources().LoadSprite("ui/joypad_on");
        disconnectedPicture = f.Resources().LoadSprite("ui/joypad_off");
        // A string table of the three status texts, on a manager that is never created.
        texts = f.AddScreen("localization", false)->AddComponent<localization::LocalizationManager>();
        texts->localizedText = {{"btn_bluetoothConnect", "Connected"},
                                {"btn_bluetoothDisconnect", "Not connected"},
                                {"btn_bluetoothDisconnecting", "Disconnecting..."},
                                {"joypad_signal_strong", "strong"},
                                {"joypad_signal_fair", "fair"},
                                {"joypad_signal_weak", "weak"},
                                {"joypad_problem_off", "This device's Bluetooth is off"},
                                {"joypad_problem_missing", "Bluetooth is not available here"},
                                {"joypad_problem_notAllowed", "facematch may not use Bluetooth: allow it in the settings"},
                                {"joypad_lastButton", "Last button pressed:"},
                                {"joypad_button_same", "Same"},
                                {"joypad_button_different", "Different"},
                                {"joypad_button_other", "another button"},
                                {"joypad_lastButton_none", "Press a button on the joypad to try it."}};
        localization::LocalizationManager::instance = texts;
        game = f.AddScreen("canvas_gamePlay");
        logit = game->AddComponent<game::GameLogit>();
        answers = game->AddComponent<AnswerProbe>();
    }

    // The navigation controller is there (the joypad paths start radio work only then).
    void WithNavigation() {
        auto* gc = f.AddScreen("gameController", false)->AddComponent<shell::GameController>();
        shell::GameController::gameController = gc;
        shell::NavigationFacts::Provide(gc);
    }

    // A status button following one kind of joypad, on a menu element.
    engine::Element* AddStatusButton(engine::Element* menu, const std::string& name, JoypadKind kind) {
        engine::Element* e = menu->AddChild(name);
        e->AddComponent<engine::Image>();
        auto* button = e->AddComponent<engine::Button>();
        e->AddChild("label")->AddComponent<engine::Text>();
        auto* status = e->AddComponent<SetMainMenu>();
        status->btn_bluetooth = button;
        status->sprite_connected = connectedPicture;
        status->sprite_disconnected = disconnectedPicture;
        status->kind = kind;
        return e;
    }
    static std::string Label(engine::Element* status) { return status->GetComponentInChildren<engine::Text>()->text; }
    bool ShowsConnectedPicture(engine::Element* status) const {
        return status->GetComponent<engine::Image>()->sprite == connectedPicture;
    }
    static bool Enabled(engine::Element* status) { return status->GetComponent<engine::Button>()->interactable; }

    // Frames of 1/60 s until `done` holds or `seconds` have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds = 10.0f) {
        for (float t = 0; t <= seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            f.Frame();
        }
        return done();
    }
    int Calls(const std::string& call) {
        int n = 0;
        for (const auto& c : f.Ble().calls) n += c == call;
        return n;
    }
};

}  // namespace joypad::testing
