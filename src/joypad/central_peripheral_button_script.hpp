// One entry of the Nordic scan list: a peripheral's name, address and signal; tapping it connects.
#pragma once

#include "engine/component.hpp"
#include "engine/text.hpp"

namespace joypad {

class CentralNordicScript;

class CentralPeripheralButtonScript : public engine::Component {
public:
    // Copied from the list when the entry is made.
    engine::Element* PanelCentralRFduino = nullptr;
    engine::Element* PanelCentralTISensorTag = nullptr;
    CentralNordicScript* PanelCentralNordic = nullptr;
    // Set by the entry's template. Names come from the air: the labels show them as plain text.
    engine::Text* TextName = nullptr;
    engine::Text* TextAddress = nullptr;
    engine::Text* TextRSSI = nullptr;  // signal strength, updated while the scan runs; may be unset

    void OnPeripheralSelected();
    void SetSignalStrength(int rssi);
};

}  // namespace joypad
