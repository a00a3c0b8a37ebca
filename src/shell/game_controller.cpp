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
    Withdraw(this);
}

const char* GameController::DeviceTypeName(DeviceType type) { return type == DeviceType::Tablet ? "Tablet" : "Phone"; }

void GameController::OnCreate() {
    // Registered at creation rather than at the first frame: the screens' components built after
    // it find it in any of their steps, their own first-frame steps included.
    gameController = this;

    // The handlers that take at most one plain argument can also be reached by message.
    OnMessage(kClickToSelectStage, &GameController::ClickToSelectStage);
    OnMessage(kSetPreviousCanvas, &GameController::SetPreviousCanvas);
    OnMessage(kMoveToPreviousStage, &GameController::MoveToPreviousStage);
    OnMessage(kClickToOpenURL, &GameController::ClickToOpenURL);
    OnMessage(kClickToChangeLanguage, &GameController::ClickToChangeLanguage);

    deviceType = GetDeviceType();
    Log(DeviceTypeName(deviceType));
    Provide(this);
}

float GameController::DeviceDiagonalSizeInInches() const {
    const engine::DisplayService& screen = engine::Display();
    // The measured densities, not the rounded class a phone reports as its single figure.
    float w = static_cast<float>(screen.Width()) / screen.HorizontalDpi();
    float h = static_cast<float>(screen.Height()) / screen.VerticalDpi();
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
    // The store is read in the background from the start-up scene on: if it is not in yet, no
    // screen shows until it is, and the frames go on meanwhile.
    profiles::DataController::BeginLoadPlayerData();
    if (!profiles::DataController::IsLoadingPlayerData()) {
        OpenFirstScreen();
        return;
    }
    for (engine::Element* screen : {canvas_createAccount, canvas_selectDevice, canvas_findDevice, canvas_mainMenu,
                                    canvas_gamePlay, canvas_graph, canvas_tutorial, canvas_editProfile, canvas_changeProfile})
        engine::SetShown(screen, false);
    StartRoutine(WaitToOpenFirstScreen());
}

void GameController::OnFrame() { profiles::DataController::Update(); }

engine::Routine GameController::WaitToOpenFirstScreen() {
    while (profiles::DataController::IsLoadingPlayerData()) co_await engine::NextFrame();
    OpenFirstScreen();
}

void GameController::OpenFirstScreen() {
    // A returning start needs the default player in the store; without it the only profile
    // becomes the default, several ask the player to choose, and none is a first run.
    profiles::DataController::LoadPlayerData();
    using Start = profiles::DataController::StartScreen;
    const Start start = profiles::DataController::ResolveDefaultPlayer();
    engine::SetShown(canvas_createAccount, start == Start::CreateAccount);
    engine::SetShown(canvas_selectDevice, false);
    engine::SetShown(canvas_findDevice, false);
    engine::SetShown(canvas_mainMenu, start == Start::MainMenu);
    engine::SetShown(canvas_gamePlay, false);
    engine::SetShown(canvas_graph, false);
    engine::SetShown(canvas_tutorial, false);
    engine::SetShown(canvas_editProfile, false);
    engine::SetShown(canvas_changeProfile, start == Start::ChooseProfile);
    firstTimeExist = start == Start::CreateAccount;
    // The player must pick a profile: the chooser's back control leads back to the chooser.
    if (start == Start::ChooseProfile) canvas_previous = canvas_changeProfile;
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
