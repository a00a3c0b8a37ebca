// Scanning and the list of peripherals, keyed by address, for the Nordic joypad's screen.
#include "joypad/central_script.hpp"

#include "engine/ble_central.hpp"
#include "engine/element.hpp"
#include "engine/services.hpp"
#include "joypad/central_peripheral_button_script.hpp"
#include "joypad/device_controller.hpp"

namespace joypad {

void CentralScript::Initialize() {
    engine::Ble().Initialize(true, false, [] {}, [](const std::string&) {});
}

void CentralScript::OnScan() {
    if (_scanning) {
        engine::Ble().StopScan();
        Log("Stop Scan");
        _scanning = false;
        return;
    }
    RemovePeripherals();
    for (engine::Element* panel : {PanelCentralRFduino, PanelCentralTISensorTag})
        if (panel) panel->SetActive(false);
    if (DeviceController* c = DeviceController::deviceController) c->SetFindingDeviceAnim(true);
    engine::Ble().ScanForPeripherals(
        engine::BleScanOptions{},
        guard_.Wrap([this](const std::string& address, const std::string& name) { OnDiscovered(address, name); }),
        guard_.Wrap([this](const std::string& address, const std::string& name, int rssi, const engine::BleBytes& bytes) {
            OnAdvertised(address, name, rssi, bytes);
        }));
    Log("Start Scan");
    _scanning = true;
}

void CentralScript::OnDiscovered(const std::string& address, const std::string& name) {
    AddPeripheral(name, address);
    if (DeviceController* c = DeviceController::deviceController) c->SetFindingDeviceAnim(false);
}

void CentralScript::OnAdvertised(const std::string& address, const std::string& name, int rssi,
                                 const std::vector<uint8_t>& bytes) {
    if (!bytes.empty())
        engine::Ble().Log("Device: " + name + " RSSI: " + std::to_string(rssi) + " Data Length: " +
                          std::to_string(bytes.size()) + " Bytes: " + BytesToString(bytes));
    // The list shows each peripheral's signal as it changes.
    if (engine::Element* e = Entry(address))
        if (auto* entry = e->GetComponent<CentralPeripheralButtonScript>()) entry->SetSignalStrength(rssi);
}

void CentralScript::AddPeripheral(const std::string& name, const std::string& address) {
    if (!_peripheralList) _peripheralList.emplace();
    if (_peripheralList->count(address)) return;
    if (!CentralPeripheralButtonPrefab || !PanelScrollContents) return;
    engine::Element* e = CentralPeripheralButtonPrefab(PanelScrollContents);
    if (!e) return;
    if (auto* entry = e->GetComponent<CentralPeripheralButtonScript>()) {
        if (entry->TextName) {
            entry->TextName->richText = false;
            entry->TextName->text = name;
        }
        if (entry->TextAddress) {
            entry->TextAddress->richText = false;
            entry->TextAddress->text = address;
        }
        entry->PanelCentralRFduino = PanelCentralRFduino;
        entry->PanelCentralTISensorTag = PanelCentralTISensorTag;
        entry->PanelCentralNordic = PanelCentralNordic;
    }
    e->SetAsLastSibling();
    e->SetLocalScale({1.0f, 1.0f});
    (*_peripheralList)[address] = e;
}

void CentralScript::RemovePeripherals() {
    if (PanelScrollContents)
        for (const auto& child : PanelScrollContents->Children()) child->Destroy();
    if (_peripheralList) _peripheralList->clear();
}

engine::Element* CentralScript::Entry(std::string_view address) const {
    if (!_peripheralList) return nullptr;
    auto it = _peripheralList->find(address);
    return it == _peripheralList->end() ? nullptr : it->second.Get();
}

bool CentralScript::CheckContainAddressInList(std::string_view address) const { return Entry(address) != nullptr; }

int32_t CentralScript::GetPeripheralListCount() const {
    return _peripheralList ? static_cast<int32_t>(_peripheralList->size()) : 0;
}

std::string CentralScript::BytesToString(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

void CentralScript::OnBack() {
    RemovePeripherals();
    if (_scanning) OnScan();
    engine::Ble().Deinitialize(guard_.Wrap([this] {
        if (PanelTypeSelection) {
            PanelTypeSelection->SetActive(true);
            PanelTypeSelection->SetAsLastSibling();
        }
    }));
}

}  // namespace joypad
