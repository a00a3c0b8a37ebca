// The desktop host's command-line options.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/host_config.hpp"

namespace app {

// The largest width or height --screen accepts.
inline constexpr int kMaxScreenSide = 8192;

// The host's own settings, and what the program itself takes.
struct HostOptions : platform::SdlHostConfig {
    std::filesystem::path uiTree;
    std::string language;  // choose a language at start (a language row's code), as a player would
    std::string bluezBus;  // D-Bus address of the BlueZ to use (a simulated joypad); empty: the system bus
    int playStage = 0;     // start a game on this stage as soon as the menu is up (demos, screenshots)
    // Controls of the main scene (paths from its root) pressed in turn, each once it is shown.
    std::vector<std::string> press;
    std::string showResults;  // open "My results" in this view once the menu is up: day, week, month, classic
    bool help = false;
    std::string error;  // set when the options could not be read
};

HostOptions ParseHostOptions(const std::vector<std::string>& args);
std::string HostUsage();

}  // namespace app
