// The host's frame clock: real time in full while the game runs, not while the app is paused.
#include "platform/sdl/frame_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using platform::FrameClock;
constexpr double kFrame = FrameClock::kFrameInterval;

// The host's loop over simulated time: events, the frame time, the frame's work, a wait.
struct Loop {
    double now = 0.0;
    FrameClock clock{0.0};
    double game = 0.0;      // the game time the frames were given
    double lastTick = 0.0;  // when the last frame's time was taken

    // `pumped` is how long reading the events took, `resumed` whether they held the foreground event.
    void Frame(double pumped, bool resumed, double work, double asked, double lasted) {
        const double start = now;
        now += pumped;
        if (resumed) clock.Resumed(now);
        game += clock.Tick(start);
        lastTick = start;
        now += work;
        clock.Waited(asked, lasted);
        now += lasted;
    }
};

TEST(FrameClock, WaitsCountInFullAndOnlyTheOverrunOfAPauseIsCut) {
    struct Case {
        const char* name;
        double work, asked, lasted;
        double dt;  // the next frame's time
    };
    const Case cases[] = {
        {"a wait for input that ran its course", 0.002, 0.25, 0.25, 0.252},
        {"a wait that input ended early", 0.002, 0.25, 0.01, 0.012},
        {"a wait a little late", 0.002, 0.25, 0.26, 0.262},
        {"a paused app inside a wait", 0.002, 0.25, 30.0, 0.002 + 0.25 + kFrame},
        {"a frame kept to the frame rate", 0.004, kFrame - 0.004, kFrame - 0.004, kFrame},
        {"a stall in the work (a dragged window)", 3.0, 0.0, 0.0, FrameClock::kMaxBusy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameClock clock(10.0);
        EXPECT_DOUBLE_EQ(clock.Tick(10.0), 0.0);
        clock.Waited(c.asked, c.lasted);
        EXPECT_NEAR(clock.Tick(10.0 + c.work + c.lasted), c.dt, 1e-9);
    }
}

TEST(FrameClock, AThirtySecondPauseMovesACountdownByAtMostAFrame) {
    // A 5 s countdown on an idle screen, where the host waits up to 0.25 s for input. At 2 s
    // the app goes to the background for 30 s: asleep inside the wait for input, or inside the
    // event pump, with or without the foreground event after it.
    struct Case {
        const char* name;
        bool inTheWait;
        bool foregroundEvent;
    };
    const Case cases[] = {
        {"paused in the wait", true, false},
        {"paused in the wait, then the foreground event", true, true},
        {"paused in the event pump, then the foreground event", false, true},
    };
    constexpr double kPause = 30.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop loop;
        bool paused = false, resumed = false;
        while (loop.game < 5.0) {
            const bool pauseNow = !paused && loop.now >= 2.0;
            paused = paused || pauseNow;
            const double wait = std::min(0.25, 5.0 - loop.game);
            const double pumped = pauseNow && !c.inTheWait ? kPause : 0.0001;
            const bool foreground = resumed || (pauseNow && !c.inTheWait);
            loop.Frame(pumped, foreground && c.foregroundEvent, 0.001, wait, pauseNow && c.inTheWait ? wait + kPause : wait);
            resumed = pauseNow && c.inTheWait;  // the event comes with the next pump
        }
        ASSERT_TRUE(paused);
        // The game time against the time the app really ran: at most a frame ahead, and never
        // more behind than the wait the pause interrupted.
        const double ran = loop.lastTick - kPause;
        EXPECT_LE(loop.game - ran, kFrame + 1e-9) << "game " << loop.game << ", ran " << ran;
        EXPECT_GE(loop.game - ran, -(0.25 + kFrame)) << "game " << loop.game << ", ran " << ran;
    }
}

TEST(FrameClock, AfterTheForegroundEventTheClockCountsFromThen) {
    FrameClock clock(0.0);
    clock.Tick(0.0);
    clock.Waited(0.25, 0.25);
    // Woken at 100 s: the frame that began before gets a frame's time, the next counts from 100.
    clock.Resumed(100.0);
    EXPECT_DOUBLE_EQ(clock.Tick(0.25), kFrame);
    EXPECT_NEAR(clock.Tick(100.0 + 0.05), 0.05, 1e-9);
}

}  // namespace
