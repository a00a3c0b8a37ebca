// Pauses a game in play behind the warning and gives it back its time scale afterwards.
#include "joypad/disconnect_warning.hpp"

#include "engine/element.hpp"
#include "engine/services.hpp"

namespace joypad {

void DisconnectWarning::OnShow() {
    if (paused_ || !canvas_gamePlay || !canvas_gamePlay->IsShown()) return;
    // A tutorial page may hold the time already: what was there comes back afterwards.
    timeScaleBefore_ = engine::TimeScale();
    engine::SetTimeScale(0.0f);
    paused_ = true;
}

void DisconnectWarning::OnHide() { Resume(); }

void DisconnectWarning::ClickToClose() {
    element()->SetActive(false);
    Resume();
}

void DisconnectWarning::ClickToReconnect() {
    ClickToClose();
    if (reconnect) reconnect();
}

void DisconnectWarning::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine::SetTimeScale(timeScaleBefore_);
}

}  // namespace joypad
