// Which screen opens, how controls move between screens, and how a stage's game begins.
#include "shell/game_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "game/game_logit.hpp"
#include "game/tutorial_controller.hpp"
#include "localization/localization_manager.hpp"
#include "profiles/data_controller.hpp"

namespace shell {

GameController* GameController::gameController = nullptr;

namespace {
// Above this diagonal, and shorter than 2:1, a screen is a tablet's.
constexpr float kTabletMinDiagonalInches = 6.5f;
}  // namespace

GameController::~GameController() {
    if (gameController == this) gameController = nullptr;
    if (profiles::FirstRunFlag::registered == this) profiles::FirstRunFlag::registered = nullptr;
}

const char* GameController::DeviceTypeName(DeviceType type) {
    return type == DeviceType::Tablet ? "Tablet" : "Phone";
}

void GameController::OnCreate() {
    // Registered at creation rather than at the first frame: the screens' components built after
    // it find it in any of their steps, their own first-frame steps included.
    gameController = this;
    profiles::FirstRunFlag::registered = this;

    // The handlers that take at most one plain argument can also be reached by message.
    OnMessage(kClickToSelectStage, &GameController::ClickToSelectStage);
    OnMessage(kSetPreviousCanvas, &GameController::SetPreviousCanvas);
    OnMessage(kMoveToPreviousStage, &GameController::MoveToPreviousStage);
    OnMessage(kClickToOpenURL, &GameController::ClickToOpenURL);
    OnMessage(kClickToChangeLanguage, &GameController::ClickToChangeLanguage);

    deviceType = GetDeviceType();
    Log(DeviceTypeName(deviceType));
}

float GameController::DeviceDiagonalSizeInInches() const {
    const engine::DisplayService& screen = engine::Display();
    float dpi = screen.Dpi();
    float w = static_cast<float>(screen.Width()) / dpi;
    float h = static_cast<float>(screen.Height()) / dpi;
    return std::sqrt(w * w + h * h);
}

GameController::DeviceType GameController::GetDeviceType() const {
    const engine::DisplayService& screen = engine::Display();
    int larger = std::max(screen.Width(), screen.Height());
    int smaller = std::min(screen.Width(), screen.Height());
    // A screen without a short side has no sensible aspect: it cannot be a tablet's.
    if (smaller <= 0) return DeviceType::Phone;
    int ratio = larger / smaller;
    // A density of 0 makes the diagonal infinite, and the aspect alone decides.
    bool large = DeviceDiagonalSizeInInches() > kTabletMinDiagonalInches;
    return large && ratio < 2 ? DeviceType::Tablet : DeviceType::Phone;
}

void GameController::OnFirstFrame() {
    // The key is only looked at when a store was read: a missing or unreadable file is a first run.
    bool returning = profiles::DataController::LoadPlayerData() && engine::Settings().HasKey("id");
    engine::SetShown(canvas_createAccount, !returning);
    engine::SetShown(canvas_selectDevice, false);
    engine::SetShown(canvas_findDevice, false);
    engine::SetShown(canvas_mainMenu, returning);
    engine::SetShown(canvas_gamePlay, false);
    engine::SetShown(canvas_graph, false);
    engine::SetShown(canvas_tutorial, false);
    engine::SetShown(canvas_editProfile, false);
    engine::SetShown(canvas_changeProfile, false);
    firstTimeExist = !returning;
}

void GameController::ClickToSelectStage(int32_t stage) {
    engine::SetShown(canvas_mainMenu, false);
    engine::SetShown(canvas_gamePlay, true);
    engine::SendMessage(canvas_gamePlay, game::GameLogit::kStartGame, stage);
    if (firstTimeExist) {
        engine::SetShown(canvas_tutorial, true);
        firstTimeExist = false;
        // The face game has started its countdown: the overlay pauses it before it advances.
        engine::SendMessage(canvas_tutorial, game::TutorialController::kPauseGame_showScene);
    }
}

engine::Element* GameController::SelectedScreen() {
    engine::Engine* engine = engine::Engine::Current();
    engine::Element* selected = engine ? engine->SelectedControl() : nullptr;
    return selected ? selected->Screen() : nullptr;
}

void GameController::MoveToNextStage(engine::Element* canvas_next) {
    // The screen is looked up before showing the next one, which may change the selection.
    engine::Element* current = SelectedScreen();
    engine::SetShown(canvas_next, true);
    engine::SetShown(current, false);
}

void GameController::SetPreviousCanvas() {
    if (engine::Element* current = SelectedScreen()) canvas_previous = current;
}

void GameController::MoveToPreviousStage() {
    engine::Element* current = SelectedScreen();
    if (!current) return;
    engine::SetShown(current, false);
    engine::SetShown(canvas_previous.Get(), true);
}

void GameController::EnableElement(engine::Element* e) { engine::SetShown(e, true); }

void GameController::DisableElement(engine::Element* e) { engine::SetShown(e, false); }

void GameController::ClickToOpenURL(std::string url) { engine::App().OpenURL(url); }

void GameController::ClickToChangeLanguage(std::string lang) {
    auto* manager = localization::LocalizationManager::instance;
    if (!manager) {
        Log("No localization manager: language " + lang + " not loaded");
        return;
    }
    if (lang == manager->currentLanguage) return;
    manager->LoadLocalizedText(lang);
}


}  // namespace shell
