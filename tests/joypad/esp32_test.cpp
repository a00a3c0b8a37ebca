// The ESP32 joypad: the link's states against the scripted radio, and the controller's
// protocol, watchdog and time-outs.
#include <gtest/gtest.h>

#include "engine/headless_ble_central.hpp"
#include "joypad/device_controller_esp32.hpp"
#include "joypad/starting_example.hpp"
#include "joypad_rig.hpp"

namespace joypad {
namespace {

using engine::HeadlessBleCentral;
using engine::HeadlessPeripheral;
using States = StartingExample::States;

// The tests run the joypad's link and its controller against a scripted radio, with time moved on
// by hand. A search makes the link scan, connect and, after a delay, subscribe; the controller
// turns the link's reports into panels, status buttons and timers, and notified messages into
// answers for the game. Three timers share the connection status: one ends a fruitless search, one
// drops a silent joypad and one ends a disconnect that gets no reply. Esp32Rig wires the screen,
// and its Connect must have run before a test can expect messages from the joypad.
constexpr const char* kAddress = "24:0A:C4:00:00:01";

// Adds the connection screen, the link and the controller to the base rig, whose fixture, game and
// recorded answers the tests use directly. The pointers are plain references to elements and
// components of the fixture.
struct Esp32Rig : testing::BaseRig {
    engine::Element* screen = nullptr;
    engine::Element* connected = nullptr;
    engine::Element* finding = nullptr;
    engine::Element* cannot = nullptr;
    engine::Element* warning = nullptr;
    engine::Text* name = nullptr;
    engine::Text* address = nullptr;
    engine::Text* firmware = nullptr;
    engine::Text* input = nullptr;
    engine::Element* holder = nullptr;
    StartingExample* link = nullptr;
    DeviceController_ESP32* ctl = nullptr;

    // Without navigation the controller still switches its panels but makes no call to the radio,
    // which one test below relies on.
    explicit Esp32Rig(bool navigation = true) {
        if (navigation) WithNavigation();
        engine::Element* menu = f.AddScreen("canvas_mainMenu");
        statusPortrait = AddStatusButton(menu, "btn_bluetoothStatus_portrait", JoypadKind::ESP32);
        statusLandscape = AddStatusButton(menu, "btn_bluetoothStatus_landscape", JoypadKind::ESP32);
        screen = f.AddScreen("canvas_findDevice");
        connected = screen->AddChild("group_connectedDevice");
        finding = screen->AddChild("group_findingDevice");
        cannot = screen->AddChild("group_cannotConnectDevice");
        name = connected->AddChild("lb_deviceName")->AddComponent<engine::Text>();
        address = connected->AddChild("lb_deviceAddress")->AddComponent<engine::Text>();
        firmware = connected->AddChild("lb_firmware")->AddComponent<engine::Text>();
        input = screen->AddChild("lb_testInputDevice")->AddComponent<engine::Text>();
        warning = f.AddScreen("Canvas_disconnectBluetoothWarning");
        // The link and its controller sit on an element that stays shown through every game.
        holder = f.AddScreen("joypad_esp32");
        link = holder->AddComponent<StartingExample>();
        // Link and controller share one element, so hiding the holder ends the routines of both,
        // while hiding the connection screen leaves them running.
        ctl = holder->AddComponent<DeviceController_ESP32>();
        ctl->gameLogit = logit;
        ctl->group_connectedDevice = connected;
        ctl->group_findingDevice = finding;
        ctl->group_cannotConnectDevice = cannot;
        ctl->lb_deviceName = name;
        ctl->lb_deviceAddress = address;
        ctl->lb_firmware = firmware;
        ctl->lb_testInputDevice = input;
        ctl->btn_bluetoothStatus_portrait = statusPortrait;
        ctl->btn_bluetoothStatus_landscape = statusLandscape;
        ctl->Canvas_disconnectBluetoothWarning = warning;
        // The search time-out in seconds; the tests that wait for it to pass advance 15.5 s and 20
        // s.
        ctl->time_scanning = 15.0f;
        // Runs the pending attach steps once every field above is set, so that they find the
        // wiring complete.
        engine::FlushAttachSteps();
    }

    HeadlessBleCentral& Ble() { return f.Ble(); }
    // The default is the standard joypad. Tests that need another behaviour change a
    // HeadlessPeripheral first and move it in here.
    void AddJoypad(HeadlessPeripheral p = HeadlessBleCentral::Esp32Joypad(kAddress)) { Ble().AddPeripheral(std::move(p)); }
    // Searches and runs until the joypad is connected and subscribed ("Version 1.4.2" read).
    void Connect() {
        ctl->SearchingDevice();
        // The limit of 5 s leaves room for the scan, the connect and the two seconds before
        // subscribing. A failed ASSERT returns from Connect only, so the calling test would still
        // go on.
        ASSERT_TRUE(RunUntil([&] { return Ble().IsSubscribed(kAddress, HeadlessBleCentral::kUartTransmit); }, 5));
        // The version sent on subscribing needs frames to reach the controller's label.
        f.RunFrames(3);
    }
    // Sends a notification; the controller sees it on a following frame, so tests run one before
    // they check.
    void Say(std::string_view text) { Ble().Notify(kAddress, HeadlessBleCentral::kUartTransmit, text); }
};

TEST(Esp32Link, UuidForms) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"6e400001-b5a3-f393-e0a9-e50e24dcca9e", "6E400001-B5A3-F393-E0A9-E50E24DCCA9E", true},
        {"180a", "0000180A-0000-1000-8000-00805F9B34FB", true},
        {"180A", "6E400001-B5A3-F393-E0A9-E50E24DCCA9E", false},
        {"0001", "6E400001-B5A3-F393-E0A9-E50E24DCCA9E", false},  // short forms are in the Bluetooth base
    };
    // Case does not matter, and a short form stands for 0000xxxx-0000-1000-8000-00805F9B34FB.
    // "0001" therefore differs from the 6E400001 UUID although the same digits appear in it.
    for (const Case& c : cases) EXPECT_EQ(StartingExample::IsEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Esp32Link, NameMatchingIsACaseSensitiveSubstring) {
    struct Case {
        const char* name;
        bool taken;
    } cases[] = {{"Vesper Joypad", true},
                 {"Vesper Joypad 2", true},
                 {"My Vesper Joypad", true},
                 {"vesper joypad", false},
                 {"Vesper-01", false}};
    for (const Case& c : cases) {
        // A fresh rig for each name starts with an empty call list, so the count belongs to this
        // name alone.
        Esp32Rig rig;
        rig.AddJoypad(HeadlessBleCentral::Esp32Joypad(kAddress, c.name));
        rig.ctl->SearchingDevice();
        rig.f.Advance(1.0f);
        EXPECT_EQ(rig.Calls(std::string("Connect ") + kAddress), c.taken ? 1 : 0) << c.name;
    }
}

TEST(Esp32Link, TheWholeRoadToAnswers) {
    Esp32Rig rig;
    rig.AddJoypad(HeadlessBleCentral::Esp32Joypad(kAddress, "Vesper Joypad 7"));
    rig.ctl->SearchingDevice();
    EXPECT_TRUE(rig.finding->ActiveSelf());
    EXPECT_TRUE(rig.ctl->ScanTimeoutRunning());
    // CONNECT is reported before the subscription exists, which is why the link is still in
    // Subscribe a few lines down.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist == DeviceStatus::CONNECT; }, 2));
    EXPECT_TRUE(rig.connected->ActiveSelf());
    EXPECT_FALSE(rig.finding->ActiveSelf());
    // Connecting hands over from one timer to the other: the search time-out ends and the watchdog
    // for silence begins.
    EXPECT_FALSE(rig.ctl->ScanTimeoutRunning());
    EXPECT_TRUE(rig.ctl->WatchdogRunning());
    // The detail names the filter, not the advertised name.
    EXPECT_EQ(rig.name->text, "Vesper Joypad");
    EXPECT_EQ(rig.address->text, kAddress);
    EXPECT_EQ(rig.input->text, "Input: device connected");
    EXPECT_EQ(testing::BaseRig::Label(rig.statusPortrait), "Connected");
    EXPECT_TRUE(rig.ShowsConnectedPicture(rig.statusLandscape));
    // Subscription two seconds after the connection is reported, then the version.
    EXPECT_EQ(rig.link->State(), States::Subscribe);
    // Just short of the two seconds there must be no subscription; 1.9 + 0.2 = 2.1 s is just past
    // them.
    rig.f.Advance(1.9f);
    EXPECT_FALSE(rig.f.Ble().IsSubscribed(kAddress, HeadlessBleCentral::kUartTransmit));
    rig.f.Advance(0.2f);
    EXPECT_TRUE(rig.f.Ble().IsSubscribed(kAddress, HeadlessBleCentral::kUartTransmit));
    rig.f.RunFrames(3);
    EXPECT_EQ(rig.firmware->text, "Firmware version: 1.4.2");
    EXPECT_EQ(rig.link->State(), States::None);

    // Answers reach the game on the frame they arrive in; only whole "T" and "F" count.
    for (const char* text : {"T", "TT", "t", "T\n", " T", "F"}) rig.Say(text);
    // All six messages wait for the same frame, so each accepted answer must carry the number
    // right after this one.
    uint64_t before = rig.f.GetEngine().FrameCount();
    rig.f.Frame();
    EXPECT_EQ(rig.answers->got, (std::vector<std::string>{"same", "different"}));
    for (uint64_t frame : rig.answers->frames) EXPECT_EQ(frame, before + 1);
    // The label takes every message, accepted as an answer or not, and so ends on the last one
    // sent.
    EXPECT_EQ(rig.input->text, "Input: F");
}

TEST(Esp32Link, CharacteristicsInEitherOrderAndAnyCase) {
    for (bool reversed : {false, true}) {
        Esp32Rig rig;
        HeadlessPeripheral p = HeadlessBleCentral::Esp32Joypad(kAddress);
        // This reference is valid only until the insert further down, which may move the services
        // in memory, so every change through it has to come first.
        auto& service = p.services.front();
        service.uuid = "6e400001-b5a3-f393-e0a9-e50e24dcca9e";
        // The cast to unsigned char matters because std::tolower is undefined for negative values
        // other than EOF.
        for (auto& c : service.characteristics)
            for (char& ch : c.uuid) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (reversed) std::swap(service.characteristics[0], service.characteristics[1]);
        // A service of another kind, in short form, comes first and is passed over.
        p.services.insert(p.services.begin(), {"180A", {{"2A29", {}}}});
        rig.AddJoypad(std::move(p));
        rig.ctl->SearchingDevice();
        EXPECT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist == DeviceStatus::CONNECT; }, 2))
            << "reversed " << reversed;
    }
}

TEST(Esp32Link, ADuplicateReportConnectsOnce) {
    Esp32Rig rig;
    HeadlessPeripheral p = HeadlessBleCentral::Esp32Joypad(kAddress);
    p.advertising = {0x59, 0x00, 0x01};  // a second report, through the advertising callback
    rig.AddJoypad(std::move(p));
    rig.ctl->SearchingDevice();
    rig.f.Advance(1.5f);
    // The link leaves the scanning state with the first report, so the second one finds nothing to
    // do: one connect and one stop.
    EXPECT_EQ(rig.Calls(std::string("Connect ") + kAddress), 1);
    EXPECT_EQ(rig.Calls("StopScan"), 1);
}

TEST(Esp32Link, APauseHoldsAnArmedConnect) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.ctl->SearchingDevice();
    // The link has seen the joypad and waits out a short delay before it connects; the pause has
    // to fall into that delay.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.link->State() == States::Connect; }, 1));
    // With a time scale of 0 the delay stands still, so five seconds of frames must not use it up.
    engine::SetTimeScale(0.0f);
    rig.f.Advance(5.0f);
    EXPECT_EQ(rig.Calls(std::string("Connect ") + kAddress), 0);
    EXPECT_EQ(rig.link->State(), States::Connect);
    engine::SetTimeScale(1.0f);
    // The rest of the delay runs on once time does, and the connect is issued once: the pause
    // postponed it without losing it.
    rig.f.Advance(0.6f);
    EXPECT_EQ(rig.Calls(std::string("Connect ") + kAddress), 1);
}

TEST(Esp32Link, DisconnectWhileNothingIsConnectedOnlyDeinitializes) {
    Esp32Rig rig;
    rig.ctl->SearchingDevice();  // nothing in range: the scan runs
    rig.f.Advance(0.5f);
    rig.ctl->StopScanningDevice();
    rig.f.Advance(0.5f);
    // With no joypad to let go, the link goes straight to shutting the radio down. The warning
    // stays hidden because no connection was lost.
    EXPECT_EQ(rig.Calls("Deinitialize"), 1);
    EXPECT_EQ(rig.link->State(), States::None);
    EXPECT_FALSE(rig.warning->ActiveSelf());
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::DISCONNECT);
    EXPECT_FALSE(rig.ctl->ScanTimeoutRunning());
}

TEST(Esp32Link, ACommandedDisconnectSurvivesLateReports) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.Connect();
    // The joypad keeps talking while the disconnect waits for its 0.1 s.
    rig.link->Disconnect();
    rig.Say("keep-alive");
    rig.f.Frame();
    // An arriving message must not overwrite the pending state, or the disconnect already asked
    // for would be forgotten.
    EXPECT_EQ(rig.link->State(), States::Disconnect);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist == DeviceStatus::DISCONNECT; }, 1));
    EXPECT_FALSE(rig.f.Ble().IsConnected(kAddress));
    EXPECT_EQ(rig.link->State(), States::None);
    EXPECT_TRUE(rig.cannot->ActiveSelf());
    EXPECT_TRUE(rig.warning->ActiveSelf());
}

TEST(Esp32Link, SendsCommandsWithResponse) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.Connect();
    // The command toggles: the first call writes 1 and the second writes 0.
    rig.link->OnLED();
    rig.link->OnLED();
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(rig.f.Ble().writes.size(), 2u);
    EXPECT_EQ(rig.f.Ble().writes[0].data, engine::BleBytes{1});
    EXPECT_EQ(rig.f.Ble().writes[1].data, engine::BleBytes{0});
    EXPECT_TRUE(rig.f.Ble().writes[0].withResponse);
    EXPECT_TRUE(StartingExample::IsEqual(rig.f.Ble().writes[0].characteristic, HeadlessBleCentral::kUartReceive));
    rig.f.Frame();
    EXPECT_TRUE(rig.f.Ble().Logged("Write Succeeded"));
}

TEST(Esp32Controller, VersionMessageForms) {
    struct Case {
        std::vector<const char*> messages;
        const char* label;
        bool shown;
    } cases[] = {
        {{"Version 1.4.2"}, "Firmware version: 1.4.2", true},
        {{"Version 1.4.2", "Version 2.0.0"}, "Firmware version: 1.4.2", true},
        {{"Version  1.4.2"}, "Firmware version: ", true},
        {{"Version", "Version 3.1"}, "Firmware version: 3.1", true},
        {{"Version"}, "", false},
        {{"ESP32 Version 9"}, "Firmware version: Version", true},
        {{"version 1.0"}, "", false},
    };
    // The version is the word after the first space, in a message that contains "Version" with a
    // capital V. Two spaces therefore give an empty version, and "ESP32 Version 9" gives
    // "Version". The first message with such a word sets firmwareExitst and later ones are
    // ignored; a bare "Version" has no second word and leaves the way open for the next.
    for (const Case& c : cases) {
        Esp32Rig rig;
        for (const char* m : c.messages) rig.ctl->GetMessageFromDevice(m);
        EXPECT_EQ(rig.firmware->text, c.label) << c.messages.front();
        EXPECT_EQ(rig.ctl->firmwareExitst, c.shown) << c.messages.front();
    }
}

TEST(Esp32Controller, FirmwareStaysForTheLifeOfTheScreen) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.Connect();
    EXPECT_EQ(rig.firmware->text, "Firmware version: 1.4.2");
    rig.link->TryToDisconnectDevice();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist == DeviceStatus::DISCONNECT; }, 4));
    // The joypad comes back under the same address but reports 9.9.9 on subscribing. The label
    // must keep 1.4.2, since a version once shown is not replaced on this screen.
    rig.AddJoypad([] {
        auto p = HeadlessBleCentral::Esp32Joypad(kAddress);
        p.onSubscribed = [](HeadlessBleCentral& ble, const std::string&) {
            ble.Notify(kAddress, HeadlessBleCentral::kUartTransmit, std::string_view("Version 9.9.9"));
        };
        return p;
    }());
    rig.Connect();
    EXPECT_EQ(rig.firmware->text, "Firmware version: 1.4.2");
}

TEST(Esp32Controller, SilentJoypadIsLostEvenMidGame) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.Connect();
    // A game is on: the connection screen is hidden, the link's element is not.
    rig.screen->SetActive(false);
    // Any message restarts the three-second watchdog, even one without a meaning. The silences
    // here are 2.9 s, then 2.9 s again after the keep-alive, and only the last 0.2 s take the
    // second one past the limit, to 3.1 s.
    rig.Say("x");
    rig.f.Advance(2.9f);
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::CONNECT);
    rig.Say("keep-alive");
    rig.f.Advance(2.9f);
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::CONNECT);
    rig.f.Advance(0.2f);
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::DISCONNECT);
    EXPECT_TRUE(rig.f.Logged("TimeOutDisconnectDevice corontine"));
    EXPECT_TRUE(rig.warning->ActiveSelf());
    EXPECT_EQ(rig.input->text, "Input: device disconnected");
    EXPECT_EQ(testing::BaseRig::Label(rig.statusLandscape), "Not connected");
    EXPECT_FALSE(rig.ShowsConnectedPicture(rig.statusPortrait));
    // The radio link was asked down too, so the next search starts clean.
    rig.f.Advance(0.5f);
    // The link is back in None after its own disconnect, not merely marked as lost by the
    // controller.
    EXPECT_EQ(rig.link->State(), States::None);
    EXPECT_FALSE(rig.link->IsConnected());
}

TEST(Esp32Controller, TimersComeBackWhenTheirOwnerWasHidden) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.Connect();
    rig.holder->SetActive(false);  // its routines end with it
    rig.f.Frame();
    rig.holder->SetActive(true);
    rig.f.Frame();
    // Showing the holder again does not bring its routines back, so someone has to call
    // ResumeTimers.
    EXPECT_FALSE(rig.ctl->WatchdogRunning());
    rig.ctl->ResumeTimers();
    EXPECT_TRUE(rig.ctl->WatchdogRunning());
    // ResumeTimers chooses by status: CONNECT brings back the watchdog, DISCONNECTING the time-out
    // of the disconnect.
    rig.ctl->SetConnectedStatus(DeviceStatus::DISCONNECTING);
    rig.holder->SetActive(false);
    rig.f.Frame();
    rig.holder->SetActive(true);
    rig.ctl->ResumeTimers();
    EXPECT_TRUE(rig.ctl->DisconnectingTimeoutRunning());
}

TEST(Esp32Controller, TheValueReadAfterSubscribingIsNeverACommand) {
    Esp32Rig rig;
    HeadlessPeripheral p = HeadlessBleCentral::Esp32Joypad(kAddress);
    // Without this hook no version is notified, so the stored value is what reaches the label.
    p.onSubscribed = nullptr;
    p.services.front().characteristics[1].value = {'C'};  // the last word of an earlier connection
    rig.AddJoypad(std::move(p));
    rig.Connect();
    rig.f.Advance(0.5f);
    // The value read is displayed, yet "C", which as a notification would end the connection, must
    // leave the status and the link as they are.
    EXPECT_EQ(rig.input->text, "Input: C");
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::CONNECT);
    EXPECT_EQ(rig.link->State(), States::None);
    // A "T" read the same way is no answer either; one notified is.
    rig.ctl->GetMessageFromDevice("T", false);
    EXPECT_TRUE(rig.answers->got.empty());
    rig.Say("T");
    rig.f.Frame();
    EXPECT_EQ(rig.answers->got, std::vector<std::string>{"same"});
}

TEST(Esp32Controller, AnswersOnlyWhileTheGameIsActive) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.Connect();
    // The messages still arrive, but with the game's element inactive a "T" is dropped and not
    // kept for later.
    rig.game->SetActive(false);
    rig.Say("T");
    rig.f.Advance(2.5f);
    EXPECT_TRUE(rig.answers->got.empty());
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::CONNECT);  // the watchdog still restarted
}

TEST(Esp32Controller, UserDisconnectGoesThroughDisconnecting) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.Connect();
    rig.link->TryToDisconnectDevice();
    // The status changes at once, before the joypad has replied. The disabled button keeps the
    // user from pressing again in the meantime.
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::DISCONNECTING);
    EXPECT_EQ(testing::BaseRig::Label(rig.statusPortrait), "Disconnecting...");
    EXPECT_FALSE(testing::BaseRig::Enabled(rig.statusPortrait));
    EXPECT_TRUE(rig.f.Logged("SetTimeoutDisconnectingStage"));
    EXPECT_EQ(rig.f.Ble().writes.back().data, (engine::BleBytes{'C', 'A'}));
    // The joypad answers "C" and lets go.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist == DeviceStatus::DISCONNECT; }, 1));
    EXPECT_TRUE(testing::BaseRig::Enabled(rig.statusPortrait));
    // The time-out must end with the reply, or it would still fire after the connection is gone.
    EXPECT_FALSE(rig.ctl->DisconnectingTimeoutRunning());
    EXPECT_TRUE(rig.warning->ActiveSelf());
}

TEST(Esp32Controller, ADisconnectLeftUnansweredTimesOut) {
    Esp32Rig rig;
    HeadlessPeripheral p = HeadlessBleCentral::Esp32Joypad(kAddress);
    p.onWrite = nullptr;  // this one ignores "CA"
    rig.AddJoypad(std::move(p));
    rig.Connect();
    rig.screen->SetActive(false);
    rig.link->TryToDisconnectDevice();
    // Four rounds of 0.7 s and the final 0.4 s make 3.2 s in all, while the longest silence is 1.1
    // s. The loss can therefore come only from the disconnect's own time-out.
    for (int i = 0; i < 4; ++i) {  // keep-alives hold the watchdog off; the time-out still runs
        rig.Say("k");
        rig.f.Advance(0.7f);
    }
    rig.f.Advance(0.4f);
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::DISCONNECT);
    EXPECT_TRUE(testing::BaseRig::Enabled(rig.statusLandscape));
}

TEST(Esp32Controller, ASecondConnectChangesNothing) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.Connect();
    rig.f.Advance(2.0f);
    testing::BaseRig::Label(rig.statusPortrait);
    // A text the controller would not write itself: if the repeated CONNECT refreshed the buttons,
    // the mark would be gone.
    rig.statusPortrait->GetComponentInChildren<engine::Text>()->text = "marked";
    rig.ctl->SetConnectedStatus(DeviceStatus::CONNECT);
    EXPECT_EQ(testing::BaseRig::Label(rig.statusPortrait), "marked");
    rig.f.Advance(1.1f);  // the watchdog was not restarted: 3.1 s of silence
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::DISCONNECT);
}

TEST(Esp32Controller, SearchWhileConnectedShowsTheJoypad) {
    Esp32Rig rig;
    rig.AddJoypad();
    rig.Connect();
    int scans = rig.Calls("Scan");
    // Shown on purpose, so that the search has a wrong panel to clear away.
    rig.cannot->SetActive(true);
    rig.ctl->SearchingDevice();
    EXPECT_TRUE(rig.connected->ActiveSelf());
    EXPECT_FALSE(rig.cannot->ActiveSelf());
    EXPECT_FALSE(rig.ctl->ScanTimeoutRunning());
    // A search while connected must not start a second scan, so the count stays at its earlier
    // value.
    EXPECT_EQ(rig.Calls("Scan"), scans);
}

TEST(Esp32Controller, ScanTimeOutShowsCannotConnectWithoutPopup) {
    Esp32Rig rig;
    rig.ctl->SearchingDevice();
    // Half a second beyond time_scanning. The warning popup is for a lost connection, and here
    // there was none.
    rig.f.Advance(15.5f);
    EXPECT_TRUE(rig.cannot->ActiveSelf());
    EXPECT_FALSE(rig.finding->ActiveSelf());
    EXPECT_FALSE(rig.warning->ActiveSelf());
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::DISCONNECT);
    EXPECT_FALSE(rig.f.Ble().IsScanning());
}

TEST(Esp32Controller, WithoutNavigationOnlyThePanelsChange) {
    Esp32Rig rig(false);
    rig.AddJoypad();
    rig.ctl->SearchingDevice();
    rig.f.Advance(1.0f);
    EXPECT_TRUE(rig.finding->ActiveSelf());
    EXPECT_TRUE(rig.f.Ble().calls.empty());
}

TEST(Esp32Controller, CAfterDisconnectOnlyTouchesTheLabelAndWatchdog) {
    Esp32Rig rig;
    // Given straight to the controller with no joypad connected, so there is nothing for "C" to
    // end.
    rig.ctl->GetMessageFromDevice("C");
    EXPECT_EQ(rig.input->text, "Input: C");
    EXPECT_TRUE(rig.ctl->WatchdogRunning());
    // The watchdog started by the message runs out after three seconds, but the status is already
    // DISCONNECT, so neither the warning nor a shutdown of the radio may follow.
    rig.f.Advance(3.5f);
    EXPECT_EQ(rig.ctl->bluetoothConnectedExist, DeviceStatus::DISCONNECT);
    EXPECT_FALSE(rig.warning->ActiveSelf());
    EXPECT_EQ(rig.Calls("Deinitialize"), 0);
}

}  // namespace
}  // namespace joypad

namespace joypad {
namespace {

TEST(Esp32Screen, ARefusedRadioIsToldInPlainWordsAndNothingScans) {
    struct Case {
        const char* error;
        const char* told;
    } cases[] = {{"No Bluetooth adapter", "Bluetooth is not available here"},
                 {"The Bluetooth adapter /org/bluez/hci0 is off and cannot be turned on", "This device's Bluetooth is off"},
                 {"Bluetooth permission denied", "facematch may not use Bluetooth: allow it in the settings"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Esp32Rig rig;
        engine::Element* problem = rig.screen->AddChild("group_bluetoothProblem", false);
        // Esp32Rig does not wire the problem panel, so this test adds it before the first search.
        rig.ctl->group_bluetoothProblem = problem;
        rig.ctl->lb_bluetoothProblem = problem->AddChild("label_message")->AddComponent<engine::Text>();
        rig.AddJoypad();
        rig.Ble().initializeError = c.error;
        rig.ctl->SearchingDevice();
        // Longer than the 15 s of the search time-out, which would show the "cannot connect" panel
        // in place of the cause if it were still running.
        rig.f.Advance(20.0f);
        EXPECT_EQ(rig.Calls("Scan"), 0);
        EXPECT_TRUE(problem->ActiveSelf());
        EXPECT_EQ(rig.ctl->lb_bluetoothProblem->text, c.told);
        EXPECT_FALSE(rig.finding->ActiveSelf());
        EXPECT_FALSE(rig.cannot->ActiveSelf()) << "the scan time-out does not cover the cause";
        EXPECT_FALSE(rig.ctl->ScanTimeoutRunning());
        // Trying again with the radio there finds the joypad.
        rig.Ble().initializeError.clear();
        // The new search has to hide the message at once, before any joypad is found.
        rig.ctl->SearchingDevice();
        EXPECT_FALSE(problem->ActiveSelf());
        EXPECT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist == DeviceStatus::CONNECT; }, 5));
    }
}

TEST(Esp32Screen, TheTestLineShowsTheLastButtonAndKeepAlivesLeaveIt) {
    Esp32Rig rig;
    engine::Text* line = rig.connected->AddChild("lb_lastButton")->AddComponent<engine::Text>();
    // Wired before connecting, so that the line gets its opening text and the version message has
    // a chance to disturb it.
    rig.ctl->lb_lastButton = line;
    rig.AddJoypad();
    rig.Connect();
    EXPECT_EQ(line->text, "Press a button on the joypad to try it.") << "the version read is no button";
    struct Case {
        const char* sent;
        const char* shown;
    } cases[] = {{"T", "Last button pressed: Same"},
                 {"K", "Last button pressed: Same"},
                 {"F", "Last button pressed: Different"},
                 {"K", "Last button pressed: Different"},
                 {"Version 2.0.0", "Last button pressed: Different"},
                 {"X", "Last button pressed: another button"},
                 {"K", "Last button pressed: another button"}};
    // The cases share one rig and depend on their order: each "K" and the version message must
    // leave the text of the case before, while an unknown "X" counts as another button.
    for (const Case& c : cases) {
        rig.Say(c.sent);
        rig.f.RunFrames(2);
        EXPECT_EQ(line->text, c.shown) << c.sent;
    }
}

}  // namespace
}  // namespace joypad
