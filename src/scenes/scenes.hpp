// The game's two scenes: the start-up scene (language, loading) and the main scene.
#pragma once

#include "engine/scene_manager.hpp"

namespace scenes {

inline constexpr const char* kStartupScene = "startup";
inline constexpr const char* kMainScene = "main";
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

}  // namespace scenes
