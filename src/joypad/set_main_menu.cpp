// The status button's label, picture and enabled state, read from whichever joypad path it follows.
#include "joypad/set_main_menu.hpp"

#include "engine/image.hpp"
#include "engine/text.hpp"
#include "joypad/device_controller.hpp"
#include "joypad/device_controller_esp32.hpp"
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
    if (ESP32_Exist) {
        DeviceController_ESP32* esp = DeviceController_ESP32::deviceController;
        if (!esp) {
            Set("btn_bluetoothDisconnect", sprite_disconnected);
            return;
        }
        switch (esp->bluetoothConnectedExist) {
            case DeviceStatus::CONNECT:
                Set("btn_bluetoothConnect", sprite_connected);
                btn_bluetooth->interactable = true;
                break;
            case DeviceStatus::DISCONNECT:
                Set("btn_bluetoothDisconnect", sprite_disconnected);
                btn_bluetooth->interactable = true;
                break;
            case DeviceStatus::DISCONNECTING:
                Set("btn_bluetoothDisconnecting", sprite_disconnected);
                btn_bluetooth->interactable = false;
                break;
        }
        return;
    }
    DeviceController* nordic = DeviceController::deviceController;
    if (nordic && nordic->bluetoothConnectedExist)
        Set("btn_bluetoothConnect", sprite_connected);
    else
        Set("btn_bluetoothDisconnect", sprite_disconnected);
}

}  // namespace joypad
