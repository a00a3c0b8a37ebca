// The frame time the host gives the engine: the real time since the last frame, less the time
// the program did not run (a paused app, a stalled machine).
#pragma once

namespace platform {

class FrameClock {
public:
    // The most of a frame's time that is not waiting (work, a dragged window, a blocked event
    // pump) that the game sees.
    static constexpr double kMaxBusy = 0.1;
    // One frame: without vsync frames come at most about this often. Also what a wait may
    // overrun the time asked for and still count in full.
    static constexpr double kFrameInterval = 1.0 / 60.0;

    // Times are seconds on any steady clock.
    explicit FrameClock(double now) : last_(now) {}

    // The frame time of the frame starting at `now`: the waits since the previous frame began
    // (each at most as long as asked plus a frame) and the rest of the time, at most kMaxBusy.
    double Tick(double now);
    // The host asked to wait `asked` seconds (for input, or to keep the frame rate) and the wait
    // took `lasted`. A wait that overran by far was a pause (an app sent to the background
    // sleeps inside the wait): the overrun is not game time.
    void Waited(double asked, double lasted);
    // The app came back to the foreground at `at`: the next frame's time is at most a frame,
    // and the one after counts from `at` on (from the frame's start, if that is later).
    void Resumed(double at);

private:
    double last_;
    double waited_ = 0.0;   // real time spent waiting since the last frame
    double counted_ = 0.0;  // of it, what counts as game time
    bool resumed_ = false;
    double resumedAt_ = 0.0;
};

}  // namespace platform
