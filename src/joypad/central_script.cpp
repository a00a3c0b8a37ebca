// Scanning and the list of peripherals, keyed by address, for the Nordic joypad's screen.
#include "joypad/central_script.hpp"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/ble_central.hpp"
#include "engine/ble_client.hpp"
#include "engine/element.hpp"
#include "engine/services.hpp"
#include "joypad/central_peripheral_button_script.hpp"
#include "joypad/device_controller.hpp"
#include "joypad/joypad_words.hpp"

namespace joypad {

// Turns the radio's scan reports into list entries under PanelScrollContents, ordered by signal. A
// scan started by OnScan feeds three callbacks: discovery adds an entry, an advertisement
// refreshes its signal and its place, and a report that carries only an address removes it. The
// entry, signal and last-heard maps share the address as key and must change together, which
// Remove and RemovePeripherals take care of. OnScan is a toggle, so callers that want one
// direction check IsScanning first. OnFrame drops entries that have gone quiet while a scan runs.
void CentralScript::Initialize(std::function<void()> ready, std::function<void(const std::string&)> error) {
    engine::BleFor(*this).Initialize(
        true, false,
        [ready = std::move(ready)] {
            if (ready) ready();
        },
        [error = std::move(error)](const std::string& why) {
            if (error) error(why);
        });
}

// Stopping keeps the entries, so the list can still be used afterwards; starting empties it, hides
// the panels for unsupported boards and shows the searching label until OnDiscovered takes it
// away.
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
    engine::BleFor(*this).ScanForPeripherals(
        engine::BleScanOptions{}, [this](const std::string& address, const std::string& name) { OnDiscovered(address, name); },
        [this](const std::string& address, const std::string& name, int rssi, const engine::BleBytes& bytes) {
            OnAdvertised(address, name, rssi, bytes);
        },
        [this](const std::string& address) { Remove(address); });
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
        engine::Ble().Log("Device: " + name + " RSSI: " + std::to_string(rssi) +
                          " Data Length: " + std::to_string(bytes.size()) + " Bytes: " + BytesToString(bytes));
    // A report that arrives after the scan was stopped must not change the list left on screen.
    if (!_scanning) return;
    // Stored before AddPeripheral runs, because that reads the signal from here. Without it the
    // newcomer would count as INT_MIN and never get into a full list.
    signal_[address] = rssi;
    engine::Element* e = Entry(address);
    // A named peripheral left out of a full list comes in once it is stronger than the weakest.
    if (!e && !name.empty()) {
        AddPeripheral(name, address);
        e = Entry(address);
    }
    if (!e) {
        // The peripheral got no entry, so its signal goes too; otherwise signal_ would grow with
        // addresses that are not listed.
        signal_.erase(address);
        return;
    }
    lastHeard_[address] = clock_;
    // The list shows each peripheral's signal as it changes, strongest first.
    if (auto* entry = e->GetComponent<CentralPeripheralButtonScript>()) entry->SetSignalStrength(rssi);
    SortBySignal();
}

// Needs _peripheralList to exist, which AddPeripheral sees to. With 50 entries and the weakest at
// -90, a newcomer at -90 is refused and one at -85 takes its place. An entry without a known
// signal counts as INT_MIN and is the first to go, while a newcomer without one displaces nobody.
bool CentralScript::MakeRoom(int rssi) {
    if (_peripheralList->size() < kMaxEntries) return true;
    std::string weakest;
    int weakestRssi = 0;
    for (const auto& [address, handle] : *_peripheralList) {
        auto it = signal_.find(address);
        int r = it == signal_.end() ? INT_MIN : it->second;
        if (weakest.empty() || r < weakestRssi) {
            weakest = address;
            weakestRssi = r;
        }
    }
    if (weakest.empty() || rssi <= weakestRssi) return false;
    Remove(weakest);
    return true;
}

void CentralScript::AddPeripheral(const std::string& name, const std::string& address) {
    if (!_peripheralList) _peripheralList.emplace();
    if (_peripheralList->count(address)) return;
    if (!CentralPeripheralButtonPrefab || !PanelScrollContents) return;
    auto known = signal_.find(address);
    const int rssi = known == signal_.end() ? INT_MIN : known->second;
    if (!MakeRoom(rssi)) return;
    engine::Element* e = CentralPeripheralButtonPrefab(PanelScrollContents);
    if (!e) return;
    if (auto* entry = e->GetComponent<CentralPeripheralButtonScript>()) {
        if (entry->TextName) {
            entry->TextName->richText = false;
            entry->TextName->text = CutName(name);
        }
        if (entry->TextAddress) {
            entry->TextAddress->richText = false;
            entry->TextAddress->text = address;
        }
        entry->PanelCentralRFduino = PanelCentralRFduino;
        entry->PanelCentralTISensorTag = PanelCentralTISensorTag;
        entry->PanelCentralNordic = PanelCentralNordic;
        if (rssi != INT_MIN) entry->SetSignalStrength(rssi);
    }
    // Last place first: SortBySignal breaks ties by sibling index, so the new entry lands behind
    // earlier ones of equal signal.
    e->SetAsLastSibling();
    e->SetLocalScale({1.0f, 1.0f});
    (*_peripheralList)[address] = e;
    // Listing counts as hearing, so a peripheral that is discovered but never advertises again
    // still ages out.
    lastHeard_[address] = clock_;
    SortBySignal();
    CountChanged();
}

// The address must not be a reference to a key of these maps, since the first erase would leave it
// dangling; MakeRoom and OnFrame pass copies. An address that is not listed is fine and raises no
// count change.
void CentralScript::Remove(const std::string& address) {
    lastHeard_.erase(address);
    signal_.erase(address);
    if (!_peripheralList) return;
    auto it = _peripheralList->find(address);
    if (it == _peripheralList->end()) return;
    if (engine::Element* e = it->second.Get()) e->Destroy();
    _peripheralList->erase(it);
    CountChanged();
}

void CentralScript::SortBySignal() {
    if (!_peripheralList || !PanelScrollContents) return;
    std::vector<std::pair<int, engine::Element*>> order;
    for (const auto& [address, handle] : *_peripheralList) {
        engine::Element* e = handle.Get();
        if (!e) continue;
        auto it = signal_.find(address);
        order.emplace_back(it == signal_.end() ? INT_MIN : it->second, e);
    }
    // Equal signals keep the order they were listed in.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->SiblingIndex() < b.second->SiblingIndex();
    });
    // Places are filled from the front, so a move shifts only entries still to be placed, and
    // those already in position are left untouched.
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].second->SiblingIndex() != static_cast<int>(i)) order[i].second->SetSiblingIndex(static_cast<int>(i));
}

void CentralScript::CountChanged() {
    if (onCountChanged) onCountChanged(_peripheralList ? _peripheralList->size() : 0);
}

// The clock always runs, but entries age only during a scan. One last heard at 12.0 goes in the
// first frame where the clock reaches 42.0.
void CentralScript::OnFrame() {
    clock_ += engine::DeltaTime();
    if (!_scanning || !_peripheralList) return;
    // Collected first, because Remove erases from lastHeard_ and would invalidate the loop over
    // it.
    std::vector<std::string> stale;
    for (const auto& [address, heard] : lastHeard_)
        if (clock_ - heard >= kForgetAfterSeconds) stale.push_back(address);
    for (const std::string& address : stale) Remove(address);
}

void CentralScript::RemovePeripherals() {
    if (PanelScrollContents)
        for (const auto& child : PanelScrollContents->Children()) child->Destroy();
    if (_peripheralList) _peripheralList->clear();
    lastHeard_.clear();
    signal_.clear();
    CountChanged();
}

// Null also when the entry is still in the map but its element is gone; GetPeripheralListCount
// still counts such an entry.
engine::Element* CentralScript::Entry(std::string_view address) const {
    if (!_peripheralList) return nullptr;
    auto it = _peripheralList->find(address);
    return it == _peripheralList->end() ? nullptr : it->second.Get();
}

bool CentralScript::CheckContainAddressInList(std::string_view address) const { return Entry(address) != nullptr; }

int32_t CentralScript::GetPeripheralListCount() const {
    return _peripheralList ? static_cast<int32_t>(_peripheralList->size()) : 0;
}

// Two upper-case digits per byte without separators: 0x0A, 0x3F gives "0A3F".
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
    // With _scanning set, this call can only take the stopping branch.
    if (_scanning) OnScan();
    engine::BleFor(*this).Deinitialize([this] {
        if (PanelTypeSelection) {
            PanelTypeSelection->SetActive(true);
            PanelTypeSelection->SetAsLastSibling();
        }
    });
}

}  // namespace joypad
