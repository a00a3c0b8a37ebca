// The desktop host's frame loop: coming back to the foreground is passed on to the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/headless_ble_central.hpp"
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

// A Bluetooth callback posted on another thread puts the host's wake event in SDL's queue,
// which ends the wait between frames; the frame it wakes delivers the callback.
TEST(SdlHost, ABluetoothCallbackWakesTheFrameLoop) {
    const auto data = std::filesystem::temp_directory_path() / ("facematch-host-wake-" + std::to_string(::getpid()));
    platform::SdlHostConfig o;
    o.headless = true;
    o.screenWidth = 320;
    o.screenHeight = 240;
    o.dataDir = data;
    platform::SdlHost host(o);
    std::string error;
    ASSERT_TRUE(host.Init(error)) << error;
    ASSERT_NE(host.WakeEventType(), 0u);
    // Installed after Init, as the program does: the first frame gives it the hook.
    host.GetEngine().Services().ble = std::make_unique<engine::HeadlessBleCentral>();
    host.GetEngine().Frame(0.0f);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    bool delivered = false;
    std::thread worker([&] { host.GetEngine().Services().ble->Queue().Post([&] { delivered = true; }); });
    worker.join();
    SDL_Event e{};
    ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, host.WakeEventType(), host.WakeEventType()), 1);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(host.Run(), 0);
    EXPECT_TRUE(delivered);
    std::filesystem::remove_all(data);
}

}  // namespace
