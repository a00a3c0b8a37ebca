// The desktop host's command-line options.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/host_config.hpp"

namespace app {

// The largest width or height --screen accepts.
inline constexpr int kMaxScreenSide = 8192;

// One thing the program does by itself once the main menu is up (demos, screenshots).
struct StartAction {
    enum class Kind { PlayStage, Press, ShowResults };
    Kind kind;
    std::string value;  // the stage number, the control's path or the results view
    bool operator==(const StartAction&) const = default;
};

// The host's own settings, and what the program itself takes.
struct HostOptions : platform::SdlHostConfig {
    std::filesystem::path uiTree;
    std::string language;  // choose a language at start (a language row's code), as a player would
    std::string bluezBus;  // D-Bus address of the BlueZ to use (a simulated joypad); empty: the system bus
    // --play-stage, --press and --show-results in the order given: each starts once the one
    // before it is done. A repeated --play-stage or --show-results keeps its first place and
    // takes the later value; every --press is an action of its own.
    std::vector<StartAction> start;
    bool help = false;
    std::string error;  // set when the options could not be read
};

HostOptions ParseHostOptions(const std::vector<std::string>& args);
std::string HostUsage();

}  // namespace app
