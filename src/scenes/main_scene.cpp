// The main scene: the navigation controller, the nine screens, and the wiring between them.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services.hpp"
#include "game/game_logit.hpp"
#include "game/leave_game_question.hpp"
#include "game/tutorial_controller.hpp"
#include "profiles/change_profile.hpp"
#include "profiles/create_account.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/set_profile.hpp"
#include "scenes/scenes.hpp"
#include "scenes/screens.hpp"
#include "scenes/ui.hpp"
#include "shell/game_controller.hpp"

namespace scenes {

namespace {
// Threads that decode the first screens' pictures, the loader's own among them.
constexpr size_t kPreloadThreads = 3;

// Runs the controller's operation when the control is pressed.
void OnClick(engine::Element* control, std::function<void()> action) {
    if (!control) return;
    if (auto* b = control->GetComponent<engine::Button>()) b->AddListener(std::move(action));
}
}  // namespace

void PrepareMainScene(engine::LoadProgress& progress) {
    // What the first screens show is decoded ahead (the menu's stage previews among it); the
    // rest of a stage's faces and the tutorial's pages are decoded when they are first shown,
    // so that pictures not on screen take no memory.
    std::vector<std::string> pictures;
    for (const char* folder : {"ui", "avatar"})
        for (const auto& sprite : engine::Resources().LoadAllSprites(folder)) pictures.push_back(sprite->path);
    for (std::string& picture : MainMenuFirstPictures()) pictures.push_back(std::move(picture));
    // A few threads decode side by side: a face takes milliseconds, and where there is no big
    // store to wait for, this is what the first screen waits for.
    std::atomic<size_t> next{0};
    std::mutex doneMutex;
    size_t done = 0;
    auto decode = [&] {
        for (size_t i = next++; i < pictures.size(); i = next++) {
            engine::Resources().Preload(pictures[i]);
            std::lock_guard lock(doneMutex);
            progress.Set(static_cast<float>(++done) / static_cast<float>(pictures.size()));
        }
    };
    const size_t helpers = std::min<size_t>(kPreloadThreads - 1, std::thread::hardware_concurrency() / 2);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(decode);
    decode();
    for (std::thread& t : threads) t.join();
    progress.Set(1.0f);
    // The screens that need the store come up with it: its background read is done first.
    profiles::DataController::WaitForBackgroundWork();
}

void BuildMainScene(engine::Element& root) {
    MainScreens s;
    engine::Element* controllerElement = root.AddChild(kControllerElement);
    auto* gc = controllerElement->AddComponent<shell::GameController>();
    s.controller = gc;

    BuildJoypadLinks(root, s);
    const CreateAccountScreen create = BuildCreateAccountScreen(root, s, false);
    const SelectDeviceScreen selectDevice = BuildSelectDeviceScreen(root, s);
    s.canvas_createAccount = create.screen;
    s.canvas_selectDevice = selectDevice.screen;
    s.canvas_findDevice = BuildFindDeviceScreen(root, s);
    const MainMenuScreen menu = BuildMainMenuScreen(root, s);
    s.canvas_mainMenu = menu.screen;
    const GamePlayScreen play = BuildGamePlayScreen(root, s);
    s.canvas_gamePlay = play.screen;
    s.game = play.game;
    const GraphScreen graph = BuildGraphScreen(root, s);
    s.canvas_graph = graph.screen;
    const CreateAccountScreen edit = BuildCreateAccountScreen(root, s, true);
    s.canvas_editProfile = edit.screen;
    const ChangeProfileScreen change = BuildChangeProfileScreen(root, s);
    s.canvas_changeProfile = change.screen;
    const TutorialScreen tutorial = BuildTutorialScreen(root, s);  // drawn over the gameplay screen
    s.canvas_tutorial = tutorial.screen;
    s.canvas_disconnectWarning = BuildJoypadWarning(root, s);  // last: over everything
    AddJoypadStatusButtons(s.canvas_mainMenu, s);

    gc->canvas_createAccount = s.canvas_createAccount;
    gc->canvas_selectDevice = s.canvas_selectDevice;
    gc->canvas_findDevice = s.canvas_findDevice;
    gc->canvas_mainMenu = s.canvas_mainMenu;
    gc->canvas_gamePlay = s.canvas_gamePlay;
    gc->canvas_graph = s.canvas_graph;
    gc->canvas_tutorial = s.canvas_tutorial;
    gc->canvas_editProfile = s.canvas_editProfile;
    gc->canvas_changeProfile = s.canvas_changeProfile;

    auto* controls = controllerElement->AddComponent<MainSceneControls>();
    controls->controller = gc;
    controls->menu = menu.screen;
    controls->graph = graph.screen;
    controls->openResults = menu.openResults;
    controls->showClassic = graph.showClassic;
    controls->timeRange = graph.timeRange;

    // Opening a screen remembers where the player came from; its back control returns there.
    auto open = [gc](engine::Element* target) {
        return [gc, target] {
            gc->SetPreviousCanvas();
            gc->MoveToNextStage(target);
        };
    };
    auto back = [gc] { gc->MoveToPreviousStage(); };
    auto to = [gc](engine::Element* target) { return [gc, target] { gc->MoveToNextStage(target); }; };

    // Accounts: the first profile leads to the joypad offer, later ones straight to the menu.
    // The edit screen goes back from its top corner; a further profile is given up by its
    // cancel button beside the save button.
    for (const CreateAccountScreen* screen : {&create, &edit}) {
        auto* account = screen->screen->GetComponent<profiles::CreateAccount>();
        account->canvas_nextScene = screen == &edit ? s.canvas_mainMenu : s.canvas_selectDevice;
        account->canvas_nextScene_skipBTE = s.canvas_mainMenu;
        OnClick(screen->back, back);
    }

    OnClick(selectDevice.skip, to(s.canvas_mainMenu));

    OnClick(menu.openResults, open(s.canvas_graph));
    OnClick(menu.openEditProfile, open(s.canvas_editProfile));
    // The player panel: the chooser opens only when there is another profile to change to.
    auto* profile = s.canvas_mainMenu->GetComponent<profiles::SetProfile>();
    profile->canvas_createAccount = s.canvas_createAccount;
    profile->canvas_changeProfile = s.canvas_changeProfile;
    OnClick(menu.newProfile, open(s.canvas_createAccount));
    OnClick(menu.openChangeProfile, [gc, profile] {
        gc->SetPreviousCanvas();
        profile->ClickToMoveToChangeProfilePage();
    });
    OnClick(menu.openSelectDevice, open(s.canvas_selectDevice));

    OnClick(graph.back, back);
    change.chooser->canvas_profile = s.canvas_mainMenu;
    OnClick(change.back, back);
    OnClick(change.newProfile, open(s.canvas_createAccount));

    // Leaving a game: it is reset (its sounds fade), then the menu opens.
    game::GameLogit* game = s.game;
    auto leaveGame = [gc, game, menu = s.canvas_mainMenu] {
        game->ResetGame();
        gc->MoveToNextStage(menu);
    };
    // Back asks first while a game is under way (Escape and a phone's Back too).
    game::LeaveGameQuestion* leaveQuestion = play.leaveQuestion;
    leaveQuestion->onLeave = leaveGame;
    OnClick(play.back, [leaveQuestion] { leaveQuestion->ClickToAsk(); });
    OnBack(play.back, [leaveQuestion] { leaveQuestion->ClickToAsk(); });
    OnClick(play.resultToMenu, leaveGame);
    OnClick(play.missingStageOk, leaveGame);

    game->canvas_tutorial = s.canvas_tutorial;
    game->bg_tutorial = tutorial.backdrop;
    tutorial.controller->btn_back_game = play.back;
    WireJoypad(s);
}

MainSceneControls* MainSceneControlsOf(engine::Scene* scene) {
    if (!scene || scene->Name() != kMainScene) return nullptr;
    engine::Element* controller = scene->Root().FindChild(kControllerElement);
    return controller ? controller->GetComponent<MainSceneControls>() : nullptr;
}

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(kStartupScene, {nullptr, BuildStartupScene});
    scenes.Register(kMainScene, {PrepareMainScene, BuildMainScene});
}

}  // namespace scenes
