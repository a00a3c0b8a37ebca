// The density the display reports.
#include "platform/sdl/sdl_display.hpp"

namespace platform {

ScreenDensity ChooseDensity(float given, const float* reported) {
    if (given > 0) return {given, given, given};  // --dpi: an emulated screen's square pixels
    constexpr float kFallback = 96.0f;
    const float overall = reported && reported[0] > 0 ? reported[0] : kFallback;
    // The measured figures when the platform has them; the overall one stands in otherwise.
    auto axis = [&](int i) { return reported && reported[i] > 0 ? reported[i] : overall; };
    return {overall, axis(1), axis(2)};
}

}  // namespace platform
