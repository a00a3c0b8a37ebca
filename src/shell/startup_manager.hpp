// The start-up scene's loader: waits for a string table, then loads the main scene with progress.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/text.hpp"

namespace shell {

class StartupManager : public engine::Component {
public:
    // Set when the scene is built.
    std::string sceneName = "main";      // the scene that replaces the start-up scene
    engine::Text* lb_loading = nullptr;  // the progress label; must not sit on this element

    void OnFirstFrame() override;

    // "Loading: 45.60 %" for a progress of 0.456.
    static std::string LoadingText(float progress);

private:
    engine::Routine WaitToLoad();
    engine::Routine LoadAsynchronously();
    void ShowLabel(bool shown);
};

}  // namespace shell
