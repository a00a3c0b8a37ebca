// Display opacity with a cross-fade computed from the clock, so it is exact at any frame rate.
#include "engine/image.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/routine.hpp"

namespace engine {

// Works out opacity on request from a stored start value, target, start time and length, so no
// step has to run per frame. A length of zero means no fade, and the target is then the opacity.
float Image::DisplayOpacity() const {
    if (duration_ <= 0.0f) return to_;
    double now = realtime_ ? UnscaledTimeNow() : ScaledTimeNow();
    double t = std::clamp((now - start_) / static_cast<double>(duration_), 0.0, 1.0);
    return static_cast<float>(from_ + (to_ - from_) * t);
}

void Image::SetDisplayOpacity(float alpha) {
    NoteVisualChange();
    from_ = to_ = std::clamp(alpha, 0.0f, 1.0f);
    duration_ = 0.0f;
}

void Image::CrossFadeDisplayOpacity(float target, float seconds, bool ignoreTimeScale) {
    NoteVisualChange();
    // Must be read before the fields below change: a fade from 0 to 1 interrupted halfway then
    // continues from 0.5 instead of jumping.
    from_ = DisplayOpacity();
    to_ = std::clamp(target, 0.0f, 1.0f);
    realtime_ = ignoreTimeScale;
    start_ = realtime_ ? UnscaledTimeNow() : ScaledTimeNow();
    duration_ = std::max(0.0f, seconds);
    if (duration_ > 0.0f) NoteAnimating();
}

bool Image::IsFading() const {
    if (duration_ <= 0.0f) return false;
    double now = realtime_ ? UnscaledTimeNow() : ScaledTimeNow();
    return now < start_ + duration_;
}

Color Image::DrawColor() const {
    const Color& c = color;
    const Color& s = stateTint;
    return {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a * DisplayOpacity()};
}

}  // namespace engine
