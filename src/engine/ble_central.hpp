// The Bluetooth LE central service: scan, connect, subscribe, read and write, with its own log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ble_callback_queue.hpp"
#include "engine/log_text.hpp"

namespace engine {

using BleBytes = std::vector<uint8_t>;

// What a scan passes besides its callbacks.
struct BleScanOptions {
    std::vector<std::string> serviceFilter;  // service UUIDs; empty: every peripheral is reported
    bool rssiOnly = false;                   // report signal strength without advertising data
    bool clearPeripheralList = true;         // forget the peripherals earlier scans have seen
    int recordType = 255;                    // advertising record type reported (255: manufacturer data)
};

// The callbacks of one connection; any of them may be empty.
struct BleConnectCallbacks {
    std::function<void(const std::string& address)> connected;
    std::function<void(const std::string& address, const std::string& service)> serviceDiscovered;
    std::function<void(const std::string& address, const std::string& service, const std::string& characteristic)>
        characteristicDiscovered;
    // Whenever the connection ends: a failed attempt, a lost link, or a commanded disconnect
    // (then before the callback given to DisconnectPeripheral).
    std::function<void(const std::string& address)> disconnected;
};

// Every call is made on the main thread and returns at once. Every callback arrives on the
// main thread, later, between frames (the frame loop calls DeliverCallbacks), never inside
// the call that asked for it. A callback may outlive its caller: capture weak handles.
//
// Notifications are untrusted input: an empty one is ignored, at most kMaxNotificationBytes of
// each are passed on, and under a flood the oldest waiting ones are dropped with one line in
// the service's log. Text made from them goes through BleAsciiText.
class BleCentral {
public:
    using ErrorCallback = std::function<void(const std::string& error)>;
    using DiscoveredCallback = std::function<void(const std::string& address, const std::string& name)>;
    using AdvertisingCallback =
        std::function<void(const std::string& address, const std::string& name, int rssi, const BleBytes& data)>;
    using AddressCallback = std::function<void(const std::string& address)>;
    using SubscribedCallback = std::function<void(const std::string& address, const std::string& characteristic)>;
    using DataCallback =
        std::function<void(const std::string& address, const std::string& characteristic, const BleBytes& data)>;
    using ValueCallback = std::function<void(const std::string& characteristic, const BleBytes& value)>;
    using WrittenCallback = std::function<void(const std::string& characteristic)>;

    static constexpr size_t kMaxNotificationBytes = 512;  // the longest attribute value BLE allows
    static constexpr size_t kLogLinesKept = 1000;

    explicit BleCentral(size_t notificationCapacity = BleCallbackQueue::kDefaultCapacity);
    virtual ~BleCentral() = default;
    BleCentral(const BleCentral&) = delete;
    BleCentral& operator=(const BleCentral&) = delete;

    // Brings the radio up; exactly one of the two callbacks follows (error: a text for people).
    virtual void Initialize(bool asCentral, bool asPeripheral, std::function<void()> ready, ErrorCallback error) = 0;
    // Stops scanning, drops every connection, and calls `done` once the service is down.
    virtual void Deinitialize(std::function<void()> done) = 0;
    // Looks for peripherals (joypads) nearby until StopScan: `discovered` once per peripheral per
    // scan, the first time the scan sees it with a name (peripherals the service already knows,
    // connected ones too, at the start of the scan); `advertised` for advertisement reports
    // with signal strength (a radio reports every one, its data empty when it carries none; a
    // scripted peripheral only those it scripts); `lost` when a peripheral the scan reported is
    // gone from the service's list. Of the reports of one peripheral that came since the last
    // frame, `advertised` gets the newest.
    virtual void ScanForPeripherals(const BleScanOptions& options, DiscoveredCallback discovered,
                                    AdvertisingCallback advertised, AddressCallback lost = {}) = 0;
    // Ends the scan; no discovered callback follows.
    virtual void StopScan() = 0;
    // Opens a connection to a peripheral; once its services are resolved, one
    // characteristicDiscovered per characteristic.
    virtual void ConnectToPeripheral(const std::string& address, BleConnectCallbacks callbacks) = 0;
    // Closes the connection to a peripheral: `disconnected` once it is down (at once when there was none).
    virtual void DisconnectPeripheral(const std::string& address, AddressCallback disconnected) = 0;
    // Enables notifications: `subscribed` once they are on, `data` for every notification.
    virtual void SubscribeCharacteristic(const std::string& address, const std::string& service,
                                         const std::string& characteristic, SubscribedCallback subscribed,
                                         DataCallback data) = 0;
    // Asks a peripheral for a characteristic's current value: one callback with it.
    virtual void ReadCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                                    ValueCallback value) = 0;
    // Sends `data` to a characteristic; with a response, `written` follows once the peripheral confirmed it.
    virtual void WriteCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic,
                                     const BleBytes& data, bool withResponse, WrittenCallback written) = 0;

    // The service's own log, every line escaped (EscapeLogText): kept in memory (the last
    // kLogLinesKept lines) and passed to `logSink`, at most a share of each kind of line a second.
    void Log(std::string_view text);
    std::vector<std::string> LogLines() const;
    bool Logged(std::string_view line) const;
    void ClearLog();
    std::function<void(std::string_view)> logSink;  // set by the host; called on the thread that logs

    // Runs the waiting callbacks; the engine calls it once per frame on the main thread.
    void DeliverCallbacks();
    BleCallbackQueue& Queue() { return queue_; }

    // True when two UUIDs name the same thing: case-blind, 4- and 8-digit forms in the Bluetooth base.
    static bool SameUuid(std::string_view a, std::string_view b);
    static std::string FullUuid(std::string_view uuid);  // upper case, 36 characters when it was short

protected:
    // For implementations: hand a callback to the main thread.
    void Deliver(std::function<void()> fn) { queue_.Post(std::move(fn)); }
    // For implementations: an advertisement report of a peripheral; the newest of each waits.
    void DeliverReport(const std::string& address, std::function<void()> fn) { queue_.PostReport(address, std::move(fn)); }
    // For implementations: a notification from a peripheral, with the untrusted-input rules.
    void DeliverNotification(const DataCallback& data, const std::string& address, const std::string& characteristic,
                             BleBytes bytes);
    // For implementations, on the main thread: a scan starts or stops. Discovered callbacks carry
    // the scan they belong to and are dropped at delivery once it is over, so that none arrives
    // after StopScan even when the peripheral was seen just before.
    uint64_t NextScan() { return ++scan_; }
    bool ScanIsCurrent(uint64_t scan) const { return scan == scan_ && scanRunning_; }
    void SetScanRunning(bool running) { scanRunning_ = running; }
    // Values read from a peripheral are untrusted too: at most kMaxNotificationBytes.
    static void Clip(BleBytes& bytes) {
        if (bytes.size() > kMaxNotificationBytes) bytes.resize(kMaxNotificationBytes);
    }

private:
    BleCallbackQueue queue_;
    uint64_t scan_ = 0;  // main thread only
    bool scanRunning_ = false;
    mutable std::mutex logMutex_;
    LogLimiter sinkLimiter_;
    std::deque<std::string> log_;
};

// Text of a message from a peripheral: one character per byte; a byte that is not ASCII
// (128 and up) becomes U+FFFD, the replacement character, so the text is always valid UTF-8.
std::string BleAsciiText(std::span<const uint8_t> bytes);

}  // namespace engine
