// The lost-joypad warning: shown over whatever screen is up; a game behind it waits (time scale
// 0) until the player touches the warning away, then goes on with the on-screen answers.
#pragma once

#include "engine/component.hpp"

namespace joypad {

class DisconnectWarning : public engine::Component {
public:
    engine::Element* canvas_gamePlay = nullptr;  // set when the screen is built

    void OnShow() override;
    void OnHide() override;
    void ClickToClose();

    bool PausedTheGame() const { return paused_; }

private:
    void Resume();
    bool paused_ = false;
    float timeScaleBefore_ = 1.0f;
};

}  // namespace joypad
