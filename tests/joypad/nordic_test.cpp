// The Nordic joypad: the scan list, its entries, the link and the connection screen together.
#include <gtest/gtest.h>

#include "engine/headless_ble_central.hpp"
#include "joypad/central_nordic_script.hpp"
#include "joypad/central_peripheral_button_script.hpp"
#include "joypad/central_script.hpp"
#include "joypad/device_controller.hpp"
#include "joypad_rig.hpp"

namespace joypad {
namespace {

using engine::HeadlessBleCentral;
using engine::HeadlessPeripheral;

constexpr const char* kAddress = "C8:1F:00:00:00:01";

struct NordicRig : testing::BaseRig {
    engine::Element* screen = nullptr;
    std::map<std::string, engine::Element*> panel;
    engine::Element* contents = nullptr;
    engine::Element* notSupported = nullptr;
    engine::Text* name = nullptr;
    engine::Text* address = nullptr;
    engine::Element* holder = nullptr;
    CentralScript* list = nullptr;
    CentralNordicScript* link = nullptr;
    DeviceController* ctl = nullptr;

    explicit NordicRig(bool navigation = true) {
        if (navigation) WithNavigation();
        engine::Element* menu = f.AddScreen("canvas_mainMenu");
        statusPortrait = AddStatusButton(menu, "btn_bluetoothStatus_portrait", false);
        statusLandscape = AddStatusButton(menu, "btn_bluetoothStatus_landscape", false);
        screen = f.AddScreen("canvas_findDevice");
        for (const char* p : {"searching", "connected", "finding", "cannot", "list", "label", "timeOut"})
            panel[p] = screen->AddChild(p);
        contents = panel["list"]->AddChild("content");
        notSupported = screen->AddChild("label_notSupported", false);
        name = panel["finding"]->AddChild("Name")->AddComponent<engine::Text>();
        address = panel["finding"]->AddChild("Address")->AddComponent<engine::Text>();
        list = panel["list"]->AddComponent<CentralScript>();
        list->PanelScrollContents = contents;
        list->PanelCentralRFduino = notSupported;
        list->PanelCentralTISensorTag = notSupported;
        list->CentralPeripheralButtonPrefab = [](engine::Element* parent) {
            engine::Element* e = parent->AddChild("entry");
            auto* entry = e->AddComponent<CentralPeripheralButtonScript>();
            entry->TextName = e->AddChild("TextName")->AddComponent<engine::Text>();
            entry->TextAddress = e->AddChild("TextAddress")->AddComponent<engine::Text>();
            entry->TextRSSI = e->AddChild("TextRSSI")->AddComponent<engine::Text>();
            return e;
        };
        holder = f.AddScreen("joypad_nordic");
        link = holder->AddComponent<CentralNordicScript>();
        link->gameLogit = logit;
        link->Name = name;
        link->Address = address;
        list->PanelCentralNordic = link;
        ctl = holder->AddComponent<DeviceController>();
        ctl->group_searchingDevice = panel["searching"];
        ctl->group_connectedDevice = panel["connected"];
        ctl->group_findingDevice = panel["finding"];
        ctl->group_cannotConnectDevice = panel["cannot"];
        ctl->group_panelDeviceList = panel["list"];
        ctl->lb_animFindingDevice = panel["label"];
        ctl->popup_timeOut = panel["timeOut"];
        ctl->PanelCentral = list;
        ctl->time_connectedDuration = 10.0f;
        ctl->time_findingDuration = 10.0f;
        ctl->btn_bluetoothStatus_portrait = statusPortrait;
        ctl->btn_bluetoothStatus_landscape = statusLandscape;
        engine::FlushAttachSteps();
    }

    HeadlessBleCentral& Ble() { return f.Ble(); }
    std::string Shown() {
        std::string out;
        for (const char* p : {"searching", "connected", "finding", "cannot", "list", "label", "timeOut"})
            if (panel[p]->ActiveSelf()) out += std::string(out.empty() ? "" : " ") + p;
        return out;
    }
    CentralPeripheralButtonScript* Entry(const std::string& addr) {
        engine::Element* e = list->Entry(addr);
        return e ? e->GetComponent<CentralPeripheralButtonScript>() : nullptr;
    }
    void Remember(const std::string& n = "Vesper-01", const std::string& a = kAddress) {
        f.Settings().SetString("deviceName", n);
        f.Settings().SetString("address", a);
    }
    // Searches with nothing remembered and taps the joypad's entry once it is listed.
    void PickJoypad() {
        ctl->SearchingDevice();
        ASSERT_TRUE(RunUntil([&] { return Entry(kAddress) != nullptr; }, 3));
        Entry(kAddress)->OnPeripheralSelected();
    }
    bool Subscribed() { return Ble().IsSubscribed(kAddress, HeadlessBleCentral::kUartTransmit); }
    void Say(std::string_view text) { Ble().Notify(kAddress, HeadlessBleCentral::kUartTransmit, text); }
};

TEST(NordicEntry, TheNameDecidesWhatATapDoes) {
    struct Case {
        const char* name;
        const char* outcome;  // "joypad", "unsupported" or "nothing"
    } cases[] = {
        {"Vesper-01", "joypad"},         {"vesper-01", "joypad"},     {"Adafruit Bluefruit LE 1", "joypad"},
        {"VESPER-01", "nothing"},        {"Phone", "nothing"},        {"Vesper RFduino", "unsupported"},
        {"CC2650 SensorTag", "unsupported"},
    };
    for (const Case& c : cases) {
        NordicRig rig;
        rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad(kAddress, c.name));
        rig.PickJoypad();
        rig.f.Frame();
        std::string outcome = rig.link->IsConnecting() || rig.link->Connected() ? "joypad"
                              : rig.notSupported->ActiveSelf()                  ? "unsupported"
                                                                                 : "nothing";
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(rig.f.Settings().HasKey("deviceName"), outcome == "joypad") << c.name;
    }
}

TEST(NordicList, OneEntryPerAddressAndANewScanStartsEmpty) {
    NordicRig rig;
    HeadlessPeripheral p = HeadlessBleCentral::NordicJoypad(kAddress);
    p.advertising = {0x0A, 0xFF};
    p.rssi = -48;
    rig.Ble().AddPeripheral(p);
    rig.ctl->SearchingDevice();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.list->GetPeripheralListCount() == 1; }, 2));
    rig.Ble().AddPeripheral(p);  // reported again in the same scan
    rig.f.RunFrames(3);
    EXPECT_EQ(rig.list->GetPeripheralListCount(), 1);
    EXPECT_EQ(rig.contents->ChildCount(), 1u);
    EXPECT_TRUE(rig.Ble().Logged("Device: Vesper-01 RSSI: -48 Data Length: 2 Bytes: 0AFF"));
    EXPECT_EQ(rig.Entry(kAddress)->TextRSSI->text, "strong");
    // The signal follows the reports while the scan runs.
    p.rssi = -71;
    rig.Ble().AddPeripheral(p);
    rig.f.RunFrames(2);
    EXPECT_EQ(rig.Entry(kAddress)->TextRSSI->text, "fair");
    rig.list->OnScan();
    rig.list->OnScan();
    EXPECT_EQ(rig.list->GetPeripheralListCount(), 0);
    EXPECT_TRUE(rig.f.Logged("Stop Scan"));
}

TEST(NordicList, NamesAreShownAsWritten) {
    NordicRig rig;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad(kAddress, "<color=red>Vesper</color>"));
    rig.ctl->SearchingDevice();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Entry(kAddress) != nullptr; }, 3));
    EXPECT_EQ(rig.Entry(kAddress)->TextName->PlainText(), "<color=red>Vesper</color>");
    rig.Entry(kAddress)->OnPeripheralSelected();
    EXPECT_EQ(rig.name->PlainText(), "<color=red>Vesper</color>");
}

TEST(NordicList, BytesToString) {
    EXPECT_EQ(CentralScript::BytesToString({10, 255}), "0AFF");
    EXPECT_EQ(CentralScript::BytesToString({}), "");
}

TEST(NordicLink, UuidForms) {
    EXPECT_EQ(CentralNordicScript::FullUUID("0001"), "6E400001-B5A3-F393-E0A9-E50E24DCCA9E");
    EXPECT_TRUE(CentralNordicScript::IsEqual("6e400003-b5a3-f393-e0a9-e50e24dcca9e", "0003"));
    EXPECT_TRUE(CentralNordicScript::IsEqual("0002", "0002"));
    EXPECT_FALSE(CentralNordicScript::IsEqual("0002", "0003"));
}

TEST(NordicLink, SubscribesOneSecondAfterBothCharacteristicsAndAnswers) {
    NordicRig rig;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.PickJoypad();
    EXPECT_EQ(rig.Shown(), "finding");
    EXPECT_EQ(rig.f.Settings().GetString("address"), kAddress);
    EXPECT_FALSE(rig.Ble().IsScanning());
    ASSERT_TRUE(rig.RunUntil([&] { return rig.link->SubscribingTimeout() > 0; }, 1));
    EXPECT_EQ(rig.Shown(), "connected");
    EXPECT_TRUE(rig.link->Connected());
    EXPECT_TRUE(rig.f.Logged("Connect"));  // the setter names what happened
    rig.f.Advance(0.95f);
    EXPECT_FALSE(rig.Subscribed());
    rig.f.Advance(0.1f);
    EXPECT_TRUE(rig.Subscribed());
    EXPECT_EQ(rig.Calls(std::string("Subscribe ") + kAddress + " " + HeadlessBleCentral::kUartTransmit), 1);

    for (const char* text : {"A", "S", "a", "AS", "A\n"}) rig.Say(text);
    uint64_t before = rig.f.GetEngine().FrameCount();
    rig.f.Frame();
    EXPECT_EQ(rig.answers->got, (std::vector<std::string>{"same", "different", "restart", "restart", "restart"}));
    for (uint64_t frame : rig.answers->frames) EXPECT_EQ(frame, before + 1);
    rig.game->SetActive(false);
    rig.Say("A");
    rig.f.Frame();
    EXPECT_EQ(rig.answers->got.size(), 5u);
}

TEST(NordicLink, ALinkLostBeforeTheSubscriptionCancelsIt) {
    NordicRig rig;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.PickJoypad();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.link->SubscribingTimeout() > 0; }, 1));
    rig.Ble().DropConnection(kAddress);
    rig.f.Advance(1.5f);
    for (const std::string& call : rig.Ble().calls) EXPECT_NE(call.rfind("Subscribe", 0), 0u) << call;
    EXPECT_EQ(rig.Shown(), "cannot");
    EXPECT_TRUE(rig.f.Logged("Device cannot connected"));
    EXPECT_TRUE(rig.f.Logged("Disconnect"));
}

TEST(NordicLink, AFailedAttemptCanBeTriedAgain) {
    NordicRig rig;
    HeadlessPeripheral p = HeadlessBleCentral::NordicJoypad();
    p.connectable = false;
    rig.Ble().AddPeripheral(p);
    rig.PickJoypad();
    EXPECT_TRUE(rig.link->IsConnecting());
    rig.link->OnConnect();  // pending: nothing happens
    EXPECT_EQ(rig.Calls(std::string("Connect ") + kAddress), 1);
    rig.f.RunFrames(3);
    EXPECT_EQ(rig.Shown(), "cannot");
    EXPECT_FALSE(rig.link->IsConnecting());
    EXPECT_EQ(testing::BaseRig::Label(rig.statusPortrait), "Not connected");
    p.connectable = true;
    rig.Ble().AddPeripheral(p);
    rig.link->OnConnect();
    EXPECT_TRUE(rig.RunUntil([&] { return rig.link->Connected(); }, 1));
}

TEST(NordicScreen, NothingRememberedSearchesThenTimesOut) {
    NordicRig rig;
    rig.ctl->SearchingDevice();
    EXPECT_EQ(rig.Shown(), "searching label");
    EXPECT_TRUE(rig.ctl->ScanTimeoutRunning());
    rig.f.Advance(1.05f);
    EXPECT_TRUE(rig.Ble().IsScanning());
    rig.list->OnScan();  // the player stops the scan
    rig.f.Advance(9.0f);
    EXPECT_EQ(rig.Shown(), "searching timeOut");
    // The time-out stops a scan but never starts one.
    EXPECT_FALSE(rig.Ble().IsScanning());
    EXPECT_EQ(rig.Calls("Scan"), 1);
}

TEST(NordicScreen, TheFirstListedPeripheralCancelsTheTimeOut) {
    NordicRig rig;
    rig.ctl->SearchingDevice();
    rig.f.Advance(3.0f);
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad("AA:00:00:00:00:01", "Speaker"));
    rig.f.RunFrames(2);
    EXPECT_EQ(rig.Shown(), "searching list");
    EXPECT_FALSE(rig.ctl->ScanTimeoutRunning());
    rig.f.Advance(10.0f);
    EXPECT_FALSE(rig.panel["timeOut"]->ActiveSelf());
    EXPECT_TRUE(rig.Ble().IsScanning());
}

TEST(NordicScreen, ARememberedJoypadIsFoundWithinTheListingWindow) {
    // With 10 s to look, the list is consulted at 3.5 s, 4.0 s, ... 13.5 s.
    struct Case {
        float appearsAt;
        bool connects;
    } cases[] = {{0.0f, true}, {6.2f, true}, {13.3f, true}, {13.7f, false}};
    for (const Case& c : cases) {
        NordicRig rig;
        rig.Remember();
        rig.ctl->SearchingDevice();
        EXPECT_EQ(rig.Shown(), "finding");
        EXPECT_FALSE(rig.ctl->ScanTimeoutRunning());
        EXPECT_EQ(rig.address->text, kAddress);
        rig.f.Advance(c.appearsAt);
        rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
        rig.f.Advance(14.5f - c.appearsAt);
        EXPECT_EQ(rig.link->Connected(), c.connects) << c.appearsAt;
        EXPECT_EQ(rig.f.Logged("found device"), c.connects) << c.appearsAt;
        EXPECT_EQ(rig.f.Logged("not found device"), !c.connects) << c.appearsAt;
        EXPECT_FALSE(rig.Ble().IsScanning()) << c.appearsAt;
        EXPECT_NE(rig.Shown().find(c.connects ? "connected" : "cannot"), std::string::npos) << c.appearsAt;
        EXPECT_FALSE(rig.panel["searching"]->ActiveSelf());
    }
}

TEST(NordicScreen, ANameWithoutAnAddressDoesNothing) {
    NordicRig rig;
    rig.f.Settings().SetString("deviceName", "Vesper-01");
    rig.ctl->SearchingDevice();
    rig.f.Advance(2.0f);
    EXPECT_EQ(rig.Shown(), "searching connected finding cannot list label timeOut");
    EXPECT_TRUE(rig.Ble().calls.empty());
}

TEST(NordicScreen, TheReconnectionNeverWorksAgainstThePlayer) {
    NordicRig rig;
    rig.Remember("Vesper-01", "C8:1F:00:00:00:09");  // remembered, but out of range
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.ctl->SearchingDevice();
    EXPECT_TRUE(rig.ctl->ReconnectionRunning());
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Entry(kAddress) != nullptr; }, 2));
    // The player taps another joypad: the reconnection stops for good.
    rig.Entry(kAddress)->OnPeripheralSelected();
    EXPECT_FALSE(rig.ctl->ReconnectionRunning());
    ASSERT_TRUE(rig.RunUntil([&] { return rig.link->Connected(); }, 1));
    rig.f.Advance(15.0f);
    EXPECT_TRUE(rig.link->Connected());
    EXPECT_EQ(rig.Calls("Disconnect " + std::string(kAddress)), 0);
    EXPECT_FALSE(rig.f.Logged("not found device"));
    EXPECT_EQ(rig.f.Settings().GetString("address"), kAddress);
}

TEST(NordicScreen, AReconnectionFindingAConnectedJoypadLeavesItConnected) {
    NordicRig rig;
    rig.Remember();
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.ctl->SearchingDevice();
    rig.f.Advance(1.5f);
    rig.link->OnConnect();  // connected by other means before the first look
    ASSERT_TRUE(rig.RunUntil([&] { return rig.link->Connected(); }, 1));
    rig.f.Advance(3.0f);
    EXPECT_TRUE(rig.f.Logged("found device"));
    EXPECT_TRUE(rig.link->Connected());
    EXPECT_EQ(rig.Calls("Disconnect " + std::string(kAddress)), 0);
}

TEST(NordicScreen, CancellingStopsTheReconnection) {
    NordicRig rig;
    rig.Remember();
    rig.ctl->SearchingDevice();
    rig.ctl->ClickToCancelConnecting();
    EXPECT_FALSE(rig.ctl->ReconnectionRunning());
    rig.f.Advance(15.0f);
    EXPECT_FALSE(rig.f.Logged("not found device"));
    EXPECT_EQ(rig.Shown(), "finding");
    EXPECT_FALSE(rig.Ble().IsScanning());
}

TEST(NordicScreen, WithoutNavigationNoReconnectionStarts) {
    NordicRig rig(false);
    rig.Remember();
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.ctl->SearchingDevice();
    EXPECT_EQ(rig.Shown(), "finding");
    EXPECT_FALSE(rig.ctl->ReconnectionRunning());
    rig.f.Advance(15.0f);
    EXPECT_TRUE(rig.Ble().calls.empty());
}

TEST(NordicScreen, ForgettingWhileConnectedDisconnects) {
    NordicRig rig;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.PickJoypad();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist; }, 1));
    rig.ctl->ClickToCancelConnectedDevice();
    EXPECT_FALSE(rig.f.Settings().HasKey("deviceName"));
    EXPECT_FALSE(rig.f.Settings().HasKey("address"));
    EXPECT_TRUE(rig.f.Logged("disconnect device"));
    rig.f.RunFrames(3);
    EXPECT_FALSE(rig.Ble().IsConnected(kAddress));
    EXPECT_EQ(rig.Shown(), "cannot");
    EXPECT_TRUE(rig.f.Logged("Device disconnected"));
    rig.ctl->SearchingDevice();
    EXPECT_EQ(rig.Shown(), "searching label");
}

TEST(NordicScreen, TheSecondChoiceOverwritesTheFirst) {
    NordicRig rig;
    rig.ctl->SaveDeviceDetail("Vesper-01", "A");
    rig.ctl->SaveDeviceDetail("Vesper-02", "B");
    EXPECT_EQ(rig.f.Settings().GetString("deviceName"), "Vesper-02");
    EXPECT_EQ(rig.f.Settings().GetString("address"), "B");
}

TEST(NordicScreen, ASearchWhileConnectedOnlyShowsTheConnectedPanel) {
    NordicRig rig;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.PickJoypad();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist; }, 1));
    int scans = rig.Calls("Scan");
    rig.ctl->SearchingDevice();
    rig.f.Advance(2.0f);
    EXPECT_EQ(rig.Shown(), "connected");
    EXPECT_EQ(rig.Calls("Scan"), scans);
}

}  // namespace
}  // namespace joypad
