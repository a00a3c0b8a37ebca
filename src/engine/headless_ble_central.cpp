// Scripted peripherals: every answer goes through the queue and reaches the game a frame later.
#include "engine/headless_ble_central.hpp"

#include <algorithm>

namespace engine {

// Plays a Bluetooth LE central from a list of scripted peripherals held in memory. The game's
// requests are noted in calls, checked against peripherals_ and connections_, and answered by
// callbacks handed to the queue instead of being called directly. Scanning and connecting need a
// successful Initialize first; subscribing, reading and writing need a connection to the address.
// The scripts onSubscribed and onWrite run at once inside the request, but what they send is
// queued too. Tests drive the other side through AddPeripheral, Notify and DropConnection.
void HeadlessBleCentral::Initialize(bool asCentral, bool asPeripheral, std::function<void()> ready, ErrorCallback error) {
    calls.emplace_back("Initialize");
    std::string problem = initializeError;
    // A scripted initializeError takes precedence; otherwise only asCentral without asPeripheral
    // is accepted.
    if (problem.empty() && (!asCentral || asPeripheral)) problem = "Only the central role is offered";
    if (!problem.empty()) {
        Log("Initialize failed: " + problem);
        if (error) Deliver([error, problem] { error(problem); });
        return;
    }
    initialized_ = true;
    if (ready) Deliver(ready);
}

void HeadlessBleCentral::Deinitialize(std::function<void()> done) {
    calls.emplace_back("Deinitialize");
    scanning_ = false;
    // Takes a new scan number, so reports still in the queue fail ScanIsCurrent and are dropped.
    // The loop below then ends each connection, which queues its disconnected callback ahead of
    // done.
    NextScan();
    SetScanRunning(false);
    while (!connections_.empty()) EndConnection(connections_.begin()->first);
    initialized_ = false;
    if (done) Deliver(done);
}

void HeadlessBleCentral::ScanForPeripherals(const BleScanOptions& options, DiscoveredCallback discovered,
                                            AdvertisingCallback advertised, AddressCallback lost) {
    calls.emplace_back("Scan");
    if (!initialized_) {
        Log("Scan refused: the service is not initialized");
        return;
    }
    scanning_ = true;
    // Reports carry this number and compare it when they are delivered, so those of an earlier
    // scan cannot reach the new callbacks' owner late. The number, options and callbacks must all
    // be set before the Report loop below, which reads them.
    scanId_ = NextScan();
    SetScanRunning(true);
    scanOptions_ = options;
    discovered_ = std::move(discovered);
    advertised_ = std::move(advertised);
    lost_ = std::move(lost);
    // Without this option, a peripheral already seen in an earlier scan is not announced through
    // discovered again.
    if (options.clearPeripheralList) seen_.clear();
    for (const HeadlessPeripheral& p : peripherals_) Report(p);
}

void HeadlessBleCentral::StopScan() {
    calls.emplace_back("StopScan");
    scanning_ = false;
    NextScan();
    SetScanRunning(false);
}

void HeadlessBleCentral::Report(const HeadlessPeripheral& p) {
    if (!scanning_) return;
    if (!scanOptions_.serviceFilter.empty()) {
        // One service matching one wanted UUID is enough; an empty filter lets every peripheral
        // through.
        bool offered = false;
        for (const auto& s : p.services)
            for (const auto& wanted : scanOptions_.serviceFilter) offered = offered || SameUuid(s.uuid, wanted);
        if (!offered) return;
    }
    // The order of the tests matters: a nameless peripheral is not entered in seen_, while a named
    // one is entered even when there is no discovered callback, and RemovePeripheral relies on
    // that entry.
    if (!p.name.empty() && seen_.insert(p.address).second && discovered_)
        Deliver([this, id = scanId_, cb = discovered_, a = p.address, n = p.name] {
            if (ScanIsCurrent(id)) cb(a, n);
        });
    // With rssiOnly a report is sent even for a peripheral without advertising data, and its bytes
    // are left empty.
    if (advertised_ && (scanOptions_.rssiOnly || !p.advertising.empty())) {
        BleBytes data = scanOptions_.rssiOnly ? BleBytes{} : p.advertising;
        Clip(data);
        DeliverReport(p.address,
                      [this, id = scanId_, cb = advertised_, a = p.address, n = p.name, r = p.rssi, d = std::move(data)] {
                          if (ScanIsCurrent(id)) cb(a, n, r, d);
                      });
    }
}

void HeadlessBleCentral::ConnectToPeripheral(const std::string& address, BleConnectCallbacks callbacks) {
    calls.emplace_back("Connect " + address);
    HeadlessPeripheral* p = Find(address);
    // A failed attempt is answered through the disconnected callback and leaves no entry in
    // connections_.
    if (!initialized_ || !p || !p->connectable) {
        Log("Connect to " + address + " failed");
        if (callbacks.disconnected) Deliver([cb = callbacks.disconnected, address] { cb(address); });
        return;
    }
    // Connecting again to the same address replaces the callbacks and starts with no
    // subscriptions.
    connections_[address] = Connection{callbacks, {}};
    if (callbacks.connected) Deliver([cb = callbacks.connected, address] { cb(address); });
    // Queued after connected, each service ahead of its characteristics. A ready-made joypad thus
    // yields four callbacks: connected, one service, two characteristics.
    for (const auto& s : p->services) {
        if (callbacks.serviceDiscovered) Deliver([cb = callbacks.serviceDiscovered, address, u = s.uuid] { cb(address, u); });
        for (const auto& c : s.characteristics)
            if (callbacks.characteristicDiscovered)
                Deliver([cb = callbacks.characteristicDiscovered, address, su = s.uuid, cu = c.uuid] { cb(address, su, cu); });
    }
}

void HeadlessBleCentral::DisconnectPeripheral(const std::string& address, AddressCallback disconnected) {
    calls.emplace_back("Disconnect " + address);
    // Queues the callback given at connect time, if there was a connection. The one passed to this
    // call follows, whether or not the address was connected.
    EndConnection(address);
    if (disconnected) Deliver([disconnected, address] { disconnected(address); });
}

void HeadlessBleCentral::EndConnection(std::string address) {  // a copy: the key it names is erased
    auto it = connections_.find(address);
    if (it == connections_.end()) return;
    // Moved out first, because erasing the entry destroys it.
    auto cb = std::move(it->second.callbacks.disconnected);
    connections_.erase(it);
    if (cb) Deliver([cb, address] { cb(address); });
}

void HeadlessBleCentral::SubscribeCharacteristic(const std::string& address, const std::string& service,
                                                 const std::string& characteristic, SubscribedCallback subscribed,
                                                 DataCallback data) {
    calls.emplace_back("Subscribe " + address + " " + characteristic);
    const auto* c = FindCharacteristic(address, service, characteristic);
    if (!c) {
        Log("Subscribe: no characteristic " + characteristic + " of service " + service + " on " + address);
        return;
    }
    // Copied because c points into peripherals_, which the script below may change. The callbacks
    // get the peripheral's own spelling of the UUID, not the caller's.
    std::string uuid = c->uuid;
    // Stored before the script runs, since a script may call Notify at once and would otherwise
    // find no subscription. The key has the same FullUuid form that Notify and IsSubscribed look
    // up; subscribing again replaces the callback.
    connections_[address].subscriptions[FullUuid(uuid)] = std::move(data);
    if (subscribed) Deliver([subscribed, address, uuid] { subscribed(address, uuid); });
    // The script is copied out of the peripheral, so it stays alive even if it removes that
    // peripheral.
    if (auto script = Find(address)->onSubscribed) script(*this, uuid);
}

void HeadlessBleCentral::ReadCharacteristic(const std::string& address, const std::string& service,
                                            const std::string& characteristic, ValueCallback value) {
    calls.emplace_back("Read " + address + " " + characteristic);
    const auto* c = FindCharacteristic(address, service, characteristic);
    if (!c) {
        Log("Read: no characteristic " + characteristic + " of service " + service + " on " + address);
        return;
    }
    // The value is taken now, so a Notify before delivery does not alter this answer. Clip works
    // on the copy and leaves the stored value whole.
    BleBytes v = c->value;
    Clip(v);
    if (value) Deliver([value, u = c->uuid, v = std::move(v)] { value(u, v); });
}

void HeadlessBleCentral::WriteCharacteristic(const std::string& address, const std::string& service,
                                             const std::string& characteristic, const BleBytes& data, bool withResponse,
                                             WrittenCallback written) {
    calls.emplace_back("Write " + address + " " + characteristic);
    // Recorded before the lookup, so a test also sees writes that fail.
    writes.push_back({address, service, characteristic, data, withResponse});
    const auto* c = FindCharacteristic(address, service, characteristic);
    if (!c) {
        Log("Write: no characteristic " + characteristic + " of service " + service + " on " + address);
        return;
    }
    std::string uuid = c->uuid;
    // Queued ahead of anything the script sends. The write itself does not change the
    // characteristic's stored value, so a later read still returns the old one unless the script
    // notifies a new one.
    if (withResponse && written) Deliver([written, uuid] { written(uuid); });
    if (auto script = Find(address)->onWrite) script(*this, uuid, data);
}

void HeadlessBleCentral::AddPeripheral(HeadlessPeripheral p) {
    // Replaces a peripheral with the same address and ends any connection to it, which keeps
    // addresses unique in peripherals_.
    Erase(p.address);
    peripherals_.push_back(std::move(p));
    Report(peripherals_.back());
}

void HeadlessBleCentral::RemovePeripheral(const std::string& address) {
    Erase(address);
    // Only an address in seen_ is reported lost, so a peripheral that was nameless or filtered out
    // disappears silently.
    if (scanning_ && lost_ && seen_.count(address))
        Deliver([this, id = scanId_, cb = lost_, address] {
            if (ScanIsCurrent(id)) cb(address);
        });
}

void HeadlessBleCentral::Erase(const std::string& address) {
    EndConnection(address);
    std::erase_if(peripherals_, [&](const HeadlessPeripheral& p) { return p.address == address; });
}

void HeadlessBleCentral::Notify(const std::string& address, const std::string& characteristic, const BleBytes& data) {
    HeadlessPeripheral* p = Find(address);
    if (!p) return;
    // Done before the connection is looked up, so the value is kept even when nobody is connected
    // or subscribed.
    for (auto& s : p->services)
        for (auto& c : s.characteristics)
            if (SameUuid(c.uuid, characteristic)) c.value = data;  // a read returns the latest value
    auto conn = connections_.find(address);
    if (conn == connections_.end()) return;
    auto sub = conn->second.subscriptions.find(FullUuid(characteristic));
    if (sub == conn->second.subscriptions.end()) return;
    DeliverNotification(sub->second, address, characteristic, data);
}

void HeadlessBleCentral::Notify(const std::string& address, const std::string& characteristic, std::string_view text) {
    Notify(address, characteristic, BleBytes(text.begin(), text.end()));
}

void HeadlessBleCentral::DropConnection(const std::string& address) { EndConnection(address); }

bool HeadlessBleCentral::IsSubscribed(const std::string& address, const std::string& characteristic) const {
    auto conn = connections_.find(address);
    return conn != connections_.end() && conn->second.subscriptions.count(FullUuid(characteristic)) > 0;
}

// The pointer refers to an element of the vector and is good only until a peripheral is added or
// removed.
HeadlessPeripheral* HeadlessBleCentral::Find(const std::string& address) {
    for (auto& p : peripherals_)
        if (p.address == address) return &p;
    return nullptr;
}

const HeadlessPeripheral::Characteristic* HeadlessBleCentral::FindCharacteristic(const std::string& address,
                                                                                 const std::string& service,
                                                                                 const std::string& characteristic) {
    HeadlessPeripheral* p = Find(address);
    // An address that is not connected gives null just like an unknown one, which is how
    // subscribe, read and write are refused without a connection.
    if (!p || !connections_.count(address)) return nullptr;
    for (const auto& s : p->services) {
        if (!SameUuid(s.uuid, service)) continue;
        for (const auto& c : s.characteristics)
            if (SameUuid(c.uuid, characteristic)) return &c;
    }
    return nullptr;
}

namespace {
// The names take the joypad's side: the game writes to kUartReceive and subscribes to
// kUartTransmit. Both values start empty.
HeadlessPeripheral UartJoypad(std::string address, std::string name) {
    HeadlessPeripheral p;
    p.address = std::move(address);
    p.name = std::move(name);
    p.services.push_back(
        {HeadlessBleCentral::kUartService, {{HeadlessBleCentral::kUartReceive, {}}, {HeadlessBleCentral::kUartTransmit, {}}}});
    return p;
}
}  // namespace

HeadlessPeripheral HeadlessBleCentral::Esp32Joypad(std::string address, std::string name) {
    HeadlessPeripheral p = UartJoypad(std::move(address), std::move(name));
    // The scripts capture the address by value, because p itself is moved on into the central's
    // list.
    std::string a = p.address;
    p.onSubscribed = [a](HeadlessBleCentral& ble, const std::string& c) {
        if (SameUuid(c, kUartTransmit)) ble.Notify(a, kUartTransmit, std::string_view("Version 1.4.2"));
    };
    p.onWrite = [a](HeadlessBleCentral& ble, const std::string& c, const BleBytes& data) {
        // The data must be exactly these two bytes; "CA" with a line end after it gets no answer.
        if (!SameUuid(c, kUartReceive) || data != BleBytes{'C', 'A'}) return;
        ble.Notify(a, kUartTransmit, std::string_view("C"));
        // Must follow the Notify, which would find no subscription once the connection is gone.
        ble.DropConnection(a);
    };
    return p;
}

// Sets no scripts, so subscribing and writing trigger no reply by themselves.
HeadlessPeripheral HeadlessBleCentral::NordicJoypad(std::string address, std::string name) {
    return UartJoypad(std::move(address), std::move(name));
}

}  // namespace engine
