// One entry of the Nordic scan list: a peripheral's name, address and signal; tapping it connects.
#pragma once

#include <array>
#include <climits>

#include "engine/component.hpp"
#include "engine/image.hpp"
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
    engine::Text* TextRSSI = nullptr;  // signal strength in words, updated while the scan runs; may be unset
    // Three bars of rising height, lit up to the signal's step; any may be unset.
    std::array<engine::Image*, 3> img_signalBars{};
    engine::Color color_barOn = engine::kBlack;
    engine::Color color_barOff = engine::kBlack;

    void OnPeripheralSelected();
    void SetSignalStrength(int rssi);
    // The last signal strength reported; INT_MIN while none was.
    int Rssi() const { return rssi_; }

private:
    int rssi_ = INT_MIN;
};

}  // namespace joypad
