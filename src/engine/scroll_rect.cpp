// Scrolling: the content's offset from the viewport's top-left, clamped to the content's overhang.
#include "engine/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/services.hpp"

namespace engine {

// Moves a content element inside its viewport by dragging, by gliding after release, or to a
// normalized position. The content's left and top stay between the viewport's edge and that edge
// minus the overhang from Range. A drag gathers dragVelocity_, which OnEndDrag turns into the
// velocity that OnFrame spends through the same clamped MoveContent.
void ScrollRect::OnCreate() { View()->clipChildren = true; }

// Content 500 high in a view 300 high gives 200; smaller content gives 0. The content must have a
// parent, which the callers check first.
Vec2 ScrollRect::Range() const {
    if (!content) return {};
    Rect c = content->RectInParent();
    Rect v = View()->LocalRect();
    if (content->Parent() != View()) v = content->Parent()->LocalRect();
    return {std::max(0.0f, c.w - v.w), std::max(0.0f, c.h - v.h)};
}

Vec2 ScrollRect::NormalizedPosition() const {
    if (!content || !content->Parent()) return {0, 1};
    Rect c = content->RectInParent();
    Rect v = content->Parent()->LocalRect();
    Vec2 range = Range();
    float x = range.x > 0 ? (v.x - c.x) / range.x : 0.0f;
    // Flipped so that 1 is the top: with a range of 200 and the content's top 50 above the view's,
    // this gives 1 - 50/200 = 0.75.
    float y = range.y > 0 ? 1.0f - (v.y - c.y) / range.y : 1.0f;
    return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content || !content->Parent()) return;
    Rect c = content->RectInParent();
    Rect v = content->Parent()->LocalRect();
    Vec2 range = Range();
    float targetX = v.x - std::clamp(p.x, 0.0f, 1.0f) * range.x;
    float targetY = v.y - (1.0f - std::clamp(p.y, 0.0f, 1.0f)) * range.y;
    Vec2 d{horizontal || range.x > 0 ? targetX - c.x : 0.0f, targetY - c.y};
    content->SetLocalPosition(content->LocalPosition() + d);
    // Iterating over a copy lets a handler add or remove handlers without breaking the loop.
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(NormalizedPosition());
}

void ScrollRect::MoveContent(Vec2 delta) {
    if (!content || !content->Parent()) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Rect c = content->RectInParent();
    Rect v = content->Parent()->LocalRect();
    Vec2 range = Range();
    float nx = std::clamp(c.x + delta.x, v.x - range.x, v.x);
    float ny = std::clamp(c.y + delta.y, v.y - range.y, v.y);
    Vec2 d{nx - c.x, ny - c.y};
    if (d.x == 0 && d.y == 0) return;
    content->SetLocalPosition(content->LocalPosition() + d);
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity = {};
    dragVelocity_ = {};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    MoveContent(e.delta);
    float dt = UnscaledDeltaTime();
    // Each step averages the old value with the newest speed, smoothing jitter: a steady 100 units
    // per second reads 50, then 75, then 87.5. A zero dt would divide by zero.
    if (dt > 0) dragVelocity_ = dragVelocity_ * 0.5f + (e.delta * (1.0f / dt)) * 0.5f;
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    velocity = inertia ? dragVelocity_ : Vec2{};
}

void ScrollRect::OnFrame() {
    if (dragging_ || (velocity.x == 0 && velocity.y == 0)) return;
    float dt = UnscaledDeltaTime();
    MoveContent(velocity * dt);
    // Raising the rate to dt makes the slowdown independent of frame rate: two half-second frames
    // keep as much as one of a second.
    float keep = std::pow(decelerationRate, dt);
    velocity = velocity * keep;
    // Decay alone only approaches zero, so this cutoff ends the glide and its frame requests.
    if (std::hypot(velocity.x, velocity.y) < 1.0f) velocity = {};
    // Still gliding: the next frame must come without waiting for input.
    if (velocity.x != 0 || velocity.y != 0) Engine::RequestFrameIn(0);
}

}  // namespace engine
