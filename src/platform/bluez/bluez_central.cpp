// BlueZ over D-Bus: adapter and devices through the object manager, GATT through properties.
#include "platform/bluez/bluez_central.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sdbus-c++/sdbus-c++.h>

namespace platform {

namespace {
using namespace std::chrono_literals;
using Properties = std::map<std::string, sdbus::Variant>;
using Interfaces = std::map<std::string, Properties>;

constexpr const char* kBluez = "org.bluez";
constexpr const char* kAdapter = "org.bluez.Adapter1";
constexpr const char* kDevice = "org.bluez.Device1";
constexpr const char* kGattService = "org.bluez.GattService1";
constexpr const char* kGattCharacteristic = "org.bluez.GattCharacteristic1";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kPropertiesIface = "org.freedesktop.DBus.Properties";
// BlueZ gives up on an LE connection after about 30 s; a little more and the call is ours to end.
constexpr auto kConnectTimeout = 35s;
constexpr const char* kAlreadyConnected = "org.bluez.Error.AlreadyConnected";
constexpr auto kCallTimeout = 10s;
constexpr auto kTeardownTimeout = 2s;

// Copies a property out only if it is present and holds exactly the type T. Otherwise it leaves
// `out` as it was and returns false, so a signal that carries only some properties can be applied
// over a stored record without wiping the rest.
template <class T>
bool Take(const Properties& props, const char* name, T& out) {
    auto it = props.find(name);
    if (it == props.end() || !it->second.containsValueOfType<T>()) return false;
    out = it->second.get<T>();
    return true;
}

constexpr const char* kUnknownFailure = "an exception of an unknown kind";

// Calls a handler with the parameters of F's call operator (sdbus-c++ reads a handler's
// signature from it), so that no exception leaves it into sd-bus's C code.
template <class Call>
struct Handler;
// Matches the call operator of a non-mutable lambda and recovers its parameter list A. The wrapper
// it returns therefore has one fixed signature, from which sdbus-c++ works out the types to read
// from the message; a wrapper taking `auto...` would hide them. A `mutable` handler does not match
// this form and will not compile.
template <class C, class... A>
struct Handler<void (C::*)(A...) const> {
    template <class F, class Fail>
    static auto Wrap(F f, Fail fail) {
        return [f = std::move(f), fail](A... args) {
            try {
                f(std::forward<A>(args)...);
            } catch (const std::exception& e) {
                fail(e.what());
            } catch (...) {
                fail(kUnknownFailure);
            }
        };
    }
};

// Joins the D-Bus error name and its text: the name "org.bluez.Error.Failed" with the message
// "busy" gives "org.bluez.Error.Failed: busy", and with an empty message the name stands alone.
std::string Why(const sdbus::Error& e) {
    std::string m = e.getMessage();
    return m.empty() ? e.getName() : e.getName() + ": " + m;
}
}  // namespace

// Wraps a reply or signal handler so that an exception thrown inside it ends in Failed, which
// drops every link. An error that BlueZ answers with is no exception here: it reaches the handler
// as its `sdbus::Error` argument and is dealt with there. The wrapper keeps `this`, so it must not
// be called after the object is gone.
template <class F>
auto BluezCentral::Guarded(F f) {
    return Handler<decltype(&F::operator())>::Wrap(std::move(f), [this](const char* what) { Failed(what); });
}

// A step of the worker threw: its links are ended as if lost, and the log gets one line. Each
// is reported disconnected once BlueZ has answered its Disconnect, as DisconnectPeripheral
// does: a connect asked for on that report is never ended by the disconnection still under way.
void BluezCentral::Failed(const char* what) noexcept {
    try {
        Log(std::string("A Bluetooth step failed (") + what + "); every link was ended");
    } catch (...) {
    }
    // A separate try block, so that a failure while building the log line above does not keep the
    // links from being ended.
    try {
        std::map<std::string, Link> links;
        // The links leave links_ before anything else happens. A Connect reply still under way
        // then finds no entry and returns, and a later "Connected: false" signal finds no link to
        // report a second time.
        links.swap(links_);
        subscriptions_.clear();
        reads_.clear();
        for (auto& [path, link] : links) {
            // Owns copies of the callback and the address, since the local map of links is gone by
            // the time BlueZ answers.
            const auto report = [this, cb = link.callbacks.disconnected, a = link.address]() noexcept {
                try {
                    if (cb) Deliver([cb, a] { cb(a); });
                } catch (...) {
                }
            };
            try {
                // The immediate report below is skipped only once the Disconnect call has been
                // sent. Without a bus, or when sending throws, control falls through to it, so the
                // link's owner still hears of the end.
                if (bus_) {
                    Proxy(path)
                        .callMethodAsync("Disconnect")
                        .onInterface(kDevice)
                        .withTimeout(kCallTimeout)
                        .uponReplyInvoke([report](const sdbus::Error*) { report(); });
                    continue;
                }
            } catch (...) {
            }
            report();
        }
    } catch (...) {
    }
}

// A GATT service or characteristic of a peripheral, from the interfaces BlueZ lists for it.
template <class Ifaces>
void BluezCentral::TakeGattObject(const std::string& path, const Ifaces& ifaces) {
    // Creates the entry or updates the one already there. The same object may arrive twice, once
    // in the tree that Open reads and once in a signal queued meanwhile, and both end in one
    // record under its path.
    if (auto s = ifaces.find(kGattService); s != ifaces.end()) {
        Service& svc = services_[path];
        Take(s->second, "UUID", svc.uuid);
        // D-Bus has a type of its own for object paths, so the value is read as one; asking Take
        // for a plain string would find no match and leave the service without its device.
        sdbus::ObjectPath dev;
        if (Take(s->second, "Device", dev)) svc.device = dev;
    }
    if (auto c = ifaces.find(kGattCharacteristic); c != ifaces.end()) {
        Characteristic& ch = characteristics_[path];
        Take(c->second, "UUID", ch.uuid);
        sdbus::ObjectPath svc;
        if (Take(c->second, "Service", svc)) ch.service = svc;
    }
}

BluezCentral::BluezCentral(std::string busAddress) : busAddress_(std::move(busAddress)) {
    // The event descriptor must exist before the thread starts, because Run polls it from its
    // first pass. It is non-blocking, so reading it cannot hold up the worker.
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    worker_ = std::thread([this] { Run(); });
}

BluezCentral::~BluezCentral() {
    // The worker stops only when it reaches this command: everything posted before it runs
    // first, and the teardown's calls wait for BlueZ's answers (or a short time-out), so the
    // joypad is let go before the program goes on.
    Post([this] {
        // Set on the worker's own thread, as a command, so Run sees it right after the batch and
        // leaves before it touches the bus again.
        stop_ = true;
        Close(true);
    });
    // The descriptor is closed only after the join, since the worker may still be polling or
    // reading it until then.
    worker_.join();
    if (wake_ >= 0) ::close(wake_);
}

// --- the main thread's side: every call becomes a command for the worker ---

void BluezCentral::Post(std::function<void()> command) {
    {
        // The lock covers only the queue. The count written to the event descriptor stays there
        // until Run reads it, so a command queued just before the worker goes to sleep makes its
        // poll return at once. Several posts may merge into one wake-up, which is enough because
        // Run takes the whole queue. An empty command only wakes the worker.
        std::lock_guard lock(commandsMutex_);
        if (command) commands_.push_back(std::move(command));
    }
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
}

// Answers through exactly one of two ways: `ready` when `problem` stays empty, `error` otherwise.
// A second call while the adapter is in use opens nothing and just reports ready.
void BluezCentral::Initialize(bool asCentral, bool asPeripheral, std::function<void()> ready, ErrorCallback error) {
    Post([this, asCentral, asPeripheral, ready = std::move(ready), error = std::move(error)] {
        std::string problem;
        if (!asCentral || asPeripheral)
            problem = "Only the central role is offered";
        else if (!bus_ || adapter_.empty()) {
            // An open bus may remain without an adapter, after the adapter was unplugged. Clearing
            // it first keeps the old matches, proxies and devices from mixing with the new
            // connection.
            Close(true);
            Open(problem);
        }
        if (!problem.empty()) {
            Log("Initialize failed: " + problem);
            // Open can fail halfway, with the bus connected and some matches already added; this
            // takes all of that down, so that the next attempt starts from nothing.
            Close(true);
            if (error) Deliver([error, problem] { error(problem); });
            return;
        }
        Log("Initialized on " + adapter_);
        if (ready) Deliver(ready);
    });
}

void BluezCentral::Deinitialize(std::function<void()> done) {
    // Done on the caller's thread, ahead of the queued command, so the change of scan counts at
    // once. Reports already on their way carry the id of their own scan and check it with
    // ScanIsCurrent when they run.
    NextScan();
    SetScanRunning(false);
    Post([this, done = std::move(done)] {
        Close(false);
        if (done) Deliver(done);
    });
}

void BluezCentral::ScanForPeripherals(const engine::BleScanOptions& options, DiscoveredCallback discovered,
                                      AdvertisingCallback advertised, AddressCallback lost) {
    // The id is drawn here but put into scanId_ only by the worker. Until the command runs,
    // devices seen by the worker are still reported under the id of the scan before, not under
    // this one.
    uint64_t id = NextScan();
    SetScanRunning(true);
    Post([this, id, options, discovered = std::move(discovered), advertised = std::move(advertised), lost = std::move(lost)] {
        if (!bus_ || adapter_.empty()) {
            Log("Scan refused: the service is not initialized");
            return;
        }
        scanOptions_ = options;
        scanId_ = id;
        discovered_ = discovered;
        advertised_ = advertised;
        lost_ = lost;
        // seen_ holds the addresses already reported as discovered. Emptying it makes the known
        // devices be reported again; otherwise a device found by an earlier scan gives only
        // advertising reports in this one.
        if (options.clearPeripheralList) seen_.clear();
        bool wasScanning = scanning_;
        scanning_ = true;
        // BlueZ announces a device only when it adds it, so those it already knew would stay
        // silent; they are reported from the stored records instead. The callbacks and options
        // above must be set by now, because Seen uses them.
        ReportKnown();
        // Discovery is running already, so StartDiscovery is not asked for a second time; the new
        // callbacks have taken over by this point.
        if (wasScanning) return;
        Properties filter;
        filter["Transport"] = sdbus::Variant(std::string("le"));
        filter["DuplicateData"] = sdbus::Variant(true);  // every advertisement, for the advertising callback
        if (!options.serviceFilter.empty()) filter["UUIDs"] = sdbus::Variant(options.serviceFilter);
        try {
            Proxy(adapter_)
                .callMethodAsync("SetDiscoveryFilter")
                .onInterface(kAdapter)
                .withTimeout(kCallTimeout)
                .withArguments(filter)
                .uponReplyInvoke(Guarded([this](const sdbus::Error* e) {
                    // A refused filter is only logged and discovery starts all the same. The state
                    // is tested again in the next step because StopScan or the loss of the adapter
                    // may have been handled while BlueZ was answering.
                    if (e) Log("SetDiscoveryFilter failed: " + Why(*e));
                    if (!scanning_ || adapter_.empty()) return;
                    Proxy(adapter_)
                        .callMethodAsync("StartDiscovery")
                        .onInterface(kAdapter)
                        .withTimeout(kCallTimeout)
                        .uponReplyInvoke(Guarded([this](const sdbus::Error* e2) {
                            if (e2) Log("StartDiscovery failed: " + Why(*e2));
                        }));
                }));
        } catch (const sdbus::Error& e) {
            Log("Scan failed: " + Why(e));
        }
    });
}

void BluezCentral::StopScan() {
    NextScan();
    SetScanRunning(false);
    Post([this] {
        // Remembers whether discovery was on, so that a StopScan without a scan sends nothing to
        // BlueZ. The callbacks are dropped in either case, even when the bus or the adapter is
        // already gone.
        bool was = scanning_;
        scanning_ = false;
        discovered_ = nullptr;
        advertised_ = nullptr;
        lost_ = nullptr;
        if (!was || !bus_ || adapter_.empty()) return;
        try {
            Proxy(adapter_)
                .callMethodAsync("StopDiscovery")
                .onInterface(kAdapter)
                .withTimeout(kCallTimeout)
                .uponReplyInvoke(Guarded([this](const sdbus::Error* e) {
                    if (e) Log("StopDiscovery failed: " + Why(*e));
                }));
        } catch (const sdbus::Error& e) {
            Log("StopDiscovery failed: " + Why(e));
        }
    });
}

void BluezCentral::ConnectToPeripheral(const std::string& address, engine::BleConnectCallbacks callbacks) {
    Post([this, address, callbacks = std::move(callbacks)] {
        std::string path = DevicePath(address);
        // Reports a refusal through the `disconnected` callback, so a caller waits for one of two
        // answers, connected or disconnected. It captures by reference and may therefore be used
        // only while this command runs; the asynchronous reply goes through EndLink instead.
        auto fail = [&](const std::string& why) {
            Log("Connect to " + address + " failed: " + why);
            if (callbacks.disconnected) Deliver([cb = callbacks.disconnected, address] { cb(address); });
        };
        if (!bus_ || adapter_.empty()) return fail("the service is not initialized");
        if (path.empty()) return fail("no such peripheral");
        // A second connect to the same device leaves the first link and its callbacks in place.
        // The callbacks of the second call are not kept and none of them is called.
        if (links_.count(path)) {
            Log("Connect to " + address + ": already connecting or connected");
            return;
        }
        // Entered before the call is sent, so that the reply and any signal arriving earlier find
        // the link. `up` is set only by the reply, which lets the signal handler tell a link still
        // being made from a finished one.
        links_[path] = Link{address, callbacks};
        try {
            Proxy(path)
                .callMethodAsync("Connect")
                .onInterface(kDevice)
                .withTimeout(kConnectTimeout)
                .uponReplyInvoke(Guarded([this, path](const sdbus::Error* e) {
                    auto it = links_.find(path);
                    // An entry that is missing here means EndLink or Failed took it while the call
                    // was under way; calling `connected` now would contradict the end already
                    // reported.
                    if (it == links_.end()) return;  // vanished or disconnected meanwhile: already reported
                    // A joypad an earlier run left connected is answered so; it is ours to use.
                    if (e && e->getName() != kAlreadyConnected) return EndLink(path, Why(*e));
                    if (e) Log("Connect to " + it->second.address + ": already connected, taken as it is");
                    it->second.up = true;
                    if (auto cb = it->second.callbacks.connected) Deliver([cb, a = it->second.address] { cb(a); });
                    // The services may have been resolved before this reply, and
                    // OnPropertiesChanged passes over a link that is not up yet. Looking at the
                    // stored flag here makes up for that.
                    if (devices_[path].servicesResolved) ReportServices(path);
                }));
        } catch (const sdbus::Error& e) {
            EndLink(path, Why(e));
        }
    });
}

void BluezCentral::DisconnectPeripheral(const std::string& address, AddressCallback disconnected) {
    Post([this, address, disconnected = std::move(disconnected)] {
        std::string path = DevicePath(address);
        // Runs either at once or from the reply, so it owns copies of all it needs. The signal for
        // the lost connection may have ended the link first, hence the test. The link's own
        // callback and the one given to this call are separate, and both are delivered, the link's
        // first.
        auto finish = [this, path, address, disconnected] {
            if (links_.count(path)) EndLink(path, "disconnected");
            if (disconnected) Deliver([disconnected, address] { disconnected(address); });
        };
        // A device can be connected without a link of ours, for example when an earlier run left
        // it so; it is disconnected as well. The test for an empty path comes first because
        // `devices_[path]` would otherwise create a record without a name or address.
        bool connected = !path.empty() && (links_.count(path) || devices_[path].connected);
        if (!bus_ || !connected) return finish();
        try {
            Proxy(path)
                .callMethodAsync("Disconnect")
                .onInterface(kDevice)
                .withTimeout(kCallTimeout)
                .uponReplyInvoke(Guarded([this, finish](const sdbus::Error* e) {
                    // The failure is only logged and the link is ended on our side all the same,
                    // so the caller gets its answer whatever BlueZ says.
                    if (e) Log("Disconnect failed: " + Why(*e));
                    finish();
                }));
        } catch (const sdbus::Error& e) {
            Log("Disconnect failed: " + Why(e));
            finish();
        }
    });
}

void BluezCentral::SubscribeCharacteristic(const std::string& address, const std::string& service,
                                           const std::string& characteristic, SubscribedCallback subscribed,
                                           DataCallback data) {
    Post([this, address, service, characteristic, subscribed = std::move(subscribed), data = std::move(data)] {
        std::string path = CharacteristicPath(address, service, characteristic);
        if (path.empty()) {
            Log("Subscribe: no characteristic " + characteristic + " of service " + service + " on " + address);
            return;
        }
        // The callbacks receive the UUID as BlueZ gave it, not the text the caller asked with.
        std::string uuid = characteristics_[path].uuid;
        // Notifications may come before StartNotify answers: take them from now on.
        subscriptions_[path] = Subscription{address, uuid, data};
        try {
            Proxy(path)
                .callMethodAsync("StartNotify")
                .onInterface(kGattCharacteristic)
                .withTimeout(kCallTimeout)
                .uponReplyInvoke(Guarded([this, path, address, uuid, subscribed](const sdbus::Error* e) {
                    if (e) {
                        Log("StartNotify on " + uuid + " failed: " + Why(*e));
                        // Takes back the subscription entered ahead of the call, so that later
                        // values of this characteristic are not passed on after a refusal.
                        subscriptions_.erase(path);
                        return;
                    }
                    if (subscribed) Deliver([subscribed, address, uuid] { subscribed(address, uuid); });
                }));
        } catch (const sdbus::Error& e) {
            Log("StartNotify failed: " + Why(e));
            subscriptions_.erase(path);
        }
    });
}

void BluezCentral::ReadCharacteristic(const std::string& address, const std::string& service,
                                      const std::string& characteristic, ValueCallback value) {
    Post([this, address, service, characteristic, value = std::move(value)] {
        std::string path = CharacteristicPath(address, service, characteristic);
        if (path.empty()) {
            Log("Read: no characteristic " + characteristic + " of service " + service + " on " + address);
            return;
        }
        std::string uuid = characteristics_[path].uuid;
        try {
            Proxy(path)
                .callMethodAsync("ReadValue")
                .onInterface(kGattCharacteristic)
                .withTimeout(kCallTimeout)
                .withArguments(Properties{})
                .uponReplyInvoke(Guarded([this, path, uuid, value](const sdbus::Error* e, engine::BleBytes bytes) {
                    // Comes before the error check because a failed read must be counted off too;
                    // otherwise the notifications held back for it would wait on. The null pointer
                    // says that there is no value to look for among them.
                    ReadAnswered(path, e ? nullptr : &bytes);
                    if (e) return Log("ReadValue on " + uuid + " failed: " + Why(*e));
                    Clip(bytes);
                    if (value) Deliver([value, uuid, bytes = std::move(bytes)] { value(uuid, bytes); });
                }));
            // Counted only after the call has been sent, so a throw leaves the count alone. The
            // reply cannot come first, since replies are handled on this same thread, once Run
            // gets back to the bus.
            ++reads_[path].count;
        } catch (const sdbus::Error& e) {
            Log("ReadValue failed: " + Why(e));
        }
    });
}

void BluezCentral::WriteCharacteristic(const std::string& address, const std::string& service,
                                       const std::string& characteristic, const engine::BleBytes& data, bool withResponse,
                                       WrittenCallback written) {
    Post([this, address, service, characteristic, data, withResponse, written = std::move(written)] {
        std::string path = CharacteristicPath(address, service, characteristic);
        if (path.empty()) {
            Log("Write: no characteristic " + characteristic + " of service " + service + " on " + address);
            return;
        }
        std::string uuid = characteristics_[path].uuid;
        Properties options;
        // BlueZ's "request" is the GATT write that the peripheral acknowledges, "command" the one
        // it does not.
        options["type"] = sdbus::Variant(std::string(withResponse ? "request" : "command"));
        try {
            Proxy(path)
                .callMethodAsync("WriteValue")
                .onInterface(kGattCharacteristic)
                .withTimeout(kCallTimeout)
                .withArguments(data, options)
                .uponReplyInvoke(Guarded([this, uuid, withResponse, written](const sdbus::Error* e) {
                    if (e) return Log("WriteValue on " + uuid + " failed: " + Why(*e));
                    // Only a request tells that the peripheral took the data. BlueZ's reply to a
                    // command carries no such word, so `written` is not called for it and only a
                    // failure is logged.
                    if (withResponse && written) Deliver([written, uuid] { written(uuid); });
                }));
        } catch (const sdbus::Error& e) {
            Log("WriteValue failed: " + Why(e));
        }
    });
}

// --- the worker ---

void BluezCentral::Run() {
    // Each pass runs the queued commands, then handles what has come from the bus, then sleeps
    // until a command or the bus wakes it. Commands, replies and signals thus take turns on one
    // thread, which is why the maps of devices and links are used here without a lock.
    while (!stop_) {
        std::vector<std::function<void()>> batch;
        {
            // The queue is swapped out under the lock and run without it, so that callers can post
            // while a slow command is running, and a command may post another itself.
            std::lock_guard lock(commandsMutex_);
            batch.swap(commands_);
        }
        for (auto& c : batch) {
            // Caught for each command, so one that throws ends the links through Failed but the
            // commands after it in the batch still run, the destructor's stop among them.
            try {
                c();
            } catch (const std::exception& e) {
                Failed(e.what());
            } catch (...) {
                Failed(kUnknownFailure);
            }
        }
        if (stop_) break;

        // Without a bus only the event descriptor is polled, and the time-out of -1 waits for as
        // long as it takes.
        pollfd fds[2] = {{wake_, POLLIN, 0}, {-1, 0, 0}};
        nfds_t count = 1;
        int timeoutMs = -1;
        try {
            if (bus_) {
                // Repeated until nothing is left, because sd-bus may have read several messages
                // from the socket at once; poll watches only the socket and would sleep while the
                // rest sat in its queue.
                while (bus_ && bus_->processPendingRequest()) {
                }
            }
            if (bus_) {
                sdbus::IConnection::PollData pd = bus_->getEventLoopPollData();
                fds[1] = {pd.fd, pd.events, 0};
                count = 2;
                // sd-bus's deadline, such as the time-out of a pending call, limits the sleep. It
                // is rounded up: 0.4 ms becomes 1 ms, where cutting it to 0 would make the loop
                // spin until the deadline came.
                if (auto rel = pd.getRelativeTimeout())
                    timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*rel).count());
            }
        } catch (const sdbus::Error& e) {
            BusLost(Why(e));
            continue;
        } catch (const std::exception& e) {
            // Thrown inside sd-bus's dispatch, past our handlers: the connection cannot be trusted.
            BusLost(e.what());
            continue;
        } catch (...) {
            BusLost(kUnknownFailure);
            continue;
        }
        ::poll(fds, count, timeoutMs);
        if (fds[0].revents & POLLIN) {
            // Reading sets the count back to zero; left alone, it would make every following poll
            // return at once.
            uint64_t n;
            [[maybe_unused]] ssize_t r = ::read(wake_, &n, sizeof n);
        }
        // poll reports these conditions without being asked for them. Incoming data needs no
        // branch here, since the next pass handles it. After BusLost the loop goes on without a
        // bus and still serves commands.
        if (count == 2 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) BusLost("the bus hung up");
    }
}

// Connects, picks an adapter and fills the maps. Each way of returning false sets `error`, which
// is what Initialize goes by, and may leave the bus and the matches behind for the caller to
// Close. The calls in it block the worker until BlueZ answers or the time-out passes.
bool BluezCentral::Open(std::string& error) {
    try {
        bus_ = busAddress_.empty() ? sdbus::createSystemBusConnection()
                                   : sdbus::createSessionBusConnectionWithAddress(busAddress_);
    } catch (const sdbus::Error& e) {
        error = (busAddress_.empty() ? std::string("Cannot reach the system D-Bus")
                                     : "Cannot reach the D-Bus at " + busAddress_) +
                " (" + Why(e) + ")";
        bus_.reset();
        return false;
    }
    try {
        // Listen first, then read the tree, so that nothing added in between is missed.
        std::string from = std::string("type='signal',sender='") + kBluez + "',";
        matches_.push_back(bus_->addMatch(from + "interface='" + kObjectManager + "',member='InterfacesAdded'",
                                          Guarded([this](sdbus::Message& m) { OnInterfacesAdded(m); })));
        matches_.push_back(bus_->addMatch(from + "interface='" + kObjectManager + "',member='InterfacesRemoved'",
                                          Guarded([this](sdbus::Message& m) { OnInterfacesRemoved(m); })));
        matches_.push_back(bus_->addMatch(from + "interface='" + kPropertiesIface +
                                              "',member='PropertiesChanged',path_namespace='/org/bluez'",
                                          Guarded([this](sdbus::Message& m) { OnPropertiesChanged(m); })));
        std::map<sdbus::ObjectPath, Interfaces> objects;
        Proxy("/")
            .callMethod("GetManagedObjects")
            .onInterface(kObjectManager)
            .withTimeout(kCallTimeout)
            .storeResultsTo(objects);
        // Takes the first adapter in order of path, so hci0 goes before hci1. One that is off is
        // switched on first; if that fails, Open gives up instead of trying the next.
        for (auto& [path, ifaces] : objects) {
            if (ifaces.count(kAdapter) && adapter_.empty()) {
                bool powered = false;
                Take(ifaces[kAdapter], "Powered", powered);
                if (!powered) {
                    try {
                        Proxy(path)
                            .callMethod("Set")
                            .onInterface(kPropertiesIface)
                            .withTimeout(kCallTimeout)
                            .withArguments(std::string(kAdapter), std::string("Powered"), sdbus::Variant(true));
                    } catch (const sdbus::Error& e) {
                        error = "The Bluetooth adapter " + path + " is off and cannot be turned on (" + Why(e) + ")";
                        return false;
                    }
                }
                adapter_ = path;
            }
        }
        if (adapter_.empty()) {
            error = "No Bluetooth adapter";
            return false;
        }
        // A second pass, because the adapter must be chosen before it is known which objects
        // belong to it. The slash matters: "/org/bluez/hci1/" does not match a device under
        // "/org/bluez/hci10".
        for (auto& [path, ifaces] : objects) {
            if (path.rfind(adapter_ + "/", 0) != 0) continue;
            if (auto d = ifaces.find(kDevice); d != ifaces.end()) TakeDevice(devices_[path], d->second);
            TakeGattObject(path, ifaces);
        }
        return true;
    } catch (const sdbus::Error& e) {
        std::string name = e.getName();
        if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner")
            error = "BlueZ is not running (no org.bluez on the bus)";
        else
            error = "BlueZ did not answer (" + Why(e) + ")";
        return false;
    }
}

void BluezCentral::Close(bool quiet) {
    if (bus_) {
        // Leave the radio as we found it: notifications off, links down, discovery stopped.
        // Each call waits for its answer, all of them together at most kTeardownTimeout.
        auto deadline = std::chrono::steady_clock::now() + kTeardownTimeout;
        // Every call gets only what is left of the shared time: if the first takes 1.5 s of the 2
        // s, the next may wait 0.5 s. The rest is rounded up, so that 300 ns becomes 1 µs and not
        // a time-out of 0. `quiet` silences only the messages about these calls.
        auto call = [&](const std::string& path, const char* iface, const char* method) {
            auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0us) {
                if (!quiet) Log(std::string(method) + " during teardown skipped: BlueZ is slow to answer");
                return;
            }
            try {
                Proxy(path).callMethod(method).onInterface(iface).withTimeout(left);
            } catch (const sdbus::Error& e) {
                if (!quiet) Log(std::string(method) + " during teardown failed: " + Why(e));
            }
        };
        for (auto& [path, sub] : subscriptions_)
            if (characteristics_.count(path)) call(path, kGattCharacteristic, "StopNotify");
        subscriptions_.clear();
        // The paths are copied first because EndLink erases from links_, which would break a loop
        // running over the map itself. Links still being made are in it too and are disconnected
        // like the others.
        std::vector<std::string> linked;
        for (auto& [path, link] : links_) linked.push_back(path);
        for (const std::string& path : linked) {
            call(path, kDevice, "Disconnect");
            EndLink(path, "the service was shut down");
        }
        if (scanning_ && !adapter_.empty()) call(adapter_, kAdapter, "StopDiscovery");
    }
    // From here on all is done with or without a bus, so Close may be called at any time and more
    // than once. The matches and proxies were made from the connection and are let go before it.
    scanning_ = false;
    discovered_ = nullptr;
    advertised_ = nullptr;
    lost_ = nullptr;
    seen_.clear();
    matches_.clear();
    proxies_.clear();
    devices_.clear();
    services_.clear();
    characteristics_.clear();
    links_.clear();
    reads_.clear();
    adapter_.clear();
    bus_.reset();
}

// Ends the links so that their owners hear of it, then drops the bus before calling Close, which
// thereby skips its teardown calls, as there is no one left to answer them. A later Initialize
// finds no bus and opens a new one.
void BluezCentral::BusLost(const std::string& why) {
    Log("The D-Bus connection was lost: " + why);
    std::vector<std::string> linked;
    for (auto& [path, link] : links_) linked.push_back(path);
    for (const std::string& path : linked) EndLink(path, "the bus went away");
    subscriptions_.clear();
    matches_.clear();
    proxies_.clear();
    bus_.reset();
    Close(true);
}

// Keeps one proxy for each path until the bus is given up. Asynchronous calls need this: the
// handler of a pending reply lives with its proxy, and a temporary one would take it along. bus_
// must be set. If creating the proxy throws, the empty slot stays and the next call tries again.
sdbus::IProxy& BluezCentral::Proxy(const std::string& path) {
    auto& p = proxies_[path];
    if (!p) p = sdbus::createProxy(*bus_, kBluez, path);
    return *p;
}

std::string BluezCentral::DevicePath(const std::string& address) const {
    for (auto& [path, d] : devices_)
        if (d.address == address) return path;
    return {};
}

std::string BluezCentral::CharacteristicPath(const std::string& address, const std::string& service,
                                             const std::string& characteristic) const {
    // Requires a link to the device, not merely a record of it. An empty result stands for no
    // device, no link or no such characteristic alike.
    std::string device = DevicePath(address);
    if (device.empty() || !links_.count(device)) return {};
    for (auto& [path, c] : characteristics_) {
        if (!SameUuid(c.uuid, characteristic)) continue;
        // The same UUIDs can occur on several devices, or under several services of one device, so
        // the characteristic counts only if its service matches and belongs to this very device.
        auto s = services_.find(c.service);
        if (s != services_.end() && s->second.device == device && SameUuid(s->second.uuid, service)) return path;
    }
    return {};
}

void BluezCentral::OnInterfacesAdded(sdbus::Message& m) {
    sdbus::ObjectPath path;
    Interfaces ifaces;
    try {
        m >> path >> ifaces;
    } catch (const sdbus::Error&) {
        return;
    }
    // The match on the bus covers the whole object manager; this keeps out the objects of other
    // adapters.
    if (adapter_.empty() || path.rfind(adapter_ + "/", 0) != 0) return;
    if (auto d = ifaces.find(kDevice); d != ifaces.end()) {
        Device& dev = devices_[path];
        TakeDevice(dev, d->second);
        // The record is filled before Seen looks at it. A known signal strength makes this count
        // as an advertisement too; without it only the discovery can be reported.
        Seen(path, dev.hasRssi);
    }
    TakeGattObject(path, ifaces);
}


void BluezCentral::OnInterfacesRemoved(sdbus::Message& m) {
    sdbus::ObjectPath path;
    std::vector<std::string> ifaces;
    try {
        m >> path >> ifaces;
    } catch (const sdbus::Error&) {
        return;
    }
    for (const std::string& iface : ifaces) {
        // Only the adapter is given up and the bus stays open. With adapter_ empty, scans and
        // connects are refused until Initialize builds everything up again.
        if (iface == kAdapter && path == adapter_) {
            Log("The Bluetooth adapter " + adapter_ + " went away");
            std::vector<std::string> linked;
            for (auto& [p, link] : links_) linked.push_back(p);
            for (const std::string& p : linked) EndLink(p, "the adapter went away");
            scanning_ = false;
            adapter_.clear();
            return;
        }
        if (iface == kDevice) {
            // Comes before Forget, while the device's record still exists; the address for the
            // lost report is also taken from that record, so Forget has to be the last step.
            if (links_.count(path)) EndLink(path, "the peripheral went away");
            auto dev = devices_.find(path);
            // Reported lost only if it was reported as discovered before, which is when seen_
            // holds its address. Removing the address also lets the device be discovered anew when
            // it comes back.
            if (dev != devices_.end() && scanning_ && lost_ && seen_.erase(dev->second.address))
                Deliver([this, id = scanId_, cb = lost_, a = dev->second.address] {
                    if (ScanIsCurrent(id)) cb(a);
                });
            Forget(path);
        }
        if (iface == kGattService) services_.erase(path);
        if (iface == kGattCharacteristic) {
            characteristics_.erase(path);
            subscriptions_.erase(path);
        }
    }
}

// A device is gone: so are its services and characteristics (their paths lie under its own).
void BluezCentral::Forget(const std::string& path) {
    // The closing slash keeps the test to paths below the device, so a device whose path merely
    // begins with the same characters is left alone.
    std::string prefix = path + "/";
    auto under = [&](const std::string& p) { return p.rfind(prefix, 0) == 0; };
    std::erase_if(services_, [&](auto& kv) { return under(kv.first); });
    std::erase_if(characteristics_, [&](auto& kv) { return under(kv.first); });
    std::erase_if(subscriptions_, [&](auto& kv) { return under(kv.first); });
    devices_.erase(path);
}

void BluezCentral::OnPropertiesChanged(sdbus::Message& m) {
    std::string iface;
    Properties changed;
    std::vector<std::string> invalidated;
    try {
        m >> iface >> changed >> invalidated;
    } catch (const sdbus::Error&) {
        return;
    }
    std::string path = m.getPath();
    if (iface == kGattCharacteristic) {
        engine::BleBytes value;
        // BlueZ announces a new characteristic value as a change of this property, so this is
        // where notifications come in.
        if (Take(changed, "Value", value)) Notification(path, std::move(value));
        return;
    }
    if (iface != kDevice) return;
    auto it = devices_.find(path);
    if (it == devices_.end()) return;
    Device& dev = it->second;
    Take(changed, "Name", dev.name);
    Take(changed, "UUIDs", dev.uuids);
    bool advertisement = false;
    int16_t rssi = 0;
    if (Take(changed, "RSSI", rssi)) {
        dev.hasRssi = true;
        dev.rssi = rssi;
        advertisement = true;
    }
    std::map<uint16_t, sdbus::Variant> mf;
    if (Take(changed, "ManufacturerData", mf)) {
        // Replaced as a whole, since the property carries the full set. Each company id goes low
        // byte first and its data after it, as in the advertisement itself: id 0x1234 with data 05
        // 06 gives 34 12 05 06.
        dev.manufacturerData.clear();
        for (auto& [company, v] : mf) {
            dev.manufacturerData.push_back(static_cast<uint8_t>(company & 0xFF));
            dev.manufacturerData.push_back(static_cast<uint8_t>(company >> 8));
            if (v.containsValueOfType<engine::BleBytes>()) {
                auto bytes = v.get<engine::BleBytes>();
                dev.manufacturerData.insert(dev.manufacturerData.end(), bytes.begin(), bytes.end());
            }
        }
        // New data counts as an advertisement only with a signal strength on record, because the
        // advertising report carries both.
        advertisement = dev.hasRssi;
    }
    // BlueZ withdraws the RSSI when it no longer has a current one. The old figure must not go out
    // with later reports, and Seen checks this flag again before it sends one.
    for (const std::string& name : invalidated)
        if (name == "RSSI") dev.hasRssi = false;
    // A name that arrives late matters by itself: Seen holds back the discovery of a device
    // without one, and this call makes up for it.
    if (advertisement || changed.count("Name")) Seen(path, advertisement);
    bool flag = false;
    if (Take(changed, "Connected", flag)) {
        dev.connected = flag;
        if (!flag && links_.count(path)) return EndLink(path, "the link was lost");
    }
    if (Take(changed, "ServicesResolved", flag)) {
        dev.servicesResolved = flag;
        auto link = links_.find(path);
        // While the Connect call is unanswered only the flag is stored; the handler of the reply
        // looks at it and reports the services after `connected`.
        if (flag && link != links_.end() && link->second.up) ReportServices(path);
    }
}

void BluezCentral::Seen(const std::string& path, bool advertisement) {
    if (!scanning_) return;
    const Device& dev = devices_[path];
    // Discovery is reported once for each address and only when the name is known; the name is
    // tested first, so a nameless device does not use up its one report.
    if (!dev.name.empty() && seen_.insert(dev.address).second && discovered_)
        Deliver([this, id = scanId_, cb = discovered_, a = dev.address, n = dev.name] {
            // Checked when the report runs, not when it is queued, because the scan may have been
            // stopped or replaced in between.
            if (ScanIsCurrent(id)) cb(a, n);
        });
    if (!advertisement || !advertised_ || !dev.hasRssi) return;
    engine::BleBytes data = scanOptions_.rssiOnly ? engine::BleBytes{} : dev.manufacturerData;
    Clip(data);
    DeliverReport(dev.address,
                  [this, id = scanId_, cb = advertised_, a = dev.address, n = dev.name, r = dev.rssi, d = std::move(data)] {
                      if (ScanIsCurrent(id)) cb(a, n, r, d);
                  });
}

void BluezCentral::ReportKnown() {
    for (auto& [path, dev] : devices_) {
        // The service filter is applied here because these devices come from our own records and
        // not through BlueZ's discovery filter. With no filter every device is offered, otherwise
        // one matching UUID is enough.
        bool offered = scanOptions_.serviceFilter.empty();
        for (const std::string& uuid : dev.uuids)
            for (const std::string& wanted : scanOptions_.serviceFilter) offered = offered || SameUuid(uuid, wanted);
        if (offered) Seen(path, dev.hasRssi);
    }
}

template <class Props>
void BluezCentral::TakeDevice(Device& dev, const Props& props) {
    // Binds to the property map without copying it. Properties that are absent keep their stored
    // values, so a device announced again is updated and not reset.
    const Properties& p = props;
    Take(p, "Address", dev.address);
    Take(p, "Name", dev.name);
    Take(p, "Connected", dev.connected);
    Take(p, "ServicesResolved", dev.servicesResolved);
    Take(p, "UUIDs", dev.uuids);
    int16_t rssi = 0;
    if (Take(p, "RSSI", rssi)) {
        dev.hasRssi = true;
        dev.rssi = rssi;
    }
    std::map<uint16_t, sdbus::Variant> mf;
    if (Take(p, "ManufacturerData", mf)) {
        dev.manufacturerData.clear();
        for (const auto& entry : mf) {
            const uint16_t company = entry.first;
            const sdbus::Variant& v = entry.second;
            dev.manufacturerData.push_back(static_cast<uint8_t>(company & 0xFF));
            dev.manufacturerData.push_back(static_cast<uint8_t>(company >> 8));
            if (v.containsValueOfType<engine::BleBytes>()) {
                auto bytes = v.get<engine::BleBytes>();
                dev.manufacturerData.insert(dev.manufacturerData.end(), bytes.begin(), bytes.end());
            }
        }
    }
}

void BluezCentral::ReportServices(const std::string& devicePath) {
    Link& link = links_[devicePath];
    // Both the Connect reply and the ServicesResolved signal lead here, and the signal can come
    // again during one link; the flag keeps it to one report for each link. The link must exist,
    // as both callers make sure, or the lookup above would create an empty one.
    if (link.reported) return;
    link.reported = true;
    for (auto& [spath, svc] : services_) {
        if (svc.device != devicePath) continue;
        if (auto cb = link.callbacks.serviceDiscovered) Deliver([cb, a = link.address, u = svc.uuid] { cb(a, u); });
        for (auto& [cpath, ch] : characteristics_)
            if (ch.service == spath)
                if (auto cb = link.callbacks.characteristicDiscovered)
                    Deliver([cb, a = link.address, su = svc.uuid, cu = ch.uuid] { cb(a, su, cu); });
    }
}

void BluezCentral::Notification(const std::string& path, engine::BleBytes value) {
    auto sub = subscriptions_.find(path);
    if (sub == subscriptions_.end()) return;
    auto reading = reads_.find(path);
    // BlueZ also announces the result of a read as a changed value, which looks just like a
    // notification. While a read is pending, values are held until ReadAnswered can tell them
    // apart. Once kHeldWhileReading are waiting, further ones are delivered directly, so the list
    // cannot grow without end.
    if (reading != reads_.end() && reading->second.count > 0 && reading->second.held.size() < kHeldWhileReading) {
        reading->second.held.push_back(std::move(value));
        return;
    }
    DeliverNotification(sub->second.data, sub->second.address, sub->second.uuid, std::move(value));
}

void BluezCentral::ReadAnswered(const std::string& path, const engine::BleBytes* value) {
    auto it = reads_.find(path);
    if (it == reads_.end()) return;
    PendingReads& r = it->second;
    --r.count;
    if (value) {
        // Strikes out one held value equal to the answer, as that is the read's own echo: with 01
        // and 02 held and 02 read, only 01 goes on as a notification. Equal values beyond the
        // first stay.
        auto echo = std::find(r.held.begin(), r.held.end(), *value);
        if (echo != r.held.end()) r.held.erase(echo);
    }
    // With two reads pending the first answer only lowers the count to 1; the held values wait for
    // the last one, whose echo may be among them.
    if (r.count > 0) return;
    // The entry is erased before the values are passed on, so that Notification finds no pending
    // read and delivers them in the order they came. It looks the subscription up again and drops
    // them if that has ended meanwhile.
    std::vector<engine::BleBytes> held = std::move(r.held);
    reads_.erase(it);
    for (auto& v : held) Notification(path, std::move(v));
}

// The one place where a link ends with a log line and its `disconnected` callback. The entry is
// removed first, so a second cause for the same end finds nothing and reports nothing.
// `devicePath` is still read after the erase and must not refer to the key inside links_; callers
// pass copies.
void BluezCentral::EndLink(const std::string& devicePath, const std::string& why) {
    auto it = links_.find(devicePath);
    if (it == links_.end()) return;
    Link link = std::move(it->second);
    links_.erase(it);
    std::string prefix = devicePath + "/";
    std::erase_if(subscriptions_, [&](auto& kv) { return kv.first.rfind(prefix, 0) == 0; });
    Log("Disconnected from " + link.address + ": " + why);
    if (auto cb = link.callbacks.disconnected) Deliver([cb, a = link.address] { cb(a); });
}

}  // namespace platform
