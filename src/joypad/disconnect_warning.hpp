// The lost-joypad warning: shown over whatever screen is up; a game behind it waits (its clock
// held) until the player touches the warning away or asks for the joypad again, then goes on with
// the on-screen answers (and the joypad's, once it is back).
#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/time_hold.hpp"

namespace joypad {

class DisconnectWarning : public engine::Component {
public:
    engine::Element* canvas_gamePlay = nullptr;  // set when the screen is built
    // Starts the lost joypad's reconnection; set when the screen is built.
    std::function<void()> reconnect;

    void OnShow() override;
    void OnHide() override;
    void ClickToClose();
    // Goes on with the on-screen answers while the joypad is looked for again.
    void ClickToReconnect();

    bool PausedTheGame() const { return hold_.Taken(); }

private:
    engine::TimeHold hold_;  // taken while the warning shows over a game in play
};

}  // namespace joypad
