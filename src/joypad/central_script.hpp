// The Nordic joypad's scan list: starts and stops scanning and keeps one entry per peripheral.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"

namespace joypad {

class CentralNordicScript;

class CentralScript : public engine::Component {
public:
    // --- set when the screen is built ---
    engine::Element* PanelTypeSelection = nullptr;       // brought to the front after OnBack
    engine::Element* PanelScrollContents = nullptr;      // the entries are its children
    engine::Element* PanelCentralRFduino = nullptr;      // shown for boards the game does not support
    engine::Element* PanelCentralTISensorTag = nullptr;  // likewise
    CentralNordicScript* PanelCentralNordic = nullptr;
    // Builds one entry under the parent and returns it; the entry carries CentralPeripheralButtonScript.
    std::function<engine::Element*(engine::Element* parent)> CentralPeripheralButtonPrefab;

    // How many entries the list holds at most (the strongest signals), and how long an entry
    // stays after its peripheral was last heard.
    static constexpr size_t kMaxEntries = 50;
    static constexpr float kForgetAfterSeconds = 30.0f;

    // Asks the central to come up; `ready` or `error` (with the central's reason) follows.
    void Initialize(std::function<void()> ready = {}, std::function<void(const std::string&)> error = {});
    void OnScan();
    void AddPeripheral(const std::string& name, const std::string& address);
    void RemovePeripherals();
    bool CheckContainAddressInList(std::string_view address) const;
    int32_t GetPeripheralListCount() const;
    void OnBack();
    static std::string BytesToString(const std::vector<uint8_t>& bytes);

    bool IsScanning() const { return _scanning; }
    // The entry listed for an address, or null.
    engine::Element* Entry(std::string_view address) const;
    // Called whenever entries come or go (the scroll view's content follows their number).
    std::function<void(size_t count)> onCountChanged;

    void OnFrame() override;

private:
    void OnDiscovered(const std::string& address, const std::string& name);
    void OnAdvertised(const std::string& address, const std::string& name, int rssi, const std::vector<uint8_t>& bytes);
    void Remove(const std::string& address);
    // Whether there is room for a peripheral of this signal, making it by dropping the weakest.
    bool MakeRoom(int rssi);
    void SortBySignal();
    void CountChanged();

    std::map<std::string, float, std::less<>> lastHeard_;  // by address, in this list's clock
    std::map<std::string, int, std::less<>> signal_;       // the latest signal of listed peripherals
    float clock_ = 0.0f;
    std::optional<std::map<std::string, engine::ElementHandle, std::less<>>> _peripheralList;
    bool _scanning = false;
};

}  // namespace joypad
