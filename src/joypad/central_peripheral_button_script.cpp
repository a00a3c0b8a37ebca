// Which board a tapped entry is, by its name; a joypad is connected and remembered.
#include "joypad/central_peripheral_button_script.hpp"

#include <string>

#include "engine/element.hpp"
#include "joypad/central_nordic_script.hpp"
#include "joypad/device_controller.hpp"
#include "localization/localization_manager.hpp"

namespace joypad {

void CentralPeripheralButtonScript::OnPeripheralSelected() {
    const std::string name = TextName ? TextName->text : std::string();
    auto contains = [&](const char* part) { return name.find(part) != std::string::npos; };
    // Boards of other kinds get one line saying that the game cannot use them.
    if (contains("RFduino")) {
        if (PanelCentralRFduino) PanelCentralRFduino->SetActive(true);
        return;
    }
    if (contains("SensorTag")) {
        if (PanelCentralTISensorTag) PanelCentralTISensorTag->SetActive(true);
        return;
    }
    if (!(contains("Adafruit Bluefruit LE") || contains("Vesper") || contains("vesper"))) return;
    if (!PanelCentralNordic) return;
    PanelCentralNordic->Initialize(*this);
    PanelCentralNordic->OnConnect();
    if (DeviceController* c = DeviceController::deviceController)
        c->SaveDeviceDetail(name, TextAddress ? TextAddress->text : std::string());
}

void CentralPeripheralButtonScript::SetSignalStrength(int rssi) {
    if (!TextRSSI) return;
    TextRSSI->text = localization::LocalizationManager::LocalizedValue("joypad_signal") + " " + std::to_string(rssi) + " dBm";
}

}  // namespace joypad
