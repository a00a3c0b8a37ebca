// The Bluetooth LE central over BlueZ's D-Bus API, on a worker thread that never holds up a frame.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/ble_central.hpp"

namespace sdbus {
class IConnection;
class IProxy;
class Message;
}  // namespace sdbus

namespace platform {

// Every call from the game is handed to one worker thread, which owns the D-Bus connection,
// makes the calls asynchronously and turns replies and signals into callbacks on the queue.
// The main thread only ever takes a lock to post a command.
class BluezCentral final : public engine::BleCentral {
public:
    // `busAddress` empty: the system bus; otherwise a D-Bus address ("unix:path=/tmp/x/bus").
    explicit BluezCentral(std::string busAddress = {});
    ~BluezCentral() override;

    void Initialize(bool asCentral, bool asPeripheral, std::function<void()> ready, ErrorCallback error) override;
    void Deinitialize(std::function<void()> done) override;
    void ScanForPeripherals(const engine::BleScanOptions& options, DiscoveredCallback discovered,
                            AdvertisingCallback advertised, AddressCallback lost = {}) override;
    void StopScan() override;
    void ConnectToPeripheral(const std::string& address, engine::BleConnectCallbacks callbacks) override;
    void DisconnectPeripheral(const std::string& address, AddressCallback disconnected) override;
    void SubscribeCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                                 SubscribedCallback subscribed, DataCallback data) override;
    void ReadCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                            ValueCallback value) override;
    void WriteCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                             const engine::BleBytes& data, bool withResponse, WrittenCallback written) override;

private:
    struct Device {
        std::string address, name;
        bool hasRssi = false;
        int rssi = 0;
        engine::BleBytes manufacturerData;  // company id (little endian) then data, for each entry
        std::vector<std::string> uuids;     // services it offers or advertises
        bool connected = false;
        bool servicesResolved = false;
    };
    struct Service {
        std::string uuid, device;
    };
    struct Characteristic {
        std::string uuid, service;
    };
    struct Link {
        std::string address;
        engine::BleConnectCallbacks callbacks;
        bool up = false;        // Connect answered
        bool reported = false;  // characteristics were reported
    };
    struct Subscription {
        std::string address, uuid;
        DataCallback data;
    };
    // BlueZ announces the value a read brought as a change of Value, which would look like a
    // notification: while reads of a characteristic are out, its value changes wait here, and
    // the one that equals the value read is dropped.
    struct PendingReads {
        int count = 0;
        std::vector<engine::BleBytes> held;
    };
    static constexpr size_t kHeldWhileReading = 1024;

    // --- main thread ---
    void Post(std::function<void()> command);

    // --- worker thread ---
    void Run();
    // Wraps a D-Bus reply or signal handler: an exception it throws becomes Failed.
    template <class F>
    auto Guarded(F f);
    void Failed(const char* what) noexcept;
    bool Open(std::string& error);
    void Close(bool quiet);
    void BusLost(const std::string& why);
    sdbus::IProxy& Proxy(const std::string& path);
    std::string DevicePath(const std::string& address) const;
    std::string CharacteristicPath(const std::string& address, const std::string& service,
                                   const std::string& characteristic) const;
    void OnInterfacesAdded(sdbus::Message& m);
    // Used in the source file only, where the interface map's type is known.
    template <class Interfaces>
    void TakeGattObject(const std::string& path, const Interfaces& ifaces);
    void OnInterfacesRemoved(sdbus::Message& m);
    void OnPropertiesChanged(sdbus::Message& m);
    void Forget(const std::string& path);
    void Seen(const std::string& path, bool advertisement);
    // At the start of a scan: the devices already known that pass its filter.
    void ReportKnown();
    template <class Props>
    void TakeDevice(Device& dev, const Props& props);
    void ReportServices(const std::string& devicePath);
    void EndLink(const std::string& devicePath, const std::string& why);
    void Notification(const std::string& path, engine::BleBytes value);
    void ReadAnswered(const std::string& path, const engine::BleBytes* value);

    const std::string busAddress_;
    std::thread worker_;
    std::mutex commandsMutex_;
    std::vector<std::function<void()>> commands_;
    int wake_ = -1;  // eventfd that wakes the worker
    std::atomic<bool> stop_{false};

    // Worker-thread state below.
    std::unique_ptr<sdbus::IConnection> bus_;
    std::vector<std::unique_ptr<void, std::function<void(void*)>>> matches_;
    std::map<std::string, std::unique_ptr<sdbus::IProxy>> proxies_;
    std::string adapter_;
    std::map<std::string, Device> devices_;  // by object path, as are the three below
    std::map<std::string, Service> services_;
    std::map<std::string, Characteristic> characteristics_;
    std::map<std::string, Link> links_;
    std::map<std::string, Subscription> subscriptions_;
    std::map<std::string, PendingReads> reads_;  // by characteristic path
    bool scanning_ = false;
    uint64_t scanId_ = 0;  // the scan whose callbacks are kept
    engine::BleScanOptions scanOptions_;
    DiscoveredCallback discovered_;
    AdvertisingCallback advertised_;
    AddressCallback lost_;
    std::set<std::string> seen_;
};

}  // namespace platform
