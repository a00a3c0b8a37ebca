// The status button's label, picture and enabled state, read from the controller of its joypad kind.
#include "joypad/set_main_menu.hpp"

#include "engine/image.hpp"
#include "engine/text.hpp"
#include "localization/localization_manager.hpp"

namespace joypad {

void SetMainMenu::Set(const char* key, const std::shared_ptr<const engine::Sprite>& sprite) {
    if (!btn_bluetooth) return;
    engine::Element* e = btn_bluetooth->element();
    if (auto* label = e->GetComponentInChildren<engine::Text>())
        label->text = localization::LocalizationManager::LocalizedValue(key);
    if (auto* picture = e->GetComponent<engine::Image>()) picture->sprite = sprite;
}

void SetMainMenu::UpdateStatus() {
    if (!btn_bluetooth) return;
    const JoypadKindInfo& k = Describe(kind);
    const JoypadScreen* screen = RegisteredScreen(kind);
    if (!screen) {
        Set("btn_bluetoothDisconnect", sprite_disconnected);
        return;
    }
    const DeviceStatus status = screen->LinkStatus();
    switch (status) {
        case DeviceStatus::CONNECT: Set("btn_bluetoothConnect", sprite_connected); break;
        case DeviceStatus::DISCONNECT: Set("btn_bluetoothDisconnect", sprite_disconnected); break;
        case DeviceStatus::DISCONNECTING: Set("btn_bluetoothDisconnecting", sprite_disconnected); break;
    }
    // A kind that holds the button keeps it waiting while a disconnect is under way.
    if (k.statusHoldsButton) btn_bluetooth->interactable = status != DeviceStatus::DISCONNECTING;
}

}  // namespace joypad
