// The headless host most drawing tests here use: a 960 x 540 window, so the 1920 x 1080 canvas
// at half scale, and a scene of one element, "screen", over the whole canvas.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/element.hpp"
#include "platform/sdl/sdl_host.hpp"

namespace sdltest {

inline platform::SdlHostConfig HalfScaleConfig(const std::filesystem::path& dataDir) {
    platform::SdlHostConfig o;
    o.headless = true;
    o.screenWidth = 960;
    o.screenHeight = 540;  // canvas 1920 x 1080 at half scale
    o.dataDir = dataDir;
    return o;
}

// Registers the scene `name` and loads it. It is built on the next frame: from then `screen`
// points to its one element, stretched over the canvas, which `dress` may add to.
inline void LoadScreenScene(platform::SdlHost& host, const std::string& name, engine::Element*& screen,
                            std::function<void(engine::Element&)> dress = nullptr) {
    host.GetEngine().Scenes().Register(name, {nullptr, [&screen, dress](engine::Element& root) {
                                                  screen = root.AddChild("screen");
                                                  screen->Stretch();
                                                  if (dress) dress(*screen);
                                              }});
    host.GetEngine().Scenes().LoadScene(name);
}

}  // namespace sdltest
