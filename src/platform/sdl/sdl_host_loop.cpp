// The host's frame loop: a frame when something changed, a wait for input when nothing did.
#include "platform/sdl/sdl_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {
// The longest the host waits for input when nothing is due, so that work finished on another
// thread (a scene or a file loaded in the background) is picked up soon enough.
constexpr double kMaxWait = 0.25;
// Without vsync (Xvfb, software) frames come at most about this often.
constexpr double kFrameInterval = FrameClock::kFrameInterval;
// The most of a frame, from its start, spent on its work and on making a new screen's
// textures before it is drawn; making them always gets this much at least.
constexpr double kPrepareSeconds = 0.008;
constexpr double kLeastPrepareSeconds = 0.001;
}  // namespace

int SdlHost::PostWake(void* sem, SDL_Event*) {
    SDL_SemPost(static_cast<SDL_sem*>(sem));
    return 0;
}

void SdlHost::WaitForEvent(int ms) {
    if (!wake_) {
        // A window's video driver waits for its events and for pushed ones for real.
        SDL_WaitEventTimeout(nullptr, ms);
        return;
    }
    // Posts of events already handled are spent first; an event pushed from here on posts
    // again and ends the wait at once.
    while (SDL_SemTryWait(wake_) == 0) {
    }
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    if (SDL_SemWaitTimeout(wake_, static_cast<Uint32>(std::max(0, ms))) != 0) return;
    // The watch is told of an event just before it is queued: give the pushing thread the
    // moment it needs to queue it, so that the frame after the wake sees it.
    const uint64_t until = SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency() / 500;
    while (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && SDL_GetPerformanceCounter() < until) SDL_Delay(0);
}

int SdlHost::Run() {
    bool fixedStep = !options_.screenshot.empty();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [freq](uint64_t from, uint64_t to) { return static_cast<double>(to - from) / freq; };
    FILE* frameLog = nullptr;
    if (!options_.frameLog.empty()) {
        frameLog = std::fopen(options_.frameLog.c_str(), "w");
        if (frameLog) {
            std::fprintf(frameLog, "# renderer\t%s\n", drawnWith_.c_str());
            std::fputs("# frame\tstart_ms\twork_ms\tdrawn (1 whole, 2 changes only)\n", frameLog);
        } else
            engine::Log("Frame log " + options_.frameLog.string() + " not written");
    }
    // Waiting is real time the game sees in full; a stall beyond it (a dragged window) or a
    // pause inside a wait (an app in the background) is cut short, so the game does not jump ahead.
    FrameClock clock(seconds(createdAt_, SDL_GetPerformanceCounter()));
    int frames = 0;
    int result = 0;
    bool quit = false;
    while (!quit) {
        uint64_t now = SDL_GetPerformanceCounter();
        PumpEvents(quit);
        if (quitRequested && quitRequested()) quit = true;
        if (restartClock_) {
            // Back from the background (the pause may have been inside the pump just now).
            restartClock_ = false;
            clock.Resumed(seconds(createdAt_, SDL_GetPerformanceCounter()));
        }
        const double ticked = clock.Tick(seconds(createdAt_, now));
        float dt = fixedStep ? 1.0f / 60.0f : static_cast<float>(ticked);
        if (beforeFrame) beforeFrame(*engine_);
        bool first = firstFrameMs_ < 0;
        engine_->Frame(first ? 0.0f : dt);
        // A screenshot's frames are counted once loading is over, so the picture does not
        // depend on how fast the machine decodes.
        if (!fixedStep || !engine_->Scenes().IsLoading()) ++frames;
        bool shoot = fixedStep && frames >= options_.frames;
        bool drawn = first || shoot || engine_->NeedsRedraw();
        // A screen that needs more new textures than a frame has time for (the menu's first
        // draw, its pictures and labels) has them made over frames first; until then the last
        // frame stays on the screen.
        // What the frame's own work took already is not given again to the textures.
        const bool preparing = drawn && !first && !fixedStep && engine_->NeedsFullRedraw() &&
                               !renderer_->Prepare(*engine_,
                                                   std::max(kLeastPrepareSeconds,
                                                            kPrepareSeconds - seconds(now, SDL_GetPerformanceCounter())));
        if (preparing) drawn = false;
        // Only widgets changed (a running timer): their rectangles are drawn and shown again.
        bool onlyChanges = false;
        if (drawn) {
            onlyChanges = !first && !shoot && !engine_->NeedsFullRedraw() && renderer_->DrawChanges(*engine_);
            if (onlyChanges && checkChanges) CheckChangesAgainstWholeDraw();
            // A screenshot reads the frame as drawn straight to the output.
            if (!onlyChanges) renderer_->Draw(*engine_, shoot ? SdlRenderer::Via::Output : SdlRenderer::Via::KeptTexture);
            engine_->ClearRedraw();
        }
        if (first) firstFrameMs_ = seconds(createdAt_, SDL_GetPerformanceCounter()) * 1000.0;
        if (drawn && afterFrame) afterFrame(*engine_);
        if (shoot) {
            result = SaveScreenshot(options_.screenshot) ? 0 : 1;
            quit = true;
        } else if (onlyChanges) {
            PresentRects(renderer_->ChangedRects());
        } else if (drawn) {
            Present();
        }
        uint64_t end = SDL_GetPerformanceCounter();
        if (frameLog) {
            std::fprintf(frameLog, "%llu\t%.3f\t%.3f\t%d\n", static_cast<unsigned long long>(engine_->FrameCount()),
                         seconds(createdAt_, now) * 1000.0, seconds(now, end) * 1000.0,
                         onlyChanges ? 2
                         : drawn     ? 1
                                     : 0);
            std::fflush(frameLog);
        }
        if (fixedStep || quit) continue;
        // A window keeps to about 60 frames a second; headless runs never sleep for pacing.
        double spent = seconds(now, end);
        if (window_ && spent < kFrameInterval) {
            SDL_Delay(static_cast<Uint32>((kFrameInterval - spent) * 1000.0));
            clock.Waited(kFrameInterval - spent, seconds(end, SDL_GetPerformanceCounter()));
        }
        if (drawn || preparing) continue;  // what changed may go on changing: the next frame comes at once
        // Nothing changed: sleep until input comes or the next timed step is due.
        double due = std::min(engine_->SecondsUntilNextFrame(), kMaxWait) - seconds(now, SDL_GetPerformanceCounter());
        if (due > 0.0005) {
            const int ms = static_cast<int>(std::ceil(due * 1000.0));
            uint64_t before = SDL_GetPerformanceCounter();
            WaitForEvent(ms);
            clock.Waited(ms / 1000.0, seconds(before, SDL_GetPerformanceCounter()));
        }
    }
    if (frameLog) std::fclose(frameLog);
    return result;
}

}  // namespace platform
