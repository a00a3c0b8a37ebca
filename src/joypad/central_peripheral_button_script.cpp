// Which board a tapped entry is, by its name; a joypad is connected and remembered.
#include "joypad/central_peripheral_button_script.hpp"

#include <string>

#include "engine/element.hpp"
#include "joypad/central_nordic_script.hpp"
#include "joypad/device_controller.hpp"
#include "joypad/joypad_words.hpp"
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
    const std::string address = TextAddress ? TextAddress->text : std::string();
    // The joypad already connected, tapped again, stays as it is.
    if (!PanelCentralNordic->Choose(name, address)) return;
    if (DeviceController* c = DeviceController::deviceController) c->SaveDeviceDetail(name, address);
}

void CentralPeripheralButtonScript::SetSignalStrength(int rssi) {
    rssi_ = rssi;
    const int step = SignalStep(rssi);
    if (TextRSSI) {
        TextRSSI->richText = false;
        TextRSSI->text = localization::LocalizationManager::LocalizedValue(SignalKey(step));
    }
    for (int i = 0; i < 3; ++i)
        if (engine::Image* bar = img_signalBars[static_cast<size_t>(i)]) bar->color = i < step ? color_barOn : color_barOff;
}

}  // namespace joypad
