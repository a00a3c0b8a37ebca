// The desktop host's command-line options.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct HostOptions {
    int screenWidth = 0;  // 0: the window's own size
    int screenHeight = 0;
    float dpi = 0.0f;  // 0: what the display reports
    bool fullscreen = false;
    bool headless = false;
    std::filesystem::path screenshot;
    int frames = 30;
    std::filesystem::path dataDir;
    std::filesystem::path assets;
    std::filesystem::path uiTree;
    std::string language;  // choose a language at start ("english" or "thai"), as a player would
    int playStage = 0;     // start a game on this stage as soon as the menu is up (demos, screenshots)
    std::string showResults;  // open "My results" in this view once the menu is up: day, week, month, classic
    bool help = false;
    std::string error;  // set when the options could not be read
};

HostOptions ParseHostOptions(const std::vector<std::string>& args);
const char* HostUsage();

}  // namespace app
