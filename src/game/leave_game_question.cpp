// Asking before a game is given up: time stands still and answers are held while it asks.
#include "game/leave_game_question.hpp"

#include "engine/element.hpp"
#include "engine/services.hpp"
#include "game/game_logit.hpp"

namespace game {

void LeaveGameQuestion::ClickToAsk() {
    if (game && game->InProgress()) {
        element()->SetActive(true);
        return;
    }
    if (onLeave) onLeave();
}

void LeaveGameQuestion::ClickToLeave() {
    element()->SetActive(false);
    if (onLeave) onLeave();
}

void LeaveGameQuestion::ClickToStay() { element()->SetActive(false); }

void LeaveGameQuestion::OnShow() {
    timeScaleBefore_ = engine::TimeScale();
    engine::SetTimeScale(0.0f);
    holding_ = true;
    if (game) game->flag_answersHeld = true;
}

void LeaveGameQuestion::OnFrame() {
    // Another overlay closing under the question may have let time run again.
    if (engine::TimeScale() != 0.0f) engine::SetTimeScale(0.0f);
}

void LeaveGameQuestion::OnHide() {
    if (!holding_) return;
    holding_ = false;
    engine::SetTimeScale(timeScaleBefore_);
    if (game) game->flag_answersHeld = false;
}

}  // namespace game
