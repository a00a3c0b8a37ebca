// The game's two scenes: the start-up scene (language, loading) and the main scene.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/scene_manager.hpp"

namespace scenes {

inline constexpr const char* kStartupScene = "startup";
inline constexpr const char* kMainScene = "main";
inline constexpr const char* kMissingAssetsScene = "missingAssets";
inline constexpr const char* kFolderInUseScene = "folderInUse";
// Elements of the main scene that the host reaches by name (demos, automation).
inline constexpr const char* kControllerElement = "gameController";
inline constexpr const char* kMainMenuScreen = "canvas_mainMenu";
inline constexpr const char* kGraphScreen = "canvas_graph";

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
