// A Bluetooth LE central without a radio: scripted peripherals for component tests.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ble_central.hpp"

namespace engine {

class HeadlessBleCentral;

// One scripted peripheral. Its answers arrive through the queue, on a later frame.
struct HeadlessPeripheral {
    struct Characteristic {
        std::string uuid;
        BleBytes value;  // what a read returns
    };
    struct Service {
        std::string uuid;
        std::vector<Characteristic> characteristics;
    };
    std::string address;
    std::string name;  // empty: reported only through the advertising callback
    int rssi = -60;
    BleBytes advertising;  // empty: no advertising report
    std::vector<Service> services;
    bool connectable = true;  // false: a connect attempt ends with the disconnected callback
    // Scripted behaviour: after notifications were enabled, and after a write (characteristic, bytes).
    std::function<void(HeadlessBleCentral&, const std::string& characteristic)> onSubscribed;
    std::function<void(HeadlessBleCentral&, const std::string& characteristic, const BleBytes& data)> onWrite;
};

class HeadlessBleCentral final : public BleCentral {
public:
    explicit HeadlessBleCentral(size_t notificationCapacity = BleCallbackQueue::kDefaultCapacity)
        : BleCentral(notificationCapacity) {}

    void Initialize(bool asCentral, bool asPeripheral, std::function<void()> ready, ErrorCallback error) override;
    void Deinitialize(std::function<void()> done) override;
    void ScanForPeripherals(const BleScanOptions& options, DiscoveredCallback discovered, AdvertisingCallback advertised,
                            AddressCallback lost = {}) override;
    void StopScan() override;
    void ConnectToPeripheral(const std::string& address, BleConnectCallbacks callbacks) override;
    void DisconnectPeripheral(const std::string& address, AddressCallback disconnected) override;
    void SubscribeCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                                 SubscribedCallback subscribed, DataCallback data) override;
    void ReadCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                            ValueCallback value) override;
    void WriteCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                             const BleBytes& data, bool withResponse, WrittenCallback written) override;

    // --- the script ---
    // A peripheral comes into range; a running scan reports it.
    void AddPeripheral(HeadlessPeripheral p);
    // It goes out of range: a connection to it ends (disconnected callback), a scan that
    // reported it reports it lost.
    void RemovePeripheral(const std::string& address);
    // It sends a notification on a characteristic (delivered when subscribed).
    void Notify(const std::string& address, const std::string& characteristic, const BleBytes& data);
    void Notify(const std::string& address, const std::string& characteristic, std::string_view text);
    // It drops the connection by itself.
    void DropConnection(const std::string& address);
    std::string initializeError;  // non-empty: Initialize reports this error

    // --- what the game did ---
    struct Write {
        std::string address, service, characteristic;
        BleBytes data;
        bool withResponse;
    };
    std::vector<Write> writes;
    std::vector<std::string> calls;  // "Initialize", "Scan", "StopScan", "Connect ADDR", ... in order
    bool IsInitialized() const { return initialized_; }
    bool IsScanning() const { return scanning_; }
    bool IsConnected(const std::string& address) const { return connections_.count(address) > 0; }
    bool IsSubscribed(const std::string& address, const std::string& characteristic) const;

    // Ready-made joypads speaking the Nordic UART Service (service 6E400001, receive 6E400002,
    // transmit 6E400003). The ESP32 one sends "Version 1.4.2" after subscription and answers
    // "CA" with "C", then disconnects; the Nordic one only sends what the test notifies.
    static HeadlessPeripheral Esp32Joypad(std::string address = "24:0A:C4:00:00:01", std::string name = "Vesper Joypad");
    static HeadlessPeripheral NordicJoypad(std::string address = "C8:1F:00:00:00:01", std::string name = "Vesper-01");
    static constexpr const char* kUartService = "6E400001-B5A3-F393-E0A9-E50E24DCCA9E";
    static constexpr const char* kUartReceive = "6E400002-B5A3-F393-E0A9-E50E24DCCA9E";
    static constexpr const char* kUartTransmit = "6E400003-B5A3-F393-E0A9-E50E24DCCA9E";

private:
    struct Connection {
        BleConnectCallbacks callbacks;
        std::map<std::string, DataCallback> subscriptions;  // by upper-case characteristic UUID
    };
    HeadlessPeripheral* Find(const std::string& address);
    const HeadlessPeripheral::Characteristic* FindCharacteristic(const std::string& address, const std::string& service,
                                                                 const std::string& characteristic);
    void Report(const HeadlessPeripheral& p);
    void EndConnection(std::string address);
    void Erase(const std::string& address);

    bool initialized_ = false;
    bool scanning_ = false;
    uint64_t scanId_ = 0;
    BleScanOptions scanOptions_;
    DiscoveredCallback discovered_;
    AdvertisingCallback advertised_;
    AddressCallback lost_;
    std::set<std::string> seen_;
    std::vector<HeadlessPeripheral> peripherals_;
    std::map<std::string, Connection> connections_;
};

}  // namespace engine
