// The desktop host's frame loop: coming back to the foreground is passed on to the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/sdl/sdl_host.hpp"

namespace {

TEST(SdlHost, RegainingFocusOrTheForegroundCallsResumed) {
    const auto data = std::filesystem::temp_directory_path() / ("facematch-host-test-" + std::to_string(::getpid()));
    platform::SdlHostConfig o;
    o.headless = true;
    o.screenWidth = 320;
    o.screenHeight = 240;
    o.dataDir = data;
    platform::SdlHost host(o);
    std::string error;
    ASSERT_TRUE(host.Init(error)) << error;
    int resumed = 0;
    host.resumed = [&] { ++resumed; };
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(resumed, 2);
    std::filesystem::remove_all(data);
}

}  // namespace
