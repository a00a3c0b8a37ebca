// A joypad status button: a localized label, a picture and an enabled state that follow the link.
#pragma once

#include <memory>

#include "engine/button.hpp"
#include "engine/component.hpp"
#include "engine/services.hpp"
#include "joypad/joypad_kind.hpp"

namespace joypad {

class SetMainMenu : public engine::Component {
public:
    // --- set when the screen is built ---
    engine::Button* btn_bluetooth = nullptr;
    std::shared_ptr<const engine::Sprite> sprite_connected;
    std::shared_ptr<const engine::Sprite> sprite_disconnected;
    // The kind whose connection controller the button follows.
    JoypadKind kind = JoypadKind::ESP32;
    bool ESP32_Exist() const { return kind == JoypadKind::ESP32; }

    void OnShow() override { UpdateStatus(); }
    void OnLanguageChanged() override { UpdateStatus(); }
    void UpdateStatus();

private:
    void Set(const char* key, const std::shared_ptr<const engine::Sprite>& sprite);
};

}  // namespace joypad
