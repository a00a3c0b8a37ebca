// The question asked when a player goes back during a game: leave it (it is not kept) or play
// on. While it asks, the game stands still and takes no answer from a key, button or joypad.
#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/time_hold.hpp"

namespace game {

class GameLogit;

class LeaveGameQuestion : public engine::Component {
public:
    // --- set when the screen is built ---
    GameLogit* game = nullptr;
    std::function<void()> onLeave;  // what leaving does: the game is reset and the menu opens

    // The back control: asks while a game is under way, leaves at once otherwise.
    void ClickToAsk();
    void ClickToLeave();
    void ClickToStay();

    void OnShow() override;
    void OnHide() override;

private:
    engine::TimeHold hold_;  // the game's clock stands still while the question shows
};

}  // namespace game
