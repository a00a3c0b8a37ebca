// Keeps a control from taking a press too early: a press that began before the control was
// shown, or within its first moments on screen, does nothing. A page that comes up while a
// player is tapping so does not swallow a tap meant for what was there before.
#pragma once

#include "engine/button.hpp"
#include "engine/component.hpp"

namespace game {

class PressLock : public engine::Component {
public:
    float time_lock = 0.5f;  // real seconds from the control's showing; time scale 0 counts too

    // Whether the press that is ending now began late enough to count.
    bool Accepts() const;

    void OnShow() override;
    void OnFrame() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const engine::PointerEvent&) override;

private:
    double Now() const;
    double shownAt_ = 0.0;
    double pressedAt_ = -1.0;
};

}  // namespace game
