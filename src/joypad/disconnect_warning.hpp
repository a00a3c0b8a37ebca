// The lost-joypad warning: shown over whatever screen is up; a game behind it waits (time scale
// 0) until the player touches the warning away or asks for the joypad again, then goes on with
// the on-screen answers (and the joypad's, once it is back).
#pragma once

#include <functional>

#include "engine/component.hpp"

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

    bool PausedTheGame() const { return paused_; }

private:
    void Resume();
    bool paused_ = false;
    float timeScaleBefore_ = 1.0f;
};

}  // namespace joypad
