// Waiting for the localization manager, then polling the main scene's load once per frame.
#include "shell/startup_manager.hpp"

#include "culture/number_format.hpp"
#include "engine/scene_manager.hpp"
#include "engine/services.hpp"
#include "localization/localization_manager.hpp"
#include "profiles/data_controller.hpp"

namespace shell {

std::string StartupManager::LoadingText(float progress) {
    return "Loading: " + culture::FormatNumber(progress * 100.0f, "F2") + " %";
}

void StartupManager::OnFirstFrame() {
    // The save file is read in the background while the player chooses a language and the
    // main scene loads, so that the navigation controller finds the store ready.
    profiles::DataController::BeginLoadPlayerData();
    StartRoutine(WaitToLoad());
}

void StartupManager::ShowLabel(bool shown) {
    if (lb_loading && lb_loading->element()) lb_loading->element()->SetActive(shown);
}

engine::Routine StartupManager::WaitToLoad() {
    ShowLabel(false);
    // The manager lives in the same scene and may register itself after this step: until it
    // does, there is no table and the wait goes on.
    for (;;) {
        auto* manager = localization::LocalizationManager::instance;
        if (manager && manager->GetIsReady()) break;
        co_await engine::NextFrame();
    }
    StartRoutine(LoadAsynchronously());
}

engine::Routine StartupManager::LoadAsynchronously() {
    ShowLabel(true);
    auto load = engine::Scenes().LoadSceneAsync(sceneName);
    // Once the load is done the main scene has replaced this one, this component included.
    while (!load->isDone()) {
        if (lb_loading) lb_loading->text = LoadingText(load->progress());
        co_await engine::NextFrame();
    }
}

}  // namespace shell
