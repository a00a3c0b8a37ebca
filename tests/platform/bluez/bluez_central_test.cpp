// The BlueZ central against the fake BlueZ on a private bus: scan, connect, messages, writes, faults.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <thread>

#include "engine/ble_central.hpp"
#include "fake_bluez.hpp"
#include "platform/ble_central_factory.hpp"
#include "platform/bluez/bluez_central.hpp"

// Drives the central through its public callbacks against a scripted BlueZ. Central wraps the
// object under test with a log of event texts: the work happens on a thread of the central's own,
// finished callbacks wait in a queue, and a test's frame loop runs them through DeliverCallbacks.
// A test therefore makes a call, pumps frames until an expected text appears, and compares the
// log. Initialize, scan, connect and subscribe build on each other in that order, and Link runs
// them for the tests that need a live link. The simulator test does the same against a child
// process with its own bus.
extern char** environ;

using namespace std::chrono_literals;
using bluez_testing::FakeBluez;
using bluez_testing::FakeBluezOptions;
using engine::BleBytes;
using engine::BleCentral;

namespace {
const std::string kService = "6E400001-B5A3-F393-E0A9-E50E24DCCA9E";
const std::string kRx = "6E400002-B5A3-F393-E0A9-E50E24DCCA9E";
const std::string kTx = "6E400003-B5A3-F393-E0A9-E50E24DCCA9E";

std::string Text(const BleBytes& b) { return {b.begin(), b.end()}; }

// The central with a frame loop of its own: callbacks are taken every 5 ms on this thread.
struct Central {
    explicit Central(const std::string& bus) : ble(bus) {}
    platform::BluezCentral ble;
    std::vector<std::string> events;
    // Taken when the object is built, so a Central has to be created on the same thread that later
    // pumps its frames.
    std::thread::id mainThread = std::this_thread::get_id();
    bool offThread = false;

    void Note(std::string e) {
        // The flag stays set once a callback has run on another thread, so a test can check it a
        // single time at its end.
        if (std::this_thread::get_id() != mainThread) offThread = true;
        events.push_back(std::move(e));
    }
    // Takes the callbacks until `done` holds or 20 s passed (the fake BlueZ is a script: on a
    // busy machine its answers take a while).
    bool FramesUntil(const std::function<bool()>& done) {
        return bluez_testing::WaitOnBus([this] { ble.DeliverCallbacks(); }, done);
    }
    // Matches the whole text and looks at the entire log, so an event from an earlier phase counts
    // too. Tests that wait for the same text twice clear events in between.
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    bool FramesUntilEvent(const std::string& e) {
        return FramesUntil([&] { return Has(e); });
    }
    // Gives "ready", the error text, or an empty string when neither callback came before the wait
    // ran out, so a comparison with "ready" fails in both bad cases.
    std::string Initialize() {
        std::string result;
        ble.Initialize(
            true, false, [&] { result = "ready"; }, [&](const std::string& e) { result = e; });
        FramesUntil([&] { return !result.empty(); });
        return result;
    }
    engine::BleConnectCallbacks Record() {
        engine::BleConnectCallbacks c;
        c.connected = [this](const std::string& a) { Note("connected " + a); };
        c.characteristicDiscovered = [this](const std::string&, const std::string& s, const std::string& ch) {
            // Characteristics of other services are left out. FullUuid brings the UUID to the
            // spelling of kRx and kTx, because Has compares the event text exactly.
            if (BleCentral::SameUuid(s, kService)) Note("char " + BleCentral::FullUuid(ch));
        };
        c.disconnected = [this](const std::string& a) { Note("disconnected " + a); };
        return c;
    }
    BleCentral::DataCallback Data() {
        return [this](const std::string&, const std::string&, const BleBytes& b) { Note("data " + Text(b)); };
    }
    // Initialized, connected to `address` with both characteristics, notifications on.
    void Subscribe(const std::string& address) {
        // After Link this is the second Initialize on the same central, so the helper relies on a
        // repeated call answering "ready" again.
        ASSERT_EQ(Initialize(), "ready");
        ble.ConnectToPeripheral(address, Record());
        // Waits for both characteristics although the subscribe needs only kTx: tests write to kRx
        // later without a wait of their own.
        ASSERT_TRUE(FramesUntil([&] { return Has("char " + kRx) && Has("char " + kTx); })) << Dump();
        ble.SubscribeCharacteristic(
            address, kService, kTx, [this](const std::string&, const std::string&) { Note("subscribed"); }, Data());
        ASSERT_TRUE(FramesUntilEvent("subscribed")) << Dump();
    }
    // The fake needs the joypads in the adapter's tree: a scan puts them there.
    void ScanUntilFound(const std::string& address) {
        ble.ScanForPeripherals(
            {}, [this](const std::string& a, const std::string& n) { Note("found " + n + " " + a); }, nullptr);
        // The event also holds the advertised name, which the caller does not pass, so the address
        // is searched for as a part of the text.
        ASSERT_TRUE(FramesUntil([&] {
            for (auto& e : events)
                if (e.find(address) != std::string::npos) return true;
            return false;
        })) << Dump();
        ble.StopScan();
        // Emptied so that the next entry is the "connected" one, which tests expect at
        // events.front() after Link.
        events.clear();
    }
    // What most tests start from: initialized, the joypad found by a scan, connected to it
    // with both characteristics, notifications on.
    void Link(const std::string& address) {
        ASSERT_EQ(Initialize(), "ready");
        // A fatal assertion inside a helper returns from that helper alone. The wrapper notices it
        // here and stops, and tests wrap Link itself for the same reason.
        ASSERT_NO_FATAL_FAILURE(ScanUntilFound(address));
        Subscribe(address);
    }
    std::string Dump() const {
        std::string s;
        for (auto& e : events) s += e + " | ";
        for (auto& l : ble.LogLines()) s += "\n  log: " + l;
        return s;
    }
};

// A macro and not a function, because ASSERT_TRUE has to return from the test itself and the fake
// has to live in the test's scope. The arguments fill FakeBluezOptions by position, and none means
// its defaults. Declared before the Central, the fake is destroyed after it, so the central can
// still talk to a running bus while it shuts down.
#define START_FAKE(fake, ...)                      \
    FakeBluez fake(FakeBluezOptions{__VA_ARGS__}); \
    ASSERT_TRUE(fake.Ok()) << fake.Error()
}  // namespace

TEST(BluezCentral, ScanFindsBothJoypadsWithTheirAdvertising) {
    START_FAKE(fake);
    Central c(fake.Address());
    ASSERT_EQ(c.Initialize(), "ready");
    std::vector<std::string> adverts;
    c.ble.ScanForPeripherals(
        {}, [&](const std::string& a, const std::string& n) { c.Note(n + " " + a); },
        [&](const std::string& a, const std::string&, int rssi, const BleBytes& d) {
            adverts.push_back(a + " " + std::to_string(rssi) + " " + std::to_string(d.size()));
        });
    std::string esp = std::string("Vesper Joypad ") + FakeBluez::kEsp32;
    std::string nordic = std::string("Vesper-01 ") + FakeBluez::kNordic;
    ASSERT_TRUE(c.FramesUntil([&] { return c.Has(esp) && c.Has(nordic); })) << c.Dump();
    EXPECT_EQ(c.events.size(), 2u) << "once per peripheral per scan";
    EXPECT_FALSE(c.offThread) << "callbacks run on the thread that takes them";
    // Each entry is address, signal strength and byte count, so " -48 5" asks for five bytes, the
    // company id counted in.
    EXPECT_NE(std::find(adverts.begin(), adverts.end(), std::string(FakeBluez::kEsp32) + " -48 5"), adverts.end())
        << "company id and data of the manufacturer record";
    c.ble.StopScan();
    // A second scan clears the list: both are reported again.
    c.events.clear();
    c.ble.ScanForPeripherals(
        {}, [&](const std::string& a, const std::string& n) { c.Note(n + " " + a); }, nullptr);
    EXPECT_TRUE(c.FramesUntil([&] { return c.Has(esp) && c.Has(nordic); })) << c.Dump();
}

TEST(BluezCentral, ConnectSubscribeAndMessagesArriveInOrder) {
    START_FAKE(fake);
    Central c(fake.Address());
    ASSERT_NO_FATAL_FAILURE(c.Link(FakeBluez::kEsp32));
    ASSERT_TRUE(c.FramesUntilEvent("data Version 1.4.2")) << c.Dump();
    EXPECT_EQ(c.events.front(), std::string("connected ") + FakeBluez::kEsp32);
    for (const char* m : {"T", "F", "F", "T"}) fake.Press(FakeBluez::kEsp32, m);
    // Nine entries: "connected", two "char", "subscribed", the version text and the four presses.
    // The last five are then the version and the presses in the order they were sent.
    ASSERT_TRUE(c.FramesUntil([&] { return c.events.size() >= 9; })) << c.Dump();
    std::vector<std::string> tail(c.events.end() - 5, c.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"data Version 1.4.2", "data T", "data F", "data F", "data T"}));
    // The callback appends "!" so that even an empty value would end the wait below; the expected
    // "T!" is the last pressed value, T, plus that mark.
    std::string read;
    c.ble.ReadCharacteristic(FakeBluez::kEsp32, kService, kTx,
                             [&](const std::string&, const BleBytes& v) { read = Text(v) + "!"; });
    EXPECT_TRUE(c.FramesUntil([&] { return !read.empty(); }));
    EXPECT_EQ(read, "T!");
    // Serves as a marker: once "end" has arrived, everything sent before it has too, and the count
    // of "data T" is final. The two presses make 2, and the value returned by the read must not
    // raise it to 3.
    fake.Press(FakeBluez::kEsp32, "end");
    ASSERT_TRUE(c.FramesUntilEvent("data end"));
    EXPECT_EQ(std::count(c.events.begin(), c.events.end(), "data T"), 2) << "the value read is no notification";
    EXPECT_FALSE(c.offThread);
}

TEST(BluezCentral, NordicJoypadSendsAnswers) {
    START_FAKE(fake);
    Central c(fake.Address());
    ASSERT_NO_FATAL_FAILURE(c.Link(FakeBluez::kNordic));
    fake.Press(FakeBluez::kNordic, "A");
    fake.Press(FakeBluez::kNordic, "S");
    ASSERT_TRUE(c.FramesUntilEvent("data S")) << c.Dump();
    // Looks only at the last two entries, so it does not matter what the joypad sent when
    // notifications were switched on.
    EXPECT_EQ(c.events.back(), "data S");
    EXPECT_EQ(c.events[c.events.size() - 2], "data A");
}

TEST(BluezCentral, WriteWithResponseIsConfirmedAndCAEndsTheLink) {
    START_FAKE(fake);
    Central c(fake.Address());
    ASSERT_NO_FATAL_FAILURE(c.Link(FakeBluez::kEsp32));
    c.ble.WriteCharacteristic(FakeBluez::kEsp32, kService, kRx, {1}, true,
                              [&](const std::string& ch) { c.Note("written " + BleCentral::FullUuid(ch)); });
    ASSERT_TRUE(c.FramesUntilEvent("written " + kRx)) << c.Dump();
    EXPECT_EQ(fake.Writes(FakeBluez::kEsp32), (std::vector<std::vector<uint8_t>>{{1}}));
    c.events.clear();
    // On these two bytes the fake joypad answers "C" and drops the link. The confirmation of the
    // write has to come before both.
    c.ble.WriteCharacteristic(FakeBluez::kEsp32, kService, kRx, {'C', 'A'}, true,
                              [&](const std::string&) { c.Note("written"); });
    ASSERT_TRUE(c.FramesUntilEvent(std::string("disconnected ") + FakeBluez::kEsp32)) << c.Dump();
    std::vector<std::string> seen = c.events;
    // Link returns at "subscribed", so the version text may arrive before or after the log was
    // cleared. Removing it makes the exact comparison independent of that timing.
    std::erase(seen, "data Version 1.4.2");
    EXPECT_EQ(seen, (std::vector<std::string>{"written", "data C", std::string("disconnected ") + FakeBluez::kEsp32}));
}

TEST(BluezCentral, DisconnectAndAPeripheralRemovedMidConnect) {
    START_FAKE(fake);
    Central c(fake.Address());
    ASSERT_NO_FATAL_FAILURE(c.Link(FakeBluez::kNordic));
    c.events.clear();
    // Two callbacks are due here, the one given at connect time and the one passed to this call,
    // and the test fixes their order.
    c.ble.DisconnectPeripheral(FakeBluez::kNordic, [&](const std::string& a) { c.Note("done " + a); });
    ASSERT_TRUE(c.FramesUntilEvent(std::string("done ") + FakeBluez::kNordic)) << c.Dump();
    EXPECT_EQ(c.events, (std::vector<std::string>{std::string("disconnected ") + FakeBluez::kNordic,
                                                  std::string("done ") + FakeBluez::kNordic}))
        << "the connection's own callback first";

    // Connected, but the services never resolve; then the joypad is gone.
    c.ScanUntilFound(FakeBluez::kEsp32);
    // Set before the connect, so that the services have no chance to resolve and the removal below
    // surely falls between "connected" and the end of discovery.
    fake.SetStall(FakeBluez::kEsp32, true);
    c.ble.ConnectToPeripheral(FakeBluez::kEsp32, c.Record());
    ASSERT_TRUE(c.FramesUntilEvent(std::string("connected ") + FakeBluez::kEsp32)) << c.Dump();
    fake.RemoveJoypad(FakeBluez::kEsp32);
    EXPECT_TRUE(c.FramesUntilEvent(std::string("disconnected ") + FakeBluez::kEsp32)) << c.Dump();
    // And a peripheral that is no longer there cannot be connected: the attempt ends at once.
    c.events.clear();
    c.ble.ConnectToPeripheral(FakeBluez::kEsp32, c.Record());
    EXPECT_TRUE(c.FramesUntilEvent(std::string("disconnected ") + FakeBluez::kEsp32)) << c.Dump();
}

// A run that ended without letting the joypad go leaves it connected: BlueZ answers the next
// Connect with AlreadyConnected, and the joypad is as good as connected.
TEST(BluezCentral, AJoypadLeftConnectedIsTakenAsConnected) {
    START_FAKE(fake);
    for (const char* address : {FakeBluez::kEsp32, FakeBluez::kNordic}) {
        SCOPED_TRACE(address);
        // Each address gets a new Central while the fake is shared, so the first joypad's link is
        // over before the second one is tried.
        Central c(fake.Address());
        ASSERT_EQ(c.Initialize(), "ready");
        c.ScanUntilFound(address);
        // Comes after the scan, which puts the device into the adapter's tree, and before
        // Subscribe, whose connect is the one that has to meet a device already connected.
        fake.LeaveConnected(address);
        c.Subscribe(address);
        EXPECT_EQ(c.events.front(), std::string("connected ") + address) << c.Dump();
        EXPECT_FALSE(c.Has(std::string("disconnected ") + address)) << c.Dump();
        fake.Press(address, "A");
        EXPECT_TRUE(c.FramesUntilEvent("data A")) << c.Dump();
    }
}

// Quitting the game lets the joypad go: the central's end sends StopNotify and Disconnect and
// waits for BlueZ's answers, so that the next run does not meet a joypad still connected.
TEST(BluezCentral, DestroyingTheCentralLetsTheJoypadGo) {
    START_FAKE(fake);
    // Even runs take the ESP32 and odd ones the Nordic, ten each, all on one fake, so a link left
    // behind by one run would be met by a later one.
    for (int run = 0; run < 20; ++run) {
        const char* address = run % 2 ? FakeBluez::kNordic : FakeBluez::kEsp32;
        SCOPED_TRACE("run " + std::to_string(run) + " " + address);
        {
            Central c(fake.Address());
            ASSERT_NO_FATAL_FAILURE(c.Link(address));
            FakeBluez::JoypadState before = fake.State(address);
            // Proves that the link was up and notifying, so that the two false values after the
            // scope are the destructor's work and not a link that never existed.
            ASSERT_TRUE(before.connected && before.notifying);
        }
        // Read without any wait: the destructor has to have BlueZ's answers by the time it
        // returns, or the state here could still be the old one.
        FakeBluez::JoypadState after = fake.State(address);
        EXPECT_FALSE(after.connected);
        EXPECT_FALSE(after.notifying);
    }
}

// A data callback whose copy throws once armed, as copying what a callback captured may
// (std::bad_alloc); the BlueZ thread copies callbacks into what it hands to the main thread.
struct ThrowsWhenCopied {
    // Shared by all copies, so a test can arm the callback after handing it over; atomic, because
    // the test sets it on one thread and the central's thread reads it on another.
    std::shared_ptr<std::atomic<bool>> armed;
    explicit ThrowsWhenCopied(std::shared_ptr<std::atomic<bool>> a) : armed(std::move(a)) {}
    ThrowsWhenCopied(const ThrowsWhenCopied& o) : armed(o.armed) {
        if (*armed) throw std::bad_alloc();
    }
    // Moving does not look at the flag, so an armed callback can still be moved into the
    // std::function that the subscribe call takes. The throw waits for the first copy.
    ThrowsWhenCopied(ThrowsWhenCopied&&) noexcept = default;
    void operator()(const std::string&, const std::string&, const BleBytes&) const {}
};

// A step of the BlueZ thread that throws ends the link as a lost one would, with one line in
// the log, and the central goes on working: the program is not ended.
TEST(BluezCentral, AFailingStepOnTheWorkerEndsTheLinkAndTheCentralGoesOn) {
    START_FAKE(fake);
    const std::string joypad = FakeBluez::kNordic;
    struct Case {
        const char* what;
        bool inTheCall;  // the call's own step throws; otherwise a notification's delivery
    } cases[] = {{"a notification's delivery, in a D-Bus signal handler", false}, {"a call's step", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Central c(fake.Address());
        ASSERT_NO_FATAL_FAILURE(c.Link(joypad));
        // For the call's step the callback is armed from the start, so handling the subscribe
        // itself throws. For the notification it is armed only after the subscribe was confirmed,
        // so the next press is what fails.
        auto armed = std::make_shared<std::atomic<bool>>(k.inTheCall);
        bool again = false;
        // Remembers the log's length so that only the lines added by the failing step are
        // compared, and exactly one is allowed. The notification case takes it again after its
        // subscribe, which may have logged something itself.
        size_t logged = c.ble.LogLines().size();
        c.ble.SubscribeCharacteristic(
            joypad, kService, kTx, [&](auto&, auto&) { again = true; }, ThrowsWhenCopied(armed));
        if (!k.inTheCall) {
            ASSERT_TRUE(c.FramesUntil([&] { return again; })) << c.Dump();
            *armed = true;
            logged = c.ble.LogLines().size();
            fake.Press(joypad, "A");
        }
        ASSERT_TRUE(c.FramesUntilEvent("disconnected " + joypad)) << c.Dump();
        std::vector<std::string> lines = c.ble.LogLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end()),
                  std::vector<std::string>{"A Bluetooth step failed (std::bad_alloc); every link was ended"});
        c.events.clear();
        // No new scan is needed: the joypad is still in the adapter's tree from Link, and losing
        // the link does not take it out.
        c.Subscribe(joypad);
        fake.Press(joypad, "S");
        EXPECT_TRUE(c.FramesUntilEvent("data S")) << c.Dump();
    }
}

TEST(BluezCentral, GarbageNotificationsLongBinaryEmptyAndAFlood) {
    START_FAKE(fake);
    Central c(fake.Address());
    ASSERT_NO_FATAL_FAILURE(c.Link(FakeBluez::kNordic));
    std::vector<BleBytes> got;
    bool again = false;
    // A second subscribe on the same characteristic, with a callback that keeps the raw bytes, so
    // that lengths and zero bytes can be compared.
    c.ble.SubscribeCharacteristic(
        FakeBluez::kNordic, kService, kTx, [&](auto&, auto&) { again = true; },
        [&](const std::string&, const std::string&, const BleBytes& b) { got.push_back(b); });
    ASSERT_TRUE(c.FramesUntil([&] { return again; }));
    // Four notifications go out and three callbacks come back: 600 bytes cut to 512, nothing for
    // the empty one, the three bytes that are not text, and "end", which shows that the others
    // have been handled.
    fake.NotifyBytes(FakeBluez::kNordic, BleBytes(600, 'x'));
    fake.NotifyBytes(FakeBluez::kNordic, {});
    fake.NotifyBytes(FakeBluez::kNordic, {0xFF, 0x00, 0x80});
    fake.Press(FakeBluez::kNordic, "end");
    ASSERT_TRUE(c.FramesUntil([&] { return !got.empty() && Text(got.back()) == "end"; })) << c.Dump();
    ASSERT_EQ(got.size(), 3u) << "the empty one is ignored";
    EXPECT_EQ(got[0], BleBytes(512, 'x')) << "at most 512 bytes of each";
    // 0xFF and 0x80 each become the three-byte replacement character EF BF BD and the zero byte
    // stays, which makes 3 + 1 + 3 = 7. The explicit length is needed because the literal would
    // otherwise end at its zero.
    EXPECT_EQ(engine::BleAsciiText(got[1]), std::string("\xEF\xBF\xBD\0\xEF\xBF\xBD", 7));

    // 1,000 in one frame. A read answered after them tells when all have been taken off the bus.
    got.clear();
    fake.Flood(FakeBluez::kNordic, 1000, "n");
    bool read = false;
    c.ble.ReadCharacteristic(FakeBluez::kNordic, kService, kTx, [&](auto&, auto&) { read = true; });
    const size_t capacity = c.ble.Queue().NotificationCapacity();
    // Waits without a pump function, so nothing leaves the queue while the flood comes in. The
    // expected size is the notifications the queue may hold plus one for the read's answer.
    bluez_testing::WaitOnBus(
        {}, [&] { return c.ble.Queue().Pending() >= capacity + 1; }, 10s);
    EXPECT_EQ(c.ble.Queue().Pending(), capacity + 1) << "the queue stays bounded";
    c.ble.DeliverCallbacks();
    EXPECT_TRUE(read) << "control callbacks are never dropped";
    ASSERT_EQ(got.size(), capacity);
    // The oldest are the ones dropped. With a capacity of 256, the texts n0 to n999 leave n744 to
    // n999, so got[0] is n744 and the order is kept.
    for (size_t k = 0; k < got.size(); ++k) ASSERT_EQ(Text(got[k]), "n" + std::to_string(1000 - capacity + k));
    auto lines = c.ble.LogLines();
    // The whole burst makes one log line with a total, not one line per lost notification.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("Dropped ", 0) == 0; }), 1);
    EXPECT_TRUE(c.ble.Logged("Dropped 744 notifications: more than 256 arrived within one frame"));
}

// While the main thread takes no callbacks, a busy radio's advertisement reports wait one per
// peripheral, the newest, instead of piling up.
TEST(BluezCentral, AdvertisementReportsWaitOnePerPeripheral) {
    START_FAKE(fake);
    Central c(fake.Address());
    ASSERT_EQ(c.Initialize(), "ready");
    std::vector<std::string> reports;
    c.ble.ScanForPeripherals(
        {}, [&](const std::string& a, const std::string&) { c.Note("found " + a); },
        [&](const std::string& a, const std::string&, int rssi, const BleBytes&) {
            reports.push_back(a + " " + std::to_string(rssi));
        });
    ASSERT_TRUE(c.FramesUntil([&] {
        return c.Has(std::string("found ") + FakeBluez::kEsp32) && c.Has(std::string("found ") + FakeBluez::kNordic);
    })) << c.Dump();
    c.Subscribe(FakeBluez::kNordic);  // the scan goes on
    reports.clear();
    // The main thread stalls: 500 reports of each joypad come. A write the joypad refuses is
    // answered after them, and its failure is logged on the BlueZ thread when it is taken.
    fake.Advertise(FakeBluez::kEsp32, 500);
    fake.Advertise(FakeBluez::kNordic, 500);
    c.ble.WriteCharacteristic(FakeBluez::kNordic, kService, kRx, {'x'}, false, nullptr);
    // Watches the log instead of waiting for a callback, because taking callbacks would empty the
    // very queue whose length is checked next.
    auto refused = [&] {
        for (const std::string& l : c.ble.LogLines())
            if (l.rfind("WriteValue on", 0) == 0) return true;
        return false;
    };
    bluez_testing::WaitOnBus({}, refused, 10s);
    ASSERT_TRUE(refused()) << c.Dump();
    EXPECT_LE(c.ble.Queue().Pending(), 2u) << "one report per joypad";
    c.ble.DeliverCallbacks();
    // The order between the two peripherals is not part of what is tested, so the reports are
    // sorted before the comparison.
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports,
              (std::vector<std::string>{std::string(FakeBluez::kEsp32) + " -89", std::string(FakeBluez::kNordic) + " -89"}))
        << "the newest report of each";
}

TEST(BluezCentral, InitializeErrorsSayWhatIsMissing) {
    struct Case {
        const char* what;
        // By position: whether BlueZ is started, whether it has an adapter, and the keep-alive
        // setting. An empty busOverride below means the fake's own address.
        FakeBluezOptions options;
        std::string busOverride;
        std::string error;
    } cases[] = {
        {"no bus",
         {false, false, 0.0},
         "unix:path=/nonexistent/facematch/bus",
         "Cannot reach the D-Bus at unix:path=/nonexistent/facematch/bus"},
        {"no BlueZ", {false, false, 0.0}, "", "BlueZ is not running (no org.bluez on the bus)"},
        {"no adapter", {true, false, 0.0}, "", "No Bluetooth adapter"},
    };
    for (const Case& k : cases) {
        FakeBluez fake(k.options);
        ASSERT_TRUE(fake.Ok()) << fake.Error();
        Central c(k.busOverride.empty() ? fake.Address() : k.busOverride);
        std::string result = c.Initialize();
        // Compares only the beginning, so an error may go on with details after the expected
        // words.
        EXPECT_EQ(result.substr(0, k.error.size()), k.error) << k.what;
        // The rest goes on: calls are refused quietly, a connect attempt ends, de-initializing answers.
        c.ble.ConnectToPeripheral(FakeBluez::kEsp32, c.Record());
        c.ble.Deinitialize([&] { c.Note("down"); });
        EXPECT_TRUE(c.FramesUntilEvent("down")) << k.what;
        EXPECT_TRUE(c.Has(std::string("disconnected ") + FakeBluez::kEsp32)) << k.what;
    }
}

// The program asks the platform for its central: on the desktop, BlueZ on the bus it names.
TEST(BluezCentral, ThePlatformsCentralIsBluezOnTheGivenBus) {
    // No fake is needed: nothing listens at this path, and the path showing up in the error proves
    // that the factory passed the given address on.
    const std::string bus = "unix:path=/nonexistent/facematch/factory-bus";
    std::unique_ptr<engine::BleCentral> ble = platform::MakeBleCentral({bus});
    ASSERT_NE(dynamic_cast<platform::BluezCentral*>(ble.get()), nullptr);
    std::string error;
    ble->Initialize(
        true, false, [] {}, [&](const std::string& e) { error = e; });
    bluez_testing::WaitOnBus([&] { ble->DeliverCallbacks(); }, [&] { return !error.empty(); }, 5s);
    EXPECT_EQ(error.substr(0, std::string("Cannot reach the D-Bus at " + bus).size()), "Cannot reach the D-Bus at " + bus);
}

TEST(BluezCentral, AdapterRemovedAndDeinitializeEndConnections) {
    START_FAKE(fake);
    // Deinitialize goes first because the fake is shared by both rounds and a removed adapter
    // stays gone, as the "No Bluetooth adapter" at the end of the second round shows.
    for (bool removeAdapter : {false, true}) {
        Central c(fake.Address());
        ASSERT_NO_FATAL_FAILURE(c.Link(FakeBluez::kNordic));
        c.events.clear();
        if (removeAdapter)
            fake.RemoveAdapter();
        else
            c.ble.Deinitialize([&] { c.Note("down"); });
        EXPECT_TRUE(c.FramesUntilEvent(std::string("disconnected ") + FakeBluez::kNordic)) << c.Dump();
        if (removeAdapter) {
            EXPECT_EQ(c.Initialize(), "No Bluetooth adapter");
        } else {
            EXPECT_TRUE(c.FramesUntilEvent("down"));
        }
    }
}

TEST(BluezCentral, TheBusGoingAwayEndsTheConnection) {
    START_FAKE(fake);
    Central c(fake.Address());
    ASSERT_NO_FATAL_FAILURE(c.Link(FakeBluez::kNordic));
    c.events.clear();
    fake.StopBus();
    EXPECT_TRUE(c.FramesUntilEvent(std::string("disconnected ") + FakeBluez::kNordic)) << c.Dump();
    EXPECT_TRUE(c.ble.Logged("The D-Bus connection was lost: the bus hung up")) << c.Dump();
    // rfind with position 0 tests for a prefix. Address() still returns the old path, which no
    // daemon serves any more, so a new Initialize fails on reaching the bus and not on finding
    // BlueZ.
    EXPECT_EQ(c.Initialize().rfind("Cannot reach the D-Bus at " + fake.Address(), 0), 0u);
}

TEST(BluezCentral, KeepAlivesFromTheEsp32Joypad) {
    START_FAKE(fake, true, true, 0.2);
    Central c(fake.Address());
    ASSERT_NO_FATAL_FAILURE(c.Link(FakeBluez::kEsp32));
    // Two or more, since a single "K" would not show that the keep-alive repeats.
    EXPECT_TRUE(c.FramesUntil([&] { return std::count(c.events.begin(), c.events.end(), "data K") >= 2; })) << c.Dump();
}

// The simulator people use without the hardware: its bus, its joypad, and lines typed into it.
TEST(JoypadSim, LinesTypedIntoTheSimulatorReachTheGame) {
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    // The child needs only its own ends. If it kept a copy of in[1], closing that end in the test
    // would never give it an end of input, and the waitpid below would hang.
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::string tool = std::string(FACEMATCH_SOURCE_DIR) + "/tools/facematch-joypad-sim";
    std::vector<char*> argv{tool.data(), const_cast<char*>("--kind"), const_cast<char*>("nordic"), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    FILE* said = ::fdopen(out[0], "r");
    std::string address;
    char line[512];
    // The test's own copy of the write end is closed by now, so a simulator that dies early gives
    // end of file here and the loop stops instead of blocking.
    while (address.empty() && std::fgets(line, sizeof line, said)) {
        std::string l(line);
        // The prefix is 15 characters long, and the last kept index minus 14 is the length: in
        // "D-Bus address: ab\n" the b is at 16, which gives 2. The line ending is left out.
        if (l.rfind("D-Bus address: ", 0) == 0) address = l.substr(15, l.find_last_not_of("\r\n") - 14);
    }
    ASSERT_FALSE(address.empty());
    {
        // In a scope of its own, so the central lets the joypad go while the simulator and its bus
        // are still running.
        Central c(address);
        ASSERT_NO_FATAL_FAILURE(c.Link(FakeBluez::kNordic));
        ASSERT_EQ(::write(in[1], "A\nS\n", 4), 4);
        EXPECT_TRUE(c.FramesUntilEvent("data S")) << c.Dump();
        EXPECT_EQ(c.events[c.events.size() - 2], "data A");
    }
    ::close(in[1]);  // end of input ends the simulator, which cleans up after itself
    int status = -1;
    ::waitpid(pid, &status, 0);
    // Closed only after the child has ended, so anything it prints while shutting down does not
    // meet a closed pipe.
    std::fclose(said);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // What follows "unix:path=" is the bus socket's file, and its absence shows that the simulator
    // removed it.
    EXPECT_FALSE(std::filesystem::exists(address.substr(std::string("unix:path=").size())));
}
