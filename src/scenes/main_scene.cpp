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
    s.canvas_createAccount = BuildCreateAccountScreen(root, s, false);
    s.canvas_selectDevice = BuildSelectDeviceScreen(root, s);
    s.canvas_findDevice = BuildFindDeviceScreen(root, s);
    s.canvas_mainMenu = BuildMainMenuScreen(root, s);
    s.canvas_gamePlay = BuildGamePlayScreen(root, s);
    s.canvas_graph = BuildGraphScreen(root, s);
    s.canvas_editProfile = BuildCreateAccountScreen(root, s, true);
    s.canvas_changeProfile = BuildChangeProfileScreen(root, s);
    s.canvas_tutorial = BuildTutorialScreen(root, s);  // drawn over the gameplay screen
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
    for (engine::Element* screen : {s.canvas_createAccount, s.canvas_editProfile}) {
        auto* account = screen->GetComponent<profiles::CreateAccount>();
        bool edit = screen == s.canvas_editProfile;
        account->canvas_nextScene = edit ? s.canvas_mainMenu : s.canvas_selectDevice;
        account->canvas_nextScene_skipBTE = s.canvas_mainMenu;
        // The edit screen goes back from its top corner; a further profile is given up by its
        // cancel button beside the save button.
        OnClick(screen->FindChild(edit ? "btn_MoveToPreviousStage" : "group_form/group_btnCreate/btn_MoveToPreviousStage"),
                back);
    }

    OnClick(s.canvas_selectDevice->FindDescendant("btn_skip"), to(s.canvas_mainMenu));

    engine::Element* tools = s.canvas_mainMenu->FindChild("group_tools");
    OnClick(tools->FindChild("btn_MoveToNextStage_canvas_graph"), open(s.canvas_graph));
    OnClick(tools->FindChild("btn_MoveToNextStage_canvas_editProfile"), open(s.canvas_editProfile));
    // The player panel: the chooser opens only when there is another profile to change to.
    auto* profile = s.canvas_mainMenu->GetComponent<profiles::SetProfile>();
    profile->canvas_createAccount = s.canvas_createAccount;
    profile->canvas_changeProfile = s.canvas_changeProfile;
    OnClick(s.canvas_mainMenu->FindChild("popup_cannotChangeProfile/card/btn_MoveToNextStage_canvas_createAccount"),
            open(s.canvas_createAccount));
    OnClick(tools->FindChild("btn_MoveToNextStage_canvas_changeProfile"), [gc, profile] {
        gc->SetPreviousCanvas();
        profile->ClickToMoveToChangeProfilePage();
    });
    OnClick(tools->FindChild("btn_MoveToNextStage_canvas_selectDevice"), open(s.canvas_selectDevice));

    OnClick(s.canvas_graph->FindChild("btn_MoveToPreviousStage"), back);
    s.canvas_changeProfile->GetComponentInChildren<profiles::ChangeProfile>()->canvas_profile = s.canvas_mainMenu;
    OnClick(s.canvas_changeProfile->FindChild("group_btnSelectUser/btn_MoveToPreviousStage"), back);
    OnClick(s.canvas_changeProfile->FindChild("btn_MoveToNextStage_canvas_createAccount"), open(s.canvas_createAccount));

    // Leaving a game: it is reset (its sounds fade), then the menu opens.
    game::GameLogit* game = s.game;
    auto leaveGame = [gc, game, menu = s.canvas_mainMenu] {
        game->ResetGame();
        gc->MoveToNextStage(menu);
    };
    // Back asks first while a game is under way (Escape and a phone's Back too).
    auto* leaveQuestion = s.canvas_gamePlay->FindChild("popup_leaveGame")->GetComponent<game::LeaveGameQuestion>();
    leaveQuestion->onLeave = leaveGame;
    OnClick(s.btn_back_game, [leaveQuestion] { leaveQuestion->ClickToAsk(); });
    OnBack(s.btn_back_game, [leaveQuestion] { leaveQuestion->ClickToAsk(); });
    OnClick(s.canvas_gamePlay->FindDescendant("btn_MoveToNextStage_canvas_mainMenu"), leaveGame);
    OnClick(s.canvas_gamePlay->FindDescendant("btn_DisableElement_popup_missingStage"), leaveGame);

    game->canvas_tutorial = s.canvas_tutorial;
    game->bg_tutorial = s.bg_tutorial;
    s.tutorial->btn_back_game = s.btn_back_game;
    WireJoypad(s);
}

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(kStartupScene, {nullptr, BuildStartupScene});
    scenes.Register(kMainScene, {PrepareMainScene, BuildMainScene});
}

}  // namespace scenes
