// Web addresses and data files go to the system through SDL_OpenURL; quitting is SDL's quit event.
#include "platform/sdl/sdl_app.hpp"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace platform {

void SdlApp::OpenURL(std::string_view url) {
    std::string u(url);
    // Only web addresses leave the game; anything else could start another program.
    if (u.rfind("https://", 0) != 0 && u.rfind("http://", 0) != 0) {
        engine::Log("Not opened (not a web address): " + u);
        return;
    }
    if (SDL_OpenURL(u.c_str()) != 0) engine::Log("Could not open " + u + ": " + SDL_GetError());
}

void SdlApp::OpenDataFile(std::string_view fileName) {
    const std::string name(fileName);
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") {
        engine::Log("Not opened (not a file of the data folder): " + name);
        return;
    }
    const std::filesystem::path file = data_ / name;
    // A file: address with every byte outside the unreserved set written as %XX.
    std::string url = "file://";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log("Could not open " + file.string() + ": " + SDL_GetError());
}

void SdlApp::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace platform
