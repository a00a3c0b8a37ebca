// The Bluetooth LE central as one component uses it: every callback it passes is dropped when
// it arrives after that component is gone (see ComponentRef), so no caller guards its own.
#pragma once

#include <functional>
#include <string>

#include "engine/ble_central.hpp"
#include "engine/component_ref.hpp"

namespace engine {

class BleClient {
public:
    BleClient(BleCentral& ble, const Component& owner) : ble_(ble), owner_(&owner) {}

    void Initialize(bool asCentral, bool asPeripheral, std::function<void()> ready, BleCentral::ErrorCallback error);
    void Deinitialize(std::function<void()> done);
    void ScanForPeripherals(const BleScanOptions& options, BleCentral::DiscoveredCallback discovered,
                            BleCentral::AdvertisingCallback advertised, BleCentral::AddressCallback lost = {});
    void ConnectToPeripheral(const std::string& address, BleConnectCallbacks callbacks);
    void DisconnectPeripheral(const std::string& address, BleCentral::AddressCallback disconnected);
    void SubscribeCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                                 BleCentral::SubscribedCallback subscribed, BleCentral::DataCallback data);
    void ReadCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                            BleCentral::ValueCallback value);
    void WriteCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                             const BleBytes& data, bool withResponse, BleCentral::WrittenCallback written);

    // Calls without callbacks go straight through.
    void StopScan() { ble_.StopScan(); }
    void Log(std::string_view text) { ble_.Log(text); }

private:
    // An empty callback stays empty: the service tells "none given" from "given".
    template <class Fn>
    Fn Owned(Fn f) const {
        if (!f) return f;
        return Fn(WhileAlive(owner_, std::move(f)));
    }

    BleCentral& ble_;
    const Component* owner_;
};

// The BLE service (Ble()) for calls made by `owner`.
BleClient BleFor(const Component& owner);

}  // namespace engine
