// facematch: parses the host options, opens the window and runs the game's scenes.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/services.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "scenes/scenes.hpp"
#include "shell/game_controller.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    platform::HostOptions options = platform::ParseHostOptions(args);
    if (options.help) {
        std::fputs(platform::HostUsage(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "facematch: %s\n%s", options.error.c_str(), platform::HostUsage());
        return 2;
    }
    platform::SdlHost host(options);
    std::string error;
    if (!host.Init(error)) {
        std::fprintf(stderr, "facematch: %s\n", error.c_str());
        return 1;
    }
    // --language answers the first start's question, as the player would.
    if (!options.language.empty() && !engine::Settings().HasKey("language"))
        engine::Settings().SetString("language", options.language);
    engine::SceneManager& scenes = host.GetEngine().Scenes();
    scenes::RegisterScenes(scenes);
    scenes.LoadScene(scenes::kStartupScene);
    if (options.playStage > 0) {
        int stage = options.playStage;
        host.beforeFrame = [stage, started = false](engine::Engine&) mutable {
            auto* gc = shell::GameController::gameController;
            if (started || !gc || !gc->canvas_mainMenu || !gc->canvas_mainMenu->IsShown()) return;
            started = true;
            gc->ClickToSelectStage(stage);
        };
    }
    return host.Run();
}
