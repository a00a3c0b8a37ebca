// Asking before a game is given up: time stands still and answers are held while it asks.
#include "game/leave_game_question.hpp"

#include "engine/element.hpp"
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
    hold_.Take();
    if (game) game->flag_answersHeld = true;
}

void LeaveGameQuestion::OnHide() {
    if (!hold_.Taken()) return;
    hold_.Release();
    if (game) game->flag_answersHeld = false;
}

}  // namespace game
