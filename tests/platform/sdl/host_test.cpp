// The desktop host's frame loop: coming back to the foreground is passed on to the program.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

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

// Headless, the host sleeps until something comes: it does not look for events every
// millisecond, and an event pushed by another thread (a joypad's callback, a quit) wakes it.
TEST(SdlHost, HeadlessIdleSleepsUntilAnEventIsPushed) {
    const auto data = std::filesystem::temp_directory_path() / ("facematch-host-idle-" + std::to_string(::getpid()));
    platform::SdlHostConfig o;
    o.headless = true;
    o.screenWidth = 320;
    o.screenHeight = 240;
    o.dataDir = data;
    platform::SdlHost host(o);
    std::string error;
    ASSERT_TRUE(host.Init(error)) << error;
    int frames = 0;
    host.beforeFrame = [&](engine::Engine&) { ++frames; };
    std::thread pusher([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    });
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    EXPECT_EQ(host.Run(), 0) << "the pushed quit ended the wait";
    getrusage(RUSAGE_THREAD, &after);
    pusher.join();
    // Each time a sleeping thread wakes it gives the processor back once: polling every
    // millisecond would be hundreds of times in 0.6 s; the idle host wakes about every
    // quarter second (its longest wait) and for the frames it draws.
    const long wakes = after.ru_nvcsw - before.ru_nvcsw;
    EXPECT_LT(wakes, 40) << frames << " frames";
    std::filesystem::remove_all(data);
}

}  // namespace
