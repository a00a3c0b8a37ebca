// The early-press lock: real time, since the pages it guards hold game time still.
#include "game/press_lock.hpp"

#include "engine/engine.hpp"

namespace game {

double PressLock::Now() const {
    const engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->UnscaledTime() : 0.0;
}

void PressLock::OnShow() {
    shownAt_ = Now();
    pressedAt_ = -1.0;
    OnFrame();
}

void PressLock::OnFrame() {
    // Greyed while locked, so the wait is seen.
    if (auto* button = GetComponent<engine::Button>()) button->interactable = Now() >= shownAt_ + time_lock;
}

void PressLock::OnPointerDown(const engine::PointerEvent&) { pressedAt_ = Now(); }

bool PressLock::Accepts() const {
    // A click without a press of the pointer (automation) counts from now.
    const double began = pressedAt_ >= 0.0 ? pressedAt_ : Now();
    return began >= shownAt_ + time_lock;
}

}  // namespace game
