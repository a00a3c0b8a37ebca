// facematch: parses the host options, opens the window and runs the game's scenes.
#include <cstdio>
#include <string>
#include <vector>

#include "app/demo_scene.hpp"
#include "engine/scene_manager.hpp"
#include "platform/sdl/sdl_host.hpp"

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
    engine::SceneManager& scenes = host.GetEngine().Scenes();
    scenes.Register("demo", {nullptr, [](engine::Element& root) { app::BuildDemoScene(root); }});
    scenes.LoadScene("demo");
    return host.Run();
}
