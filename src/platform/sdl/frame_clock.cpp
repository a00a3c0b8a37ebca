// The host's frame time, with pauses and stalls cut out.
#include "platform/sdl/frame_clock.hpp"

#include <algorithm>

namespace platform {

double FrameClock::Tick(double now) {
    // After 0.5 s of which 0.02 was waited, busy is 0.48 and only 0.1 of it counts.
    const double busy = std::max(0.0, now - last_ - waited_);
    double dt = counted_ + std::min(busy, kMaxBusy);
    last_ = now;
    if (resumed_) {
        dt = std::min(dt, kFrameInterval);
        last_ = std::max(now, resumedAt_);
        resumed_ = false;
    }
    waited_ = 0.0;
    counted_ = 0.0;
    return dt;
}

void FrameClock::Waited(double asked, double lasted) {
    lasted = std::max(0.0, lasted);
    waited_ += lasted;
    // Asked 0.01 and lasted 5: about 0.027 counts, yet waited_ takes all 5, so Tick does not see
    // the overrun as busy time.
    counted_ += std::min(lasted, std::max(0.0, asked) + kFrameInterval);
}

void FrameClock::Resumed(double at) {
    resumed_ = true;
    resumedAt_ = at;
}

}  // namespace platform
