// The desktop host: coming back to the foreground is passed on to the program; the density it reports.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/headless_ble_central.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "platform/sdl/sdl_log.hpp"

namespace {

// A headless 320 × 240 host on a data folder of its own, which goes with it.
struct TestHost {
    explicit TestHost(const std::string& tag)
        : data(std::filesystem::temp_directory_path() / ("facematch-host-" + tag + "-" + std::to_string(::getpid()))),
          host(Config(data)) {}
    ~TestHost() { std::filesystem::remove_all(data); }
    bool Init() { return host.Init(error); }

    static platform::SdlHostConfig Config(const std::filesystem::path& folder) {
        platform::SdlHostConfig o;
        o.headless = true;
        o.screenWidth = 320;
        o.screenHeight = 240;
        o.dataDir = folder;
        return o;
    }

    std::filesystem::path data;
    platform::SdlHost host;
    std::string error;
};

TEST(SdlHost, RegainingFocusOrTheForegroundCallsResumed) {
    TestHost t("focus");
    ASSERT_TRUE(t.Init()) << t.error;
    platform::SdlHost& host = t.host;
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
}

// Headless, the host sleeps until something comes: it does not look for events every
// millisecond, and an event pushed by another thread (a joypad's callback, a quit) wakes it.
TEST(SdlHost, HeadlessIdleSleepsUntilAnEventIsPushed) {
    TestHost t("idle");
    ASSERT_TRUE(t.Init()) << t.error;
    platform::SdlHost& host = t.host;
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
}

// A stall right before the foreground event (the app asleep in the event pump) is not game
// time: the next frame gets at most one frame's time. Without the event, the stall counts as
// much as a busy frame may (plus the frame's waits for input).
TEST(SdlHost, TheForegroundEventStartsTheFrameClockAgain) {
    for (const bool foreground : {true, false}) {
        SCOPED_TRACE(foreground ? "with the foreground event" : "without it");
        TestHost t("clock");
        ASSERT_TRUE(t.Init()) << t.error;
        platform::SdlHost& host = t.host;
        int calls = 0;
        float after = -1;
        host.beforeFrame = [&](engine::Engine& e) {
            ++calls;
            if (calls == 3) {
                SDL_Delay(200);
                if (foreground) {
                    SDL_Event event{};
                    event.type = SDL_APP_DIDENTERFOREGROUND;
                    SDL_PushEvent(&event);
                }
            } else if (calls == 5) {
                after = e.UnscaledDeltaTime();  // the frame right after the stall
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        };
        EXPECT_EQ(host.Run(), 0);
        if (foreground)
            EXPECT_LE(after, static_cast<float>(platform::FrameClock::kFrameInterval));
        else
            EXPECT_GE(after, static_cast<float>(platform::FrameClock::kMaxBusy));  // and the waits
    }
}

// The host's reports reach SDL's log (a phone's system log), the start-up failures as errors.
TEST(SdlHost, ReportsGoThroughSdlsLog) {
    struct Line {
        SDL_LogPriority priority;
        std::string text;
    };
    static std::vector<Line> lines;
    lines.clear();
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    SDL_LogGetOutputFunction(&before, &beforeData);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority p, const char* m) { lines.push_back({p, m}); }, nullptr);
    {
        TestHost t("log");
        ASSERT_TRUE(t.Init()) << t.error;
        engine::Log("a line of the game's log");
        platform::LogError("facematch: a start-up failure");
    }
    SDL_LogSetOutputFunction(before, beforeData);
    auto has = [](SDL_LogPriority p, const std::string& text) {
        for (const Line& l : lines)
            if (l.priority == p && l.text == text) return true;
        return false;
    };
    EXPECT_TRUE(has(SDL_LOG_PRIORITY_INFO, "a line of the game's log"));
    EXPECT_TRUE(has(SDL_LOG_PRIORITY_ERROR, "facematch: a start-up failure"));
}

TEST(SdlHost, TheDensityIsTheGivenOneOrTheMeasuredOnesSdlReports) {
    struct Case {
        const char* name;
        float given;
        std::vector<float> reported;  // SDL_GetDisplayDPI's overall, horizontal, vertical; none: it failed
        platform::ScreenDensity density;
    };
    const Case cases[] = {
        // A phone's overall figure is its rounded class; the other two are measured.
        {"a phone", 0, {480, 401.1f, 402.5f}, {480, 401.1f, 402.5f}},
        {"--dpi", 300, {480, 401.1f, 402.5f}, {300, 300, 300}},
        {"no measured figures", 0, {110, 0, 0}, {110, 110, 110}},
        {"nothing reported", 0, {}, {96, 96, 96}},
        {"nothing usable", 0, {0, 0, 0}, {96, 96, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ScreenDensity d = platform::ChooseDensity(c.given, c.reported.empty() ? nullptr : c.reported.data());
        EXPECT_EQ(d.overall, c.density.overall);
        EXPECT_EQ(d.horizontal, c.density.horizontal);
        EXPECT_EQ(d.vertical, c.density.vertical);
    }
}

// A Bluetooth callback posted on another thread puts the host's wake event in SDL's queue,
// which ends the wait between frames; the frame it wakes delivers the callback.
TEST(SdlHost, ABluetoothCallbackWakesTheFrameLoop) {
    TestHost t("wake");
    ASSERT_TRUE(t.Init()) << t.error;
    platform::SdlHost& host = t.host;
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
}

// FACEMATCH_RANDOM_SEED makes two runs draw the same numbers; without it, or with a text that is
// not a whole number, each run takes its seed from the clock.
TEST(SdlHost, AGivenRandomSeedMakesRunsRepeatTheirDraws) {
    auto draws = [](const char* seed) {
        if (seed)
            ::setenv("FACEMATCH_RANDOM_SEED", seed, 1);
        else
            ::unsetenv("FACEMATCH_RANDOM_SEED");
        TestHost t("seed");
        EXPECT_TRUE(t.Init()) << t.error;
        std::vector<int32_t> out;
        for (int i = 0; i < 8; ++i) out.push_back(t.host.GetEngine().Services().random->Range(0, 1 << 30));
        return out;
    };
    EXPECT_EQ(draws("42"), draws("42"));
    EXPECT_NE(draws("42"), draws("43"));
    EXPECT_NE(draws(nullptr), draws(nullptr));
    EXPECT_NE(draws("4x2"), draws("4x2"));
    ::unsetenv("FACEMATCH_RANDOM_SEED");
}

}  // namespace
