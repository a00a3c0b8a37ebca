// What the program asks of the desktop host; plain values, so that option parsing needs no SDL.
#pragma once

#include <filesystem>

namespace platform {

// What the program asks of the host: the emulated device, the window and where things live.
struct SdlHostConfig {
    int screenWidth = 0;  // 0: the window's own size
    int screenHeight = 0;
    float dpi = 0.0f;  // 0: what the display reports
    bool fullscreen = false;
    bool headless = false;             // no window on the display and no sound device
    std::filesystem::path screenshot;  // write a PNG after `frames` frames, then stop
    int frames = 30;
    std::filesystem::path dataDir;   // empty: the platform's per-user data folder
    std::filesystem::path assets;    // empty: found beside the program or in the build tree
    std::filesystem::path frameLog;  // one line per frame: its number, start, work time, drawn
};

}  // namespace platform
