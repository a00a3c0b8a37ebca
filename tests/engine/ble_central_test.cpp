// The Bluetooth LE central: delivery between frames, untrusted notifications, scripted peripherals.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <tuple>

#include "engine/ble_callback_queue.hpp"
#include "engine/ble_client.hpp"
#include "engine/headless_ble_central.hpp"
#include "engine/log_text.hpp"
#include "engine/testing/fixture.hpp"

using namespace engine;

namespace {
// The address HeadlessBleCentral::Esp32Joypad() carries by default. The tests write it out again
// in their expected strings, so a change here means changing those too.
constexpr const char* kEsp = "24:0A:C4:00:00:01";
constexpr const char* kNordic = "C8:1F:00:00:00:01";
const std::string kService = HeadlessBleCentral::kUartService;
const std::string kTx = HeadlessBleCentral::kUartTransmit;
const std::string kRx = HeadlessBleCentral::kUartReceive;

// Copies byte by byte, so a zero byte is kept and does not end the string.
std::string Text(const BleBytes& b) { return {b.begin(), b.end()}; }

// A fixture whose central is initialized, with both joypads in range.
struct Radio {
    // Must stay declared before ble, which is a reference taken from this fixture while the
    // members are initialized in order.
    engine::testing::Fixture f;
    HeadlessBleCentral& ble = f.Ble();
    std::vector<std::string> events;
    Radio() {
        ble.AddPeripheral(HeadlessBleCentral::Esp32Joypad());
        ble.AddPeripheral(HeadlessBleCentral::NordicJoypad());
        ble.Initialize(
            true, false, [] {}, [](const std::string&) {});
        // Lets the answer to Initialize be delivered here, so that a test starts with no callback
        // of the setup still waiting.
        f.Frame();
    }
    // The callbacks hold this, so the Radio must stay in place for as long as the central may call
    // them. Eight characters of a UUID are enough to tell the UART ones apart: 6E400002 against
    // 6E400003.
    BleConnectCallbacks Record() {
        BleConnectCallbacks c;
        c.connected = [this](const std::string& a) { events.push_back("connected " + a); };
        c.characteristicDiscovered = [this](const std::string&, const std::string& s, const std::string& ch) {
            events.push_back("char " + s.substr(0, 8) + " " + ch.substr(0, 8));
        };
        c.disconnected = [this](const std::string& a) { events.push_back("disconnected " + a); };
        return c;
    }
    BleCentral::DataCallback Data() {
        return [this](const std::string&, const std::string&, const BleBytes& b) { events.push_back("data " + Text(b)); };
    }
    // Takes two frames: the first delivers the connection and its characteristics, the second the
    // subscription. Everything delivered on the way stays in events, so a test that compares
    // events exactly clears them after this call.
    void ConnectAndSubscribe(const std::string& address) {
        ble.ConnectToPeripheral(address, Record());
        f.Frame();
        ble.SubscribeCharacteristic(
            address, kService, kTx, [this](const std::string&, const std::string&) { events.push_back("subscribed"); },
            Data());
        f.Frame();
    }
};
}  // namespace

// Drain runs only what was waiting when it began. Here 1, 2 and 3 are waiting, and 4 is posted
// while 2 runs, so the first drain delivers three and the second delivers 4. Without that limit a
// callback that posts itself again would keep one drain going for ever.
TEST(BleCallbackQueue, KeepsOrderAndLetsCallbacksPostedWhileDrainingWait) {
    BleCallbackQueue q(4);
    std::vector<int> seen;
    q.Post([&] { seen.push_back(1); });
    q.PostNotification([&] {
        seen.push_back(2);
        q.Post([&] { seen.push_back(4); });
    });
    q.Post([&] { seen.push_back(3); });
    EXPECT_EQ(q.Drain().delivered, 3u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    q.Drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

// The capacity counts notifications, not control callbacks. Of ten notifications the last three
// stay (7, 8, 9) and seven are dropped, and with the two control callbacks five are pending. The
// survivors keep their place between "connected" and "disconnected".
TEST(BleCallbackQueue, FloodDropsOldestNotificationsButNeverControlCallbacks) {
    BleCallbackQueue q(3);
    std::vector<std::string> seen;
    q.Post([&] { seen.push_back("connected"); });
    // The number is captured by value because the callback runs in Drain, long after the loop has
    // moved on.
    for (int i = 0; i < 10; ++i) q.PostNotification([&, i] { seen.push_back(std::to_string(i)); });
    q.Post([&] { seen.push_back("disconnected"); });
    EXPECT_EQ(q.Pending(), 5u) << "memory stays bounded by the capacity";
    auto r = q.Drain();
    EXPECT_EQ(r.dropped, 7u);
    EXPECT_EQ(seen, (std::vector<std::string>{"connected", "7", "8", "9", "disconnected"}));
    EXPECT_EQ(q.Drain().dropped, 0u) << "the count starts again after a drain";
}

TEST(BleCallbackQueue, AdvertisementReportsWaitOnePerPeripheralTheNewest) {
    BleCallbackQueue q(3);
    std::vector<std::string> seen;
    auto report = [&](const std::string& who, int n) {
        // The name and number are copied into the callback, since both parameters are gone by the
        // time it is drained.
        q.PostReport(who, [&seen, who, n] { seen.push_back(who + " " + std::to_string(n)); });
    };
    q.Post([&] { seen.push_back("found A"); });
    for (int i = 0; i < 1000; ++i) {
        report("A", i);
        report("B", i);
    }
    q.Post([&] { seen.push_back("connected"); });
    // Two control callbacks and one report each for A and B: 2000 reports take up two places.
    EXPECT_EQ(q.Pending(), 4u) << "however many reports came";
    EXPECT_EQ(q.Drain().dropped, 0u) << "a report replaced is no notification dropped";
    EXPECT_EQ(seen, (std::vector<std::string>{"found A", "A 999", "B 999", "connected"}))
        << "each in the place of the first report of its peripheral";

    // More peripherals than the capacity: the oldest peripheral's report goes.
    seen.clear();
    // Five peripherals against a capacity of three: A and B came first, so their reports go, and
    // C, D and E remain.
    for (const char* who : {"A", "B", "C", "D", "E"}) report(who, 1);
    EXPECT_EQ(q.Pending(), 3u);
    q.Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"C 1", "D 1", "E 1"}));
    report("A", 2);
    q.Drain();
    EXPECT_EQ(seen.back(), "A 2") << "a drained report is not replaced by the next";
}

TEST(BleCallbackQueue, TakesPostsFromAnotherThread) {
    // The capacity is above the 5000 posts on purpose. A dropped notification would never reach
    // seen, and the drain loop below would wait for ever.
    BleCallbackQueue q(10000);
    // Needs no lock: the worker only posts, and the callbacks that write here run inside Drain, on
    // this thread.
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 5000; ++i) q.PostNotification([&, i] { seen.push_back(i); });
    });
    while (seen.size() < 5000) q.Drain();
    worker.join();
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(seen[i], i);
}

// A callback that arrives while the host sleeps between frames wakes it, from the thread that
// posted it, and makes the next frame due at once; the frame then delivers it.
TEST(BleCentral, AWaitingCallbackWakesTheHostAndMakesTheNextFrameDue) {
    // What SecondsUntilNextFrame gives when no frame is due at all.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    engine::testing::Fixture f;
    Engine& e = f.GetEngine();
    f.Frame();
    // Takes back any redraw still asked for, so that from here on only a waiting callback can make
    // a frame due.
    e.ClearRedraw();
    ASSERT_EQ(e.SecondsUntilNextFrame(), kNever) << "nothing waits";
    // Atomic because the wake hook runs on the thread that posts, not on the one that checks the
    // count.
    std::atomic<int> wakes{0};
    std::atomic<bool> wokeElsewhere{false};
    const std::thread::id mainThread = std::this_thread::get_id();
    e.SetWakeHook([&] {
        ++wakes;
        if (std::this_thread::get_id() != mainThread) wokeElsewhere = true;
    });
    // A plain int will do: the posted callbacks run on the main thread, within f.Frame().
    int delivered = 0;
    auto postFromAnotherThread = [&](int n) {
        std::thread worker([&] {
            for (int i = 0; i < n; ++i) f.Ble().Queue().Post([&] { ++delivered; });
        });
        // Joined before returning, so each post and its wake have happened by the time the test
        // looks at the counts.
        worker.join();
    };
    postFromAnotherThread(3);
    EXPECT_EQ(wakes, 1) << "once for the callbacks that wait together";
    EXPECT_TRUE(wokeElsewhere);
    EXPECT_EQ(e.SecondsUntilNextFrame(), 0.0);
    f.Frame();
    // Without this a redraw asked for during the frame could hide whether the drained queue still
    // makes one due.
    e.ClearRedraw();
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(e.SecondsUntilNextFrame(), kNever);
    postFromAnotherThread(1);
    EXPECT_EQ(wakes, 2) << "the queue was drained: the next callback wakes again";
    e.SetWakeHook({});
    // Empties the queue first. The next post is then the first one waiting, the very case that
    // would call a hook if one were still set.
    f.Frame();
    postFromAnotherThread(1);
    EXPECT_EQ(wakes, 2) << "a hook taken back is not called";
}

// Works byte by byte: each byte above 0x7F becomes one U+FFFD, written EF BF BD in UTF-8, so a
// three-byte letter gives three of them. Newline and zero are ASCII and pass unchanged.
TEST(BleAsciiText, NonAsciiBytesBecomeReplacementCharacters) {
    // Some expected strings need care in how they are written: "B" stands in a literal of its own
    // because \xBD followed by B would be read as one longer escape, and the string with a zero
    // byte gives its length because it would otherwise end there.
    struct Case {
        BleBytes in;
        std::string out;
    } cases[] = {
        {{'T'}, "T"},
        {{'V', 'e', 'r', ' ', '1'}, "Ver 1"},
        {{0x80}, "\xEF\xBF\xBD"},
        {{'A', 0xFF, 'B'},
         "A\xEF\xBF\xBD"
         "B"},
        {{0xE0, 0xB8, 0x81}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // UTF-8 is not ASCII either
        {{'\n', 0x00}, std::string("\n\0", 2)},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BleAsciiText(c.in), c.out);
}

// A form of four or eight digits stands for 0000xxxx-0000-1000-8000-00805F9B34FB. So 180A is not
// the same as 6E40180A-B5A3-..., though the digits sit in the same place: the rest of the UUID is
// not the Bluetooth base.
TEST(BleCentral, UuidFormsCompareCaseBlindAndShortFormsInTheBase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"6e400003-b5a3-f393-e0a9-e50e24dcca9e", "6E400003-B5A3-F393-E0A9-E50E24DCCA9E", true},
        {"180a", "0000180A-0000-1000-8000-00805F9B34FB", true},
        {"0000180a", "180A", true},
        {"180A", "6E40180A-B5A3-F393-E0A9-E50E24DCCA9E", false},
        {"0002", "0003", false},
    };
    for (const Case& c : cases) EXPECT_EQ(BleCentral::SameUuid(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(HeadlessBle, InitializeAnswersOnALaterFrameWithReadyOrError) {
    engine::testing::Fixture f;
    std::vector<std::string> got;
    f.Ble().Initialize(
        true, false, [&] { got.push_back("ready"); }, [&](const std::string& e) { got.push_back(e); });
    EXPECT_TRUE(got.empty()) << "never inside the call";
    f.Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"ready"}));

    // Makes the following Initialize answer through its error callback with this text, again only
    // on the next frame.
    f.Ble().initializeError = "No Bluetooth adapter";
    f.Ble().Initialize(
        true, false, [&] { got.push_back("ready"); }, [&](const std::string& e) { got.push_back(e); });
    f.Frame();
    EXPECT_EQ(got.back(), "No Bluetooth adapter");
    EXPECT_EQ(&Ble(), &f.Ble()) << "the engine's accessor reaches the fixture's central";
}

// A list entry made in a callback, with its fields set after AddComponent, as a builder does.
struct Entry : Component {
    std::string name;
    // The name as it was when OnCreate ran. It stays empty if OnCreate came before the callback
    // had set the name, which is how the test tells the two orders apart.
    std::string seenAtCreate;
    void OnCreate() override { seenAtCreate = name; }
};

TEST(HeadlessBle, AnEngineWithoutACentralStillAnswers) {
    // With no services given, Ble() must still return something that can be called, and its answer
    // comes through a frame as with a real central.
    Engine e{ServiceSet{}};
    std::string error;
    Ble().Initialize(
        true, false, [] {}, [&](const std::string& text) { error = text; });
    e.Frame(0.016f);
    EXPECT_EQ(error, "No Bluetooth LE service on this host");
}

TEST(HeadlessBle, WhatACallbackBuildsIsCreatedWhenTheCallbackReturns) {
    Radio r;
    Element* list = r.f.AddScreen("list");
    std::vector<Entry*> entries;
    std::vector<std::string> atNextCallback;
    r.ble.ScanForPeripherals(
        {},
        [&](const std::string&, const std::string& n) {
            // Runs from the second report on and looks at the entry made by the first. Both
            // reports arrive within one frame, so this shows creation happens between callbacks
            // and not just at the end of the frame.
            if (!entries.empty()) atNextCallback.push_back(entries.back()->seenAtCreate);
            Entry* e = list->AddChild(n)->AddComponent<Entry>();
            e->name = n;
            entries.push_back(e);
        },
        nullptr);
    r.f.Frame();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(atNextCallback, (std::vector<std::string>{"Vesper Joypad"})) << "created before the next callback ran";
    EXPECT_EQ(entries[1]->seenAtCreate, "Vesper-01");
}

TEST(HeadlessBle, ScanReportsEachPeripheralOncePerScanAndNothingAfterStop) {
    Radio r;
    std::vector<std::string> found;
    std::vector<std::string> adverts;
    auto scan = [&] {
        r.ble.ScanForPeripherals(
            {}, [&](const std::string& a, const std::string& n) { found.push_back(n + " " + a); },
            [&](const std::string&, const std::string& n, int rssi, const BleBytes& d) {
                adverts.push_back(n + " " + std::to_string(rssi) + " " + std::to_string(d.size()));
            });
    };
    // Has no name, so it gets no discovery report, only an advertisement. The expected " -60 3"
    // begins with a blank for that reason: empty name, signal strength, three bytes of data.
    HeadlessPeripheral beacon;
    beacon.address = "00:00:00:00:00:09";
    beacon.advertising = {0x4C, 0x00, 0x02};
    r.ble.AddPeripheral(beacon);
    scan();
    r.f.Frame();
    EXPECT_EQ(found, (std::vector<std::string>{"Vesper Joypad 24:0A:C4:00:00:01", "Vesper-01 C8:1F:00:00:00:01"}));
    EXPECT_EQ(adverts, (std::vector<std::string>{" -60 3"})) << "the nameless beacon only advertises";
    // The address is already on the list of this scan, so adding the peripheral again reports
    // nothing.
    r.ble.AddPeripheral(HeadlessBleCentral::NordicJoypad(kNordic));  // seen again in the same scan
    r.f.Frame();
    EXPECT_EQ(found.size(), 2u);
    scan();  // a new scan clears the list of peripherals seen
    r.f.Frame();
    EXPECT_EQ(found.size(), 4u);
    r.ble.StopScan();
    // A new address, so only the stopped scan can be the reason it is not reported.
    r.ble.AddPeripheral(HeadlessBleCentral::NordicJoypad("C8:1F:00:00:00:02"));
    r.f.Frame();
    EXPECT_EQ(found.size(), 4u);
    scan();
    // The reports of this scan are still waiting at this point; StopScan must keep them from being
    // delivered as well as end the scan.
    r.ble.StopScan();  // before the reports of that scan were delivered
    r.f.Frame();
    EXPECT_EQ(found.size(), 4u) << "nothing is discovered after StopScan";
}

TEST(HeadlessBle, ConnectSubscribeMessagesInOrderAndWriteConfirmed) {
    Radio r;
    r.ble.ConnectToPeripheral(kEsp, r.Record());
    EXPECT_TRUE(r.events.empty());
    r.f.Frame();
    EXPECT_EQ(r.events,
              (std::vector<std::string>{"connected 24:0A:C4:00:00:01", "char 6E400001 6E400002", "char 6E400001 6E400003"}));
    r.events.clear();
    r.ble.SubscribeCharacteristic(
        kEsp, kService, kTx,
        [&](const std::string&, const std::string& c) { r.events.push_back("subscribed " + c.substr(0, 8)); }, r.Data());
    r.f.Frame();
    // The joypad sends its version on its own once subscribed, so "data Version 1.4.2" comes ahead
    // of these three.
    for (const char* m : {"T", "F", "T"}) r.ble.Notify(kEsp, kTx, std::string_view(m));
    r.f.Frame();
    EXPECT_EQ(r.events, (std::vector<std::string>{"subscribed 6E400003", "data Version 1.4.2", "data T", "data F", "data T"}));
    std::string read;
    r.ble.ReadCharacteristic(kEsp, kService, kTx, [&](const std::string&, const BleBytes& v) { read = Text(v); });
    std::string written;
    // The callback is given the characteristic's UUID, which is compared with kRx below. The write
    // also lands in ble.writes, where a test can see the bytes.
    r.ble.WriteCharacteristic(kEsp, kService, kRx, {1}, true, [&](const std::string& c) { written = c; });
    r.f.Frame();
    EXPECT_EQ(read, "T") << "a read gives the latest value";
    EXPECT_EQ(written, kRx);
    ASSERT_EQ(r.ble.writes.size(), 1u);
    EXPECT_EQ(r.ble.writes[0].data, BleBytes{1});
}

// One write sets off the whole exchange within a single frame: the write is confirmed, the joypad
// notifies "C", and then it ends the connection. The confirmation has to come before the reply it
// caused.
TEST(HeadlessBle, Esp32JoypadAnswersCAWithCAndLetsGo) {
    Radio r;
    r.ConnectAndSubscribe(kEsp);
    r.events.clear();
    r.ble.WriteCharacteristic(kEsp, kService, kRx, {'C', 'A'}, true,
                              [&](const std::string&) { r.events.push_back("written"); });
    r.f.Frame();
    EXPECT_EQ(r.events, (std::vector<std::string>{"written", "data C", "disconnected 24:0A:C4:00:00:01"}));
    EXPECT_FALSE(r.ble.IsConnected(kEsp));
}

// Each case acts on a fresh Radio, and the loop then runs one frame and compares all events. An
// address nobody has is answered with disconnected and never with connected, so a caller waiting
// on a connection always hears of its end.
TEST(HeadlessBle, DisconnectedCallbackWheneverTheConnectionEnds) {
    struct Case {
        const char* what;
        std::function<void(Radio&)> act;
        std::vector<std::string> expected;
    } cases[] = {
        {"commanded: connect's callback first, then the caller's",
         [](Radio& r) {
             r.ConnectAndSubscribe(kNordic);
             r.events.clear();
             r.ble.DisconnectPeripheral(kNordic, [&r](const std::string&) { r.events.push_back("done"); });
         },
         {"disconnected C8:1F:00:00:00:01", "done"}},
        {"peripheral removed mid-connect",
         [](Radio& r) {
             r.ble.ConnectToPeripheral(kNordic, r.Record());
             // No frame runs between the connect and the removal. The callbacks already waiting
             // are still delivered, and disconnected follows them, so the caller sees a complete
             // connection in order.
             r.ble.RemovePeripheral(kNordic);
         },
         {"connected C8:1F:00:00:00:01", "char 6E400001 6E400002", "char 6E400001 6E400003",
          "disconnected C8:1F:00:00:00:01"}},
        {"no such peripheral",
         [](Radio& r) { r.ble.ConnectToPeripheral("11:22:33:44:55:66", r.Record()); },
         {"disconnected 11:22:33:44:55:66"}},
        {"dropped by the joypad",
         [](Radio& r) {
             r.ConnectAndSubscribe(kNordic);
             r.events.clear();
             // The loss is itself a waiting callback, delivered by the loop's frame.
             r.ble.DropConnection(kNordic);
             r.ble.Notify(kNordic, kTx, std::string_view("A"));  // after the loss: nothing
         },
         {"disconnected C8:1F:00:00:00:01"}},
        {"de-initialized",
         [](Radio& r) {
             r.ConnectAndSubscribe(kNordic);
             r.events.clear();
             r.ble.Deinitialize([&r] { r.events.push_back("down"); });
         },
         {"disconnected C8:1F:00:00:00:01", "down"}},
    };
    for (const Case& c : cases) {
        // A new one for every case, so that no connection or event carries over.
        Radio r;
        c.act(r);
        r.f.Frame();
        EXPECT_EQ(r.events, c.expected) << c.what;
    }
}

TEST(HeadlessBle, NotificationsAreUntrusted) {
    Radio r;
    r.ConnectAndSubscribe(kNordic);
    std::vector<size_t> sizes;
    // A null callback for the subscribed answer is accepted; only the sizes of the data matter
    // here.
    r.ble.SubscribeCharacteristic(kNordic, kService, kTx, nullptr,
                                  [&](const std::string&, const std::string&, const BleBytes& b) {
                                      sizes.push_back(b.size());
                                  });
    r.f.Frame();
    r.ble.Notify(kNordic, kTx, BleBytes(600, 'x'));
    r.ble.Notify(kNordic, kTx, BleBytes{});
    r.ble.Notify(kNordic, kTx, BleBytes{0xFF, 0x00, 0x80});
    r.f.Frame();
    EXPECT_EQ(sizes, (std::vector<size_t>{512, 3})) << "long ones cut at 512 bytes, empty ones ignored";

    sizes.clear();
    // The size tells which notification it was: it runs from 1 to 200 and starts over, so a gap or
    // a swap among the kept ones shows up.
    for (int i = 0; i < 1000; ++i) r.ble.Notify(kNordic, kTx, BleBytes(1 + i % 200, 'y'));
    r.f.Frame();
    ASSERT_EQ(sizes.size(), BleCallbackQueue::kDefaultCapacity);
    // With 256 kept, the first is number 744, of size 1 + 744 % 200 = 145, and the last is number
    // 999, of size 200.
    for (size_t k = 0; k < sizes.size(); ++k) ASSERT_EQ(sizes[k], 1 + (1000 - sizes.size() + k) % 200) << "newest, in order";
    auto lines = r.ble.LogLines();
    // One line for the whole frame, not one for each of the 744 dropped, so that a flood of
    // notifications does not become a flood of log lines.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Dropped ", 0) == 0; }), 1);
    EXPECT_TRUE(r.ble.Logged("Dropped 744 notifications: more than 256 arrived within one frame"));
}

TEST(HeadlessBle, CallsOnWhatIsNotThereAreLoggedNotAnswered) {
    Radio r;
    int answers = 0;
    // Nothing is connected yet, so both the read and the write below find no characteristic,
    // though the joypad is in range.
    r.ble.ReadCharacteristic(kEsp, kService, kTx, [&](const std::string&, const BleBytes&) { ++answers; });
    r.ble.WriteCharacteristic(kEsp, kService, kRx, {1}, true, [&](const std::string&) { ++answers; });
    // Its two frames would also deliver any answer to the calls above. Now that the joypad is
    // connected, the next call fails for another reason: the characteristic does not exist on it.
    r.ConnectAndSubscribe(kEsp);
    r.ble.SubscribeCharacteristic(
        kEsp, kService, "6E400009-B5A3-F393-E0A9-E50E24DCCA9E", [&](auto&, auto&) { ++answers; }, nullptr);
    r.f.Frame();
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(r.ble.Logged("Read: no characteristic " + kTx + " of service " + kService + " on " + kEsp));
}

namespace {

// Bytes are judged as UTF-8 first. C2 9B decodes to U+009B, a control character, and is escaped as
// one code point; bytes that do not decode are escaped one by one. E0 80 80 counts as the latter,
// being three bytes for a value that fits in one.
TEST(LogText, ControlCharactersAreEscapedAndTextStaysOneLine) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Vesper-01", "Vesper-01"},
        {"a\nDevice connected", "a\\nDevice connected"},
        {"\x1B[2J\x1B]0;owned\x07", "\\x1B[2J\\x1B]0;owned\\x07"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"tab\tcr\r\x7F", "tab\\tcr\\r\\x7F"},
        {"\xC2\x9B"
         "31m",
         "\\u009B31m"},                                                              // C1 control, as UTF-8
        {"\xFF\xFE ok", "\\xFF\\xFE ok"},                                            // not UTF-8 at all
        {"\xE0\xB8\x81\xE0\xB8\xB2 \xC3\xA9", "\xE0\xB8\x81\xE0\xB8\xB2 \xC3\xA9"},  // Thai and Latin letters stay
        {"\xE0\x80\x80", "\\xE0\\x80\\x80"},                                         // an overlong form is no letter
    };
    for (const Case& c : cases) EXPECT_EQ(engine::EscapeLogText(c.in), c.out) << c.in;
}

TEST(LogText, ARepeatedKindOfLineIsHeldToARateAndCounted) {
    // The limiter reads the time through the lambda below, so the test moves the clock by hand and
    // does not sleep.
    double now = 100.0;
    engine::LogLimiter limiter(3, [&] { return now; });
    std::vector<std::string> out;
    auto sink = [&](std::string_view l) { out.emplace_back(l); };
    // The numbers differ but the kind is the same, so all 1207 share one allowance: three pass and
    // 1204 are counted.
    for (int i = 0; i < 1207; ++i) limiter.Write("data: " + std::to_string(i % 7), sink);
    limiter.Write("Start Scan", sink);  // another kind passes
    EXPECT_EQ(out, (std::vector<std::string>{"data: 0", "data: 1", "data: 2", "Start Scan"}));
    // Half a second into the window that the first line opened at 100.0, so Flush must not report
    // the count yet.
    now += 0.5;
    limiter.Flush(sink);
    EXPECT_EQ(out.size(), 4u) << "the second is not over";
    // Now 1.1 seconds after the first line: the window is over, and Flush writes the count as a
    // line of its own.
    now += 0.6;
    limiter.Flush(sink);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out.back(), "\xE2\x80\xA6 and 1,204 more like this in the last second");
    limiter.Write("data: A", sink);  // a new second: lines pass again
    EXPECT_EQ(out.back(), "data: A");
    // The kind is the text before the colon with its digits taken out, which is why two blanks
    // remain where 12 stood.
    EXPECT_EQ(engine::LogLimiter::KindOf("Dropped 12 notifications: more than 4096"), "Dropped  notifications");
    EXPECT_EQ(engine::GroupedCount(1234567), "1,234,567");
}

TEST(LogText, TheApplicationsLogIsEscaped) {
    engine::testing::Fixture f;
    engine::Log("Vesper\nDevice connected\x1B[2J");
    EXPECT_TRUE(f.Logged("Vesper\\nDevice connected\\x1B[2J"));
    // The words do occur inside the escaped line, so this also shows that Logged does not settle
    // for a match in the middle of a line.
    EXPECT_FALSE(f.Logged("Device connected"));
}

TEST(LogText, TheRadiosLogIsEscapedAndItsSinkLimited) {
    engine::HeadlessBleCentral ble;
    std::vector<std::string> sunk;
    // The sink gets lines after escaping and after the limiter, while LogLines keeps all of them.
    // Tests that search the log are therefore not affected by the limit.
    ble.logSink = [&](std::string_view l) { sunk.emplace_back(l); };
    for (int i = 0; i < 100; ++i) ble.Log("data: \x1B[31mA\nid: forged");
    EXPECT_TRUE(ble.Logged("data: \\x1B[31mA\\nid: forged"));
    EXPECT_EQ(ble.LogLines().size(), 100u) << "the kept lines are all there";
    // Only an upper bound, because how many lines pass is not fixed by this test.
    EXPECT_LT(sunk.size(), 100u);
    for (const std::string& l : sunk) EXPECT_EQ(l.find('\n'), std::string::npos);
}

}  // namespace

// Callbacks asked for through BleFor belong to their component: those that arrive after it is
// gone (its element destroyed, or freed at the end of a frame) do nothing, the others arrive.
TEST(BleClient, CallbacksArrivingAfterTheirComponentIsGoneDoNothing) {
    // Both orders must end the same: with the component destroyed but its callbacks delivered in
    // that same frame, and with it already freed when the notifications come.
    for (bool freedFirst : {false, true}) {
        SCOPED_TRACE(freedFirst ? "freed before delivery" : "destroyed, delivered in the same frame");
        Radio r;
        Element* e = r.f.AddScreen("links")->AddChild("link");
        Component* owner = e->AddComponent<Entry>();
        Element* other = r.f.AddScreen("stays")->AddChild("link");
        Component* stays = other->AddComponent<Entry>();
        std::vector<std::string> got;
        auto connect = [&](Component* who, const std::string& tag) {
            BleConnectCallbacks c;
            // The tag is copied, as the callback outlives this call; got outlives the frames that
            // use it.
            c.characteristicDiscovered = [&got, tag](const std::string&, const std::string&, const std::string&) {
                got.push_back(tag + " char");
            };
            BleFor(*who).ConnectToPeripheral(tag == "gone" ? kEsp : kNordic, std::move(c));
        };
        connect(owner, "gone");
        connect(stays, "kept");
        r.f.Frame();
        // Shows that callbacks do arrive while the components live; otherwise the silence checked
        // further down would prove nothing.
        ASSERT_FALSE(got.empty());
        got.clear();
        for (auto [who, address, tag] : {std::tuple{owner, kEsp, "gone"}, std::tuple{stays, kNordic, "kept"}}) {
            // Copied into a plain string because the lambdas below cannot portably capture a name
            // from a structured binding in C++17.
            std::string t = tag;
            BleFor(*who).SubscribeCharacteristic(
                address, kService, kTx,
                [&got, t](const std::string&, const std::string&) { got.push_back(t + " subscribed"); },
                [&got, t](const std::string&, const std::string&, const BleBytes& b) { got.push_back(t + " " + Text(b)); });
        }
        // No frame has run since the subscriptions, so their answers are still waiting when the
        // element is destroyed.
        e->Destroy();
        // Delivers the waiting answers and frees the element at its end, so the notifications that
        // follow find no component at all.
        if (freedFirst) r.f.Frame();
        r.ble.Notify(kEsp, kTx, std::string_view("T"));
        r.ble.Notify(kNordic, kTx, std::string_view("A"));
        r.f.RunFrames(3);
        EXPECT_EQ(got, (std::vector<std::string>{"kept subscribed", "kept A"}));
        if (freedFirst) {
            // The other component's going must not have harmed this one: its client can still make
            // a call and get the answer.
            BleFor(*stays).Deinitialize([&got] { got.push_back("down"); });
            r.f.Frame();
            EXPECT_EQ(got.back(), "down");
        }
    }
}
