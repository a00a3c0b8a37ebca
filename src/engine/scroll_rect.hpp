// A scroll view: content moved inside a clipping viewport by dragging, with normalized positions.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.hpp"

namespace engine {

class ScrollRect : public Component {
public:
    Element* content = nullptr;   // a child of the viewport, anchored at its top-left
    Element* viewport = nullptr;  // defaults to this element; clips the content
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    std::vector<std::function<void(Vec2)>> onValueChanged;

    // 0 is the left or bottom end, 1 the right or top end (as players expect of a list's top).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    Vec2 velocity;
    void StopMovement() { velocity = {}; }

    void OnCreate() override;
    void OnFrame() override;
    bool HandlesDrag() const override { return true; }
    bool IsPointerTarget() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

private:
    Element* View() const { return viewport ? viewport : element(); }
    // Moves the content by a delta, kept inside the scrollable range.
    void MoveContent(Vec2 delta);
    Vec2 Range() const;
    bool dragging_ = false;
    Vec2 dragVelocity_;
};

}  // namespace engine
