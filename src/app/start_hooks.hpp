// What the program does by itself once the main menu is up (demos, screenshots): start a
// stage, press controls, open the results, one after the other in the order asked.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/host_options.hpp"
#include "engine/engine.hpp"

namespace app {

// One thing done as a player would do it; called before each frame until it answers true.
using StartHook = std::function<bool(engine::Engine&)>;

// Asks the navigation controller to start `stage` once the menu is shown, as a stage button would.
StartHook PlayStageHook(int stage);
// Presses the control at `path` (from the main scene's root) once it is shown; it becomes the
// selected control, as under a finger.
StartHook PressHook(std::string path);
// Opens the results from the menu's control once the menu is shown, then picks `view` (day,
// week, month or classic) once the results screen is.
StartHook ShowResultsHook(std::string view);

// The hooks `actions` ask for, as one hook for the host's frame: each starts once the one before
// it is done.
std::function<void(engine::Engine&)> ChainStartHooks(const std::vector<StartAction>& actions);

}  // namespace app
