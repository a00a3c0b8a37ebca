// Each call hands the service the owner-bound form of its callbacks.
#include "engine/ble_client.hpp"

#include <utility>

#include "engine/services.hpp"

namespace engine {

// Passes each Bluetooth request on to the shared central, with its callbacks first run through
// Owned so that they are tied to the asking component. A client holds just a reference to the
// central and the owner's address, so it is cheap to make per call and must be used while both
// exist. When the owner goes, its callbacks fall silent, but nothing here stops its scan or closes
// its connections.
void BleClient::Initialize(bool asCentral, bool asPeripheral, std::function<void()> ready, BleCentral::ErrorCallback error) {
    ble_.Initialize(asCentral, asPeripheral, Owned(std::move(ready)), Owned(std::move(error)));
}

void BleClient::Deinitialize(std::function<void()> done) { ble_.Deinitialize(Owned(std::move(done))); }

void BleClient::ScanForPeripherals(const BleScanOptions& options, BleCentral::DiscoveredCallback discovered,
                                   BleCentral::AdvertisingCallback advertised, BleCentral::AddressCallback lost) {
    ble_.ScanForPeripherals(options, Owned(std::move(discovered)), Owned(std::move(advertised)), Owned(std::move(lost)));
}

void BleClient::ConnectToPeripheral(const std::string& address, BleConnectCallbacks callbacks) {
    // The struct came by value, so rebinding its members changes this call's copy alone. A
    // callback added to BleConnectCallbacks needs its own line here, or it reaches the central
    // without the owner check.
    callbacks.connected = Owned(std::move(callbacks.connected));
    callbacks.serviceDiscovered = Owned(std::move(callbacks.serviceDiscovered));
    callbacks.characteristicDiscovered = Owned(std::move(callbacks.characteristicDiscovered));
    callbacks.disconnected = Owned(std::move(callbacks.disconnected));
    ble_.ConnectToPeripheral(address, std::move(callbacks));
}

void BleClient::DisconnectPeripheral(const std::string& address, BleCentral::AddressCallback disconnected) {
    ble_.DisconnectPeripheral(address, Owned(std::move(disconnected)));
}

void BleClient::SubscribeCharacteristic(const std::string& address, const std::string& service,
                                        const std::string& characteristic, BleCentral::SubscribedCallback subscribed,
                                        BleCentral::DataCallback data) {
    ble_.SubscribeCharacteristic(address, service, characteristic, Owned(std::move(subscribed)), Owned(std::move(data)));
}

void BleClient::ReadCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                                   BleCentral::ValueCallback value) {
    ble_.ReadCharacteristic(address, service, characteristic, Owned(std::move(value)));
}

void BleClient::WriteCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                                    const BleBytes& data, bool withResponse, BleCentral::WrittenCallback written) {
    // Binding ignores withResponse: whether `written` is ever called is left to the central.
    ble_.WriteCharacteristic(address, service, characteristic, data, withResponse, Owned(std::move(written)));
}

// The client keeps the address of `owner`, so it must not be stored beyond that component.
BleClient BleFor(const Component& owner) { return BleClient(Ble(), owner); }

}  // namespace engine
