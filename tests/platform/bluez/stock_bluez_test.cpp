// Against python3-dbusmock's stock bluez5 template, which nobody on this project wrote: devices
// it already knows are listed, and one that connects without the joypad's service is let go.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "fake_bluez.hpp"
#include "nordic_rig.hpp"
#include "platform/bluez/bluez_central.hpp"

using namespace std::chrono_literals;
using bluez_testing::FakeBluez;
using bluez_testing::FakeBluezOptions;

namespace {

constexpr const char* kKnown = "11:22:33:44:55:01";
constexpr const char* kLater = "11:22:33:44:55:02";
constexpr const char* kLeftConnected = "11:22:33:44:55:03";

// Frames until `done` holds, with the bus given time to answer between them.
bool FramesUntil(engine::testing::Fixture& f, const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return bluez_testing::WaitOnBus([&f] { f.Frame(); }, done, limit);
}

}  // namespace

TEST(StockBluez, DevicesKnownBeforeTheScanAreReportedWhenItStarts) {
    FakeBluez stock(FakeBluezOptions{.stock = true});
    ASSERT_TRUE(stock.Ok()) << stock.Error();
    stock.StockAddAdapter("hci0");
    stock.StockAddDevice("hci0", kKnown, "Vesper-11");
    stock.StockAddDevice("hci0", kLeftConnected, "Vesper-13");
    stock.StockConnectDevice("hci0", kLeftConnected);
    platform::BluezCentral ble(stock.Address());
    std::string state;
    ble.Initialize(
        true, false, [&] { state = "ready"; }, [&](const std::string& e) { state = e; });
    auto until = [&](const std::function<bool()>& done) {
        return bluez_testing::WaitOnBus([&] { ble.DeliverCallbacks(); }, done);
    };
    ASSERT_TRUE(until([&] { return !state.empty(); }));
    ASSERT_EQ(state, "ready");
    stock.StockAddDevice("hci0", kLater, "Vesper-12");  // known from a signal, before the scan
    std::this_thread::sleep_for(200ms);
    ble.DeliverCallbacks();
    std::set<std::string> found;
    ble.ScanForPeripherals(
        {}, [&](const std::string& a, const std::string& n) { found.insert(n + " " + a); }, nullptr);
    EXPECT_TRUE(until([&] { return found.size() == 3; }));
    EXPECT_EQ(found, (std::set<std::string>{std::string("Vesper-11 ") + kKnown, std::string("Vesper-12 ") + kLater,
                                            std::string("Vesper-13 ") + kLeftConnected}));
}

TEST(StockBluez, ADeviceWithoutTheJoypadServiceEndsWithThePanelThatSaysSo) {
    FakeBluez stock(FakeBluezOptions{.stock = true});
    ASSERT_TRUE(stock.Ok()) << stock.Error();
    stock.StockAddAdapter("hci0");
    stock.StockAddDevice("hci0", kKnown, "Vesper-11");
    joypad::testing::NordicRig rig;
    rig.AddTellingPanels();
    rig.f.GetEngine().Services().ble = std::make_unique<platform::BluezCentral>(stock.Address());
    rig.ctl->SearchingDevice();
    ASSERT_TRUE(FramesUntil(rig.f, [&] { return rig.Entry(kKnown) != nullptr; })) << "the known device is listed";
    rig.Entry(kKnown)->OnPeripheralSelected();
    EXPECT_EQ(rig.Shown(), "finding");
    // Its services never resolve: ten seconds of game time later it is let go.
    rig.f.Advance(9.0f);
    EXPECT_EQ(rig.Telling(), "");
    EXPECT_TRUE(FramesUntil(
        rig.f, [&] { return rig.Telling() == "notJoypad"; }, 10s))
        << rig.Shown();
    EXPECT_FALSE(rig.link->IsConnecting());
    EXPECT_FALSE(rig.warning->ActiveSelf());
    EXPECT_TRUE(rig.f.Logged(std::string("No joypad service on ") + kKnown));
}
