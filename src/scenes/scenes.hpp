// The game's two scenes: the start-up scene (language, loading) and the main scene.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/scene_manager.hpp"

namespace engine {
class Dropdown;
}
namespace shell {
class GameController;
}

namespace scenes {

inline constexpr const char* kStartupScene = "startup";
inline constexpr const char* kMainScene = "main";
inline constexpr const char* kMissingAssetsScene = "missingAssets";
inline constexpr const char* kFolderInUseScene = "folderInUse";
// Elements of the main scene that the host reaches by name (demos, automation).
inline constexpr const char* kControllerElement = "gameController";
inline constexpr char kMainMenuScreen[] = "canvas_mainMenu";
inline constexpr char kGraphScreen[] = "canvas_graph";

// What the host works in the main scene (demos, automation), as the screens' builders hand it
// back; it sits on the controller's element.
struct MainSceneControls : engine::Component {
    shell::GameController* controller = nullptr;
    engine::Element* menu = nullptr;
    engine::Element* graph = nullptr;
    engine::Element* openResults = nullptr;  // the menu's way to the results
    engine::Element* showClassic = nullptr;  // the results' bars view
    engine::Dropdown* timeRange = nullptr;   // the results' day, week or month
};
// The main scene's controls while `scene` is the main scene, else null.
MainSceneControls* MainSceneControlsOf(engine::Scene* scene);

// Registers both scenes with the engine; the game starts by loading kStartupScene.
void RegisterScenes(engine::SceneManager& scenes);

void BuildStartupScene(engine::Element& root);
void BuildMainScene(engine::Element& root);
// The main scene's background work: decoding the pictures its screens show.
void PrepareMainScene(engine::LoadProgress& progress);

// What keeps the game from starting with the assets under `assetRoot` (both string tables
// missing), as a message naming what and where; empty when the game can start. An empty
// `assetRoot` is the installed package's assets.
std::string MissingAssets(const std::filesystem::path& assetRoot);
// A scene that shows that message, and nothing else, in place of the game.
void BuildMissingAssetsScene(engine::Element& root, const std::string& message);
void RegisterMissingAssetsScene(engine::SceneManager& scenes, std::string message);

// A scene that says another game has the data folder open, with "Open read-only" and "Quit".
void BuildFolderInUseScene(engine::Element& root, const std::string& folder, std::function<void()> openReadOnly,
                           std::function<void()> quit);
void RegisterFolderInUseScene(engine::SceneManager& scenes, std::string folder, std::function<void()> openReadOnly,
                              std::function<void()> quit);

}  // namespace scenes
