// The Nordic joypad: the scan list, its entries, the link and the connection screen together.
#include <gtest/gtest.h>

#include "engine/headless_ble_central.hpp"
#include "joypad/central_nordic_script.hpp"
#include "joypad/central_peripheral_button_script.hpp"
#include "joypad/central_script.hpp"
#include "joypad/device_controller.hpp"
#include "joypad/joypad_words.hpp"
#include "joypad/remembered_joypad_label.hpp"
#include "nordic_rig.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace joypad {
namespace {

using engine::HeadlessBleCentral;
using engine::HeadlessPeripheral;

using testing::kAddress;
using testing::NordicRig;

// Each case gets a fresh rig, so settings and panels left by one name cannot reach the next. The
// table pins the matching: "vesper-01" is taken as well as "Vesper-01", yet "VESPER-01" is not, so
// this is not a plain case-blind comparison. "Vesper RFduino" shows that an unsupported kind wins
// over the joypad name it also contains.
TEST(NordicEntry, TheNameDecidesWhatATapDoes) {
    struct Case {
        const char* name;
        const char* outcome;  // "joypad", "unsupported" or "nothing"
    } cases[] = {
        {"Vesper-01", "joypad"},
        {"vesper-01", "joypad"},
        {"Adafruit Bluefruit LE 1", "joypad"},
        {"VESPER-01", "nothing"},
        {"Phone", "nothing"},
        {"Vesper RFduino", "unsupported"},
        {"CC2650 SensorTag", "unsupported"},
    };
    for (const Case& c : cases) {
        NordicRig rig;
        rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad(kAddress, c.name));
        rig.PickJoypad();
        rig.f.Frame();
        // The link is asked first, and connecting counts as much as connected, because a single
        // frame after the tap either state may hold. Only when neither is true does the panel tell
        // "unsupported" from "nothing".
        std::string outcome = rig.link->IsConnecting() || rig.link->Connected() ? "joypad"
                              : rig.notSupported->ActiveSelf()                  ? "unsupported"
                                                                                : "nothing";
        EXPECT_EQ(outcome, c.outcome) << c.name;
        // The name is remembered for a joypad only: a tap that leads nowhere must leave no setting
        // behind, or the next search would have a remembered name to act on.
        EXPECT_EQ(rig.f.Settings().HasKey("deviceName"), outcome == "joypad") << c.name;
    }
}

// A peripheral is known by its address: a second report updates its row instead of adding one. The
// test also follows the signal wording and the advertising bytes through the log.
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
    // The list's own count and the children on screen are checked separately, since a duplicate
    // row could appear in one and not in the other.
    EXPECT_EQ(rig.list->GetPeripheralListCount(), 1);
    EXPECT_EQ(rig.contents->ChildCount(), 1u);
    EXPECT_TRUE(rig.Ble().Logged("Device: Vesper-01 RSSI: -48 Data Length: 2 Bytes: 0AFF"));
    // The wording follows the signal steps: -48 is above -65 and so on the top step, "strong",
    // while the later -71 lies between -66 and -80, the middle step, "fair".
    EXPECT_EQ(rig.Entry(kAddress)->TextRSSI->text, "strong");
    // The signal follows the reports while the scan runs.
    p.rssi = -71;
    rig.Ble().AddPeripheral(p);
    rig.f.RunFrames(2);
    EXPECT_EQ(rig.Entry(kAddress)->TextRSSI->text, "fair");
    // OnScan is a toggle. The search left a scan running, so the first call stops it, which logs
    // "Stop Scan", and the second starts a new one. No frame runs before the count is read, so the
    // peripheral still in range has not been listed again.
    rig.list->OnScan();
    rig.list->OnScan();
    EXPECT_EQ(rig.list->GetPeripheralListCount(), 0);
    EXPECT_TRUE(rig.f.Logged("Stop Scan"));
}

// The name comes from the peripheral and may look like rich-text markup. It has to come out letter
// for letter both in the row and on the connection screen, and not turn the text red.
TEST(NordicList, NamesAreShownAsWritten) {
    NordicRig rig;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad(kAddress, "<color=red>Vesper</color>"));
    rig.ctl->SearchingDevice();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Entry(kAddress) != nullptr; }, 3));
    EXPECT_EQ(rig.Entry(kAddress)->TextName->PlainText(), "<color=red>Vesper</color>");
    rig.Entry(kAddress)->OnPeripheralSelected();
    EXPECT_EQ(rig.name->PlainText(), "<color=red>Vesper</color>");
}

// Every byte becomes two upper-case hex digits with nothing between them, so 10 gives "0A" with
// its leading zero and 255 gives "FF". No bytes give an empty string.
TEST(NordicList, BytesToString) {
    EXPECT_EQ(CentralScript::BytesToString({10, 255}), "0AFF");
    EXPECT_EQ(CentralScript::BytesToString({}), "");
}

// A four-digit short form is set into the long Nordic UART identifier: "0001" fills the digits
// after "6E40". IsEqual accepts either form on either side and ignores case, so the lower-case
// long form ending its first group in 0003 equals "0003".
TEST(NordicLink, UuidForms) {
    EXPECT_EQ(CentralNordicScript::FullUUID("0001"), "6E400001-B5A3-F393-E0A9-E50E24DCCA9E");
    EXPECT_TRUE(CentralNordicScript::IsEqual("6e400003-b5a3-f393-e0a9-e50e24dcca9e", "0003"));
    EXPECT_TRUE(CentralNordicScript::IsEqual("0002", "0002"));
    EXPECT_FALSE(CentralNordicScript::IsEqual("0002", "0003"));
}

// Follows one link from the tap to the game: the choice is stored and the scan stopped, the link
// connects, a countdown runs, the subscription is made, and only then do the joypad's texts become
// answers.
TEST(NordicLink, SubscribesOneSecondAfterBothCharacteristicsAndAnswers) {
    NordicRig rig;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.PickJoypad();
    EXPECT_EQ(rig.Shown(), "finding");
    // With no joypad remembered before, the address is stored at the tap, while the screen still
    // shows "finding". Replacing a remembered joypad works differently: there the old address
    // stays until the new link is up.
    EXPECT_EQ(rig.f.Settings().GetString("address"), kAddress);
    EXPECT_FALSE(rig.Ble().IsScanning());
    // A positive SubscribingTimeout means the countdown is running. The link already counts as
    // connected in this stretch, although nothing is subscribed yet, so Connected() alone does not
    // mean that button texts will arrive.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.link->SubscribingTimeout() > 0; }, 1));
    EXPECT_EQ(rig.Shown(), "connected");
    EXPECT_TRUE(rig.link->Connected());
    EXPECT_TRUE(rig.f.Logged("Connect"));  // the setter names what happened
    // The two steps bracket the one-second delay: after 0.95 s there must be no subscription, and
    // after 0.95 + 0.1 = 1.05 s there must be one.
    rig.f.Advance(0.95f);
    EXPECT_FALSE(rig.Subscribed());
    rig.f.Advance(0.1f);
    EXPECT_TRUE(rig.Subscribed());
    // Exactly one call is expected, and on the UART transmit characteristic. A countdown that
    // fired again on later frames would show up here as a higher count.
    EXPECT_EQ(rig.Calls(std::string("Subscribe ") + kAddress + " " + HeadlessBleCentral::kUartTransmit), 1);

    // The match is on the whole text: "A" is same and "S" is different, while "a", "AS" and "A"
    // with a line break match neither and become restart. All five are sent before a frame runs,
    // so the test also shows that none is dropped or merged.
    for (const char* text : {"A", "S", "a", "AS", "A\n"}) rig.Say(text);
    uint64_t before = rig.f.GetEngine().FrameCount();
    rig.f.Frame();
    EXPECT_EQ(rig.answers->got, (std::vector<std::string>{"same", "different", "restart", "restart", "restart"}));
    // Every answer must reach the game in the very next frame, not spread over several frames, one
    // text at a time.
    for (uint64_t frame : rig.answers->frames) EXPECT_EQ(frame, before + 1);
    // An inactive game gets no answers: the text sent now is not added, so the count stays at
    // five.
    rig.game->SetActive(false);
    rig.Say("A");
    rig.f.Frame();
    EXPECT_EQ(rig.answers->got.size(), 5u);
}

// The link's element goes (a scene change) while its joypad still talks: nothing reaches the
// game, neither in the frame it is destroyed in nor after it is freed.
TEST(NordicLink, MessagesForALinkThatIsGoneDoNothing) {
    NordicRig rig;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.PickJoypad();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Subscribed(); }, 3));
    // This first answer proves that the path from joypad to game works, so the silence after the
    // link is destroyed means something.
    rig.Say("A");
    rig.f.Frame();
    ASSERT_EQ(rig.answers->got, (std::vector<std::string>{"same"}));
    rig.holder->Destroy();
    rig.Say("S");
    rig.f.Frame();
    rig.Say("A");
    rig.f.RunFrames(2);
    EXPECT_EQ(rig.answers->got, (std::vector<std::string>{"same"}));
}

// The drop has to fall inside the countdown, after connecting and before subscribing, which is why
// the test waits for a positive SubscribingTimeout. If the countdown outlived the link, it would
// subscribe on a peripheral that is no longer connected.
TEST(NordicLink, ALinkLostBeforeTheSubscriptionCancelsIt) {
    NordicRig rig;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.PickJoypad();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.link->SubscribingTimeout() > 0; }, 1));
    rig.Ble().DropConnection(kAddress);
    // 1.5 s is longer than the one-second countdown, so a subscription that had not been cancelled
    // would have been made by now.
    rig.f.Advance(1.5f);
    // rfind with position 0 can match only at the start of the string, so this reads as "the call
    // does not begin with Subscribe", whatever address follows.
    for (const std::string& call : rig.Ble().calls) EXPECT_NE(call.rfind("Subscribe", 0), 0u) << call;
    EXPECT_EQ(rig.Shown(), "cannot");
    EXPECT_TRUE(rig.f.Logged("Device cannot connected"));
    EXPECT_TRUE(rig.f.Logged("Disconnect"));
}

// The link has to leave its connecting state when an attempt fails. While that state holds,
// OnConnect is ignored, so a failure that did not clear it would block every later try.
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
    // Adding the same address again updates the peripheral the fake central already has; here it
    // makes the joypad connectable for the second attempt.
    rig.Ble().AddPeripheral(p);
    rig.link->OnConnect();
    EXPECT_TRUE(rig.RunUntil([&] { return rig.link->Connected(); }, 1));
}

// The scan starts up to about a second after the search, and the time-out runs beside it. The
// player stopping the scan does not stop the time-out, which has fired by 1.05 + 9.0 = 10.05 s.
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
    // One scan in total: neither the player's second touch on the scan nor the time-out may have
    // started another.
    EXPECT_EQ(rig.Calls("Scan"), 1);
}

// Any listed peripheral counts, even a "Speaker" that is no joypad, because the player then has a
// list to look at. The clock reaches 13 s, well past the 10 s time-out, and the scan must still be
// running.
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

// The reconnection looks in the list at fixed moments, so what matters is the first look after the
// joypad appears. One appearing at 6.2 s is found at 6.5 s, one at 13.3 s is caught by the last
// look at 13.5 s, and one at 13.7 s is too late.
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
        // A reconnection has its own time limit, so the scan time-out must not run beside it;
        // otherwise "timeOut" could replace "finding" while the joypad is still being looked for.
        EXPECT_FALSE(rig.ctl->ScanTimeoutRunning());
        EXPECT_EQ(rig.address->text, kAddress);
        rig.f.Advance(c.appearsAt);
        rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
        // Every case ends at 14.5 s whenever its joypad appeared, one second after the last look,
        // which leaves time for the link to connect or for the failure to be shown.
        rig.f.Advance(14.5f - c.appearsAt);
        EXPECT_EQ(rig.link->Connected(), c.connects) << c.appearsAt;
        EXPECT_EQ(rig.f.Logged("found device"), c.connects) << c.appearsAt;
        EXPECT_EQ(rig.f.Logged("not found device"), !c.connects) << c.appearsAt;
        EXPECT_FALSE(rig.Ble().IsScanning()) << c.appearsAt;
        EXPECT_NE(rig.Shown().find(c.connects ? "connected" : "cannot"), std::string::npos) << c.appearsAt;
        EXPECT_FALSE(rig.panel["searching"]->ActiveSelf());
    }
}

// Half a memory is neither a joypad to reconnect to nor a clean start. All panels still showing
// means that the search returned before choosing one, and the empty call list means that the radio
// was not touched either.
TEST(NordicScreen, ANameWithoutAnAddressDoesNothing) {
    NordicRig rig;
    rig.f.Settings().SetString("deviceName", "Vesper-01");
    rig.ctl->SearchingDevice();
    rig.f.Advance(2.0f);
    EXPECT_EQ(rig.Shown(), "searching connected finding cannot list label timeOut");
    EXPECT_TRUE(rig.Ble().calls.empty());
}

// The reconnection goes by address. The joypad in range is not the remembered one, so it is listed
// but not taken until the player taps it.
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
    // 15 s goes past the last look at 13.5 s. A reconnection still running would by then have
    // given up on the absent joypad, logged "not found device" and possibly disturbed the link the
    // player chose.
    rig.f.Advance(15.0f);
    EXPECT_TRUE(rig.link->Connected());
    EXPECT_EQ(rig.Calls("Disconnect " + std::string(kAddress)), 0);
    EXPECT_FALSE(rig.f.Logged("not found device"));
    EXPECT_EQ(rig.f.Settings().GetString("address"), kAddress);
}

// The link is made after 1.5 s, before the first look at 3.5 s. When that look finds the
// remembered joypad, it must accept the existing link and neither drop it nor connect anew.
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

// Cancelling comes before the first look, and the wait then covers the whole looking window. No
// "not found device" in the log shows that the reconnection was really stopped and not just
// hidden; the panel stays where it was.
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

// The screen still shows "finding", but without navigation nothing runs behind it: even with the
// remembered joypad in range, not one call reaches the radio.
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

// Forgetting clears both settings at once, while the disconnection itself needs some frames to
// come through. The final search proves that nothing is left: it starts from "searching" and not
// from "finding".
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

// There is one remembered joypad, not a history: name and address must be replaced together, or
// the name of one would be kept with the address of another.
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
    // Picking the joypad has already used the scan, so the count is compared with its value here
    // and not with zero.
    int scans = rig.Calls("Scan");
    rig.ctl->SearchingDevice();
    rig.f.Advance(2.0f);
    EXPECT_EQ(rig.Shown(), "connected");
    EXPECT_EQ(rig.Calls("Scan"), scans);
}

constexpr const char* kOther = "C8:1F:00:00:00:02";

// Picks the joypad from the list and waits until it is connected, with the telling panels.
void Connected(NordicRig& rig) {
    rig.AddTellingPanels();
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.PickJoypad();
    // ASSERT_TRUE leaves only this helper on failure, not the test that called it, and it is also
    // why the helper has to return void.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist; }, 1));
}

// The warning depends on who ended the link: a drop or a joypad out of range is told, the player's
// own disconnect or forget is not. The status labels for both screen orientations must change in
// all four cases.
TEST(NordicScreen, ALostJoypadIsToldAtOnceAndOnlyWhenThePlayerDidNotAskForIt) {
    struct Case {
        const char* how;
        bool told;
    } cases[] = {{"lost", true}, {"out of range", true}, {"disconnect", false}, {"forget", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        NordicRig rig;
        Connected(rig);
        EXPECT_EQ(testing::BaseRig::Label(rig.statusPortrait), "Connected");
        const std::string how = c.how;
        if (how == "lost") rig.Ble().DropConnection(kAddress);
        if (how == "out of range") rig.Ble().RemovePeripheral(kAddress);
        if (how == "disconnect") rig.ctl->ClickToDisconnect();
        if (how == "forget") rig.ctl->ClickToCancelConnectedDevice();
        rig.f.RunFrames(2);
        EXPECT_EQ(rig.warning->ActiveSelf(), c.told);
        EXPECT_EQ(testing::BaseRig::Label(rig.statusPortrait), "Not connected");
        EXPECT_EQ(testing::BaseRig::Label(rig.statusLandscape), "Not connected");
    }
}

// The warning sets the time scale to 0, so each way out of it has to set it back to 1, or the game
// would stay frozen. Going on by touch must not start a search in the background.
TEST(NordicScreen, ALostJoypadPausesTheGameUntilThePlayerGoesOnOrReconnects) {
    for (bool reconnect : {false, true}) {
        SCOPED_TRACE(reconnect ? "reconnect" : "go on by touch");
        NordicRig rig;
        Connected(rig);
        rig.Ble().DropConnection(kAddress);
        rig.f.RunFrames(2);
        ASSERT_TRUE(rig.warning->ActiveSelf());
        EXPECT_EQ(engine::TimeScale(), 0.0f) << "the round waits under the warning";
        if (!reconnect) {
            rig.warningScript->ClickToClose();
            EXPECT_EQ(engine::TimeScale(), 1.0f);
            EXPECT_FALSE(rig.ctl->ReconnectionRunning());
            continue;
        }
        rig.warningScript->ClickToReconnect();
        EXPECT_FALSE(rig.warning->ActiveSelf());
        // Time runs again as soon as the player chooses to reconnect, not when the joypad has been
        // found, which takes at least until the first look some seconds later.
        EXPECT_EQ(engine::TimeScale(), 1.0f);
        EXPECT_TRUE(rig.ctl->ReconnectionRunning()) << "the remembered joypad is looked for";
        EXPECT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist; }, 6));
        EXPECT_EQ(testing::BaseRig::Label(rig.statusPortrait), "Connected");
    }
}

// The radio reports its state only after the search has begun, so an error must undo whatever the
// search set going. Different causes may share one sentence: a missing adapter and a missing BlueZ
// both read as not available.
TEST(NordicScreen, NoScanBeforeTheRadioIsReadyAndARefusedRadioIsToldInPlainWords) {
    struct Case {
        const char* error;  // what the central reports; empty: it comes up
        const char* told;
    } cases[] = {
        {"", ""},
        {"The Bluetooth adapter /org/bluez/hci0 is off and cannot be turned on", "This device's Bluetooth is off"},
        {"No Bluetooth adapter", "Bluetooth is not available here"},
        {"BlueZ is not running (no org.bluez on the bus)", "Bluetooth is not available here"},
        {"Bluetooth permission denied", "facematch may not use Bluetooth: allow it in the settings"},
    };
    // Both kinds of search are tried because they leave different things running, the scan
    // time-out when nothing is remembered and the reconnection when something is. A refused radio
    // has to end either one.
    for (bool remembered : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.error) + (remembered ? ", remembered" : ""));
            NordicRig rig;
            rig.AddTellingPanels();
            if (remembered) rig.Remember();
            rig.Ble().initializeError = c.error;
            rig.ctl->SearchingDevice();
            rig.f.Advance(3.0f);
            const bool refused = *c.error != '\0';
            EXPECT_EQ(rig.Calls("Scan"), refused ? 0 : 1);
            EXPECT_EQ(rig.Telling(), refused ? "problem" : "");
            // The checks below concern a refused radio only; when the radio comes up, one scan and
            // no telling panel are all that is expected.
            if (!refused) continue;
            EXPECT_EQ(rig.problemText->text, c.told);
            EXPECT_EQ(rig.Shown(), "");
            EXPECT_FALSE(rig.ctl->ScanTimeoutRunning());
            EXPECT_FALSE(rig.ctl->ReconnectionRunning());
            // Trying again once the radio is there searches as usual.
            rig.Ble().initializeError.clear();
            rig.ctl->SearchingDevice();
            rig.f.Advance(1.0f);
            EXPECT_EQ(rig.Calls("Scan"), 1);
            EXPECT_EQ(rig.Telling(), "");
        }
}

// The cancel falls between the search and the scan that follows it. Two seconds are more than the
// scan needs to start, so a start that was still pending would be counted here.
TEST(NordicScreen, ASearchCancelledBeforeTheRadioAnswersNeverScans) {
    NordicRig rig;
    rig.ctl->SearchingDevice();
    rig.ctl->ClickToCancelConnecting();
    rig.f.Advance(2.0f);
    EXPECT_EQ(rig.Calls("Scan"), 0);
}

TEST(NordicScreen, OneJoypadAtATime) {
    NordicRig rig;
    Connected(rig);
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad(kOther, "Vesper-02"));
    // The scan ended when the first joypad was picked, so the second would not be listed by
    // itself; its row is added by hand.
    rig.list->AddPeripheral("Vesper-02", kOther);
    // The joypad already connected, tapped again, stays connected.
    rig.Entry(kAddress)->OnPeripheralSelected();
    rig.f.RunFrames(3);
    EXPECT_TRUE(rig.Ble().IsConnected(kAddress));
    EXPECT_EQ(rig.Calls("Disconnect " + std::string(kAddress)), 0);
    EXPECT_EQ(rig.Calls("Connect " + std::string(kAddress)), 1);
    // Another one: the first is let go, and forgotten only once the second is connected.
    rig.Entry(kOther)->OnPeripheralSelected();
    // Tapping the second joypad drops the first link at once, as the status label shows, but the
    // stored address still names the first. It changes only once the second link stands.
    EXPECT_EQ(rig.f.Settings().GetString("address"), kAddress);
    EXPECT_EQ(testing::BaseRig::Label(rig.statusPortrait), "Not connected");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctl->bluetoothConnectedExist; }, 1));
    EXPECT_FALSE(rig.Ble().IsConnected(kAddress));
    EXPECT_TRUE(rig.Ble().IsConnected(kOther));
    EXPECT_EQ(rig.f.Settings().GetString("address"), kOther);
    EXPECT_EQ(rig.f.Settings().GetString("deviceName"), "Vesper-02");
    EXPECT_FALSE(rig.warning->ActiveSelf()) << "letting the first go is not a loss";
    EXPECT_EQ(rig.link->ConnectedID(), kOther);
}

// By the time the second joypad fails, the first has been let go, so neither is connected. The
// first must still be the remembered one, so that a later search can find it again.
TEST(NordicScreen, AJoypadThatCannotReplaceTheFirstLeavesTheFirstRemembered) {
    NordicRig rig;
    Connected(rig);
    HeadlessPeripheral away = HeadlessBleCentral::NordicJoypad(kOther, "Vesper-02");
    away.connectable = false;
    rig.Ble().AddPeripheral(away);
    rig.list->AddPeripheral("Vesper-02", kOther);
    rig.Entry(kOther)->OnPeripheralSelected();
    rig.f.RunFrames(4);
    EXPECT_FALSE(rig.Ble().IsConnected(kAddress));
    EXPECT_FALSE(rig.ctl->bluetoothConnectedExist);
    EXPECT_EQ(rig.f.Settings().GetString("address"), kAddress);
    EXPECT_EQ(rig.Shown(), "cannot");
}

TEST(NordicScreen, ARememberedJoypadNotFoundIsToldWithItsTwoWaysOn) {
    for (bool forget : {false, true}) {
        SCOPED_TRACE(forget ? "forget it" : "search for others");
        NordicRig rig;
        rig.AddTellingPanels();
        rig.Remember();
        rig.ctl->SearchingDevice();
        // 14.5 s is past the last look at 13.5 s, so the reconnection has given up and only the
        // "notFound" panel is left showing.
        rig.f.Advance(14.5f);
        EXPECT_EQ(rig.Telling(), "notFound");
        EXPECT_EQ(rig.Shown(), "");
        if (forget) rig.ctl->ClickToCancelConnectedDevice();
        // Searching for others goes to the open search even when a joypad is still remembered,
        // where a normal search would show "finding" again. Forgetting first changes only whether
        // the address is kept.
        rig.ctl->ClickToSearchOthers();
        EXPECT_EQ(rig.Telling(), "");
        EXPECT_EQ(rig.Shown(), "searching label");
        rig.f.Advance(1.0f);
        EXPECT_TRUE(rig.Ble().IsScanning());
        EXPECT_EQ(rig.f.Settings().HasKey("address"), !forget);
    }
}

// The name contains "Vesper", so the tap is accepted and the radio connects; only the missing
// service shows that this is no joypad. The link keeps showing "finding" until then, because a
// radio connection alone is not enough for it.
TEST(NordicLink, APeripheralWithoutTheJoypadServiceIsLetGoAfterTenSeconds) {
    NordicRig rig;
    rig.AddTellingPanels();
    HeadlessPeripheral speaker;
    speaker.address = kOther;
    speaker.name = "Vesper Speaker";
    speaker.services.push_back({"180F", {{"2A19", {}}}});  // a battery service, nothing else
    rig.Ble().AddPeripheral(speaker);
    rig.ctl->SearchingDevice();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Entry(kOther) != nullptr; }, 2));
    rig.Entry(kOther)->OnPeripheralSelected();
    rig.f.Advance(9.5f);
    EXPECT_EQ(rig.Shown(), "finding");
    EXPECT_TRUE(rig.Ble().IsConnected(kOther));
    // This brings the wait to 9.5 + 1.0 = 10.5 s, just past the ten-second limit. Letting the
    // speaker go is not a loss, so the lost-joypad warning must stay hidden.
    rig.f.Advance(1.0f);
    EXPECT_EQ(rig.Telling(), "notJoypad");
    EXPECT_EQ(rig.Shown(), "");
    EXPECT_FALSE(rig.Ble().IsConnected(kOther));
    EXPECT_FALSE(rig.link->IsConnecting());
    EXPECT_FALSE(rig.warning->ActiveSelf());
    // A joypad that answers in time is not let go.
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.link->Choose("Vesper-01", kAddress);
    // 12 s is longer than the limit that ended the speaker's link, so a limit that was still
    // counting after a proper connection would show here.
    rig.f.Advance(12.0f);
    EXPECT_TRUE(rig.link->Connected());
    EXPECT_TRUE(rig.Ble().IsConnected(kAddress));
}

// The list has a fixed size and keeps the strongest. The weakest are reported first, so a list
// that simply stopped taking entries when full would keep the wrong ones.
TEST(NordicList, TheListKeepsTheStrongestNamedPeripheralsInOrderOfSignal) {
    NordicRig rig;
    auto address = [](int i) {
        // An address has 17 characters and snprintf adds a terminating zero, hence 18. The number
        // goes into the last two pairs, so 19 gives "AA:00:00:00:00:13".
        char a[18];
        std::snprintf(a, sizeof a, "AA:00:00:00:%02X:%02X", i / 256, i % 256);
        return std::string(a);
    };
    // 70 named peripherals, signals -100 ... -31, reported weakest first; a nameless one too.
    for (int i = 0; i < 70; ++i) {
        HeadlessPeripheral p = HeadlessBleCentral::NordicJoypad(address(i), "Vesper-" + std::to_string(i));
        // Number i has signal -100 + i. The first 20, up to number 19 at -81, are left out; number
        // 20 at -80 is the weakest that stays, and number 69 at -31 leads.
        p.rssi = -100 + i;
        p.advertising = {0x59, 0x00};
        rig.Ble().AddPeripheral(p);
    }
    rig.ctl->SearchingDevice();
    rig.f.Advance(1.0f);
    EXPECT_EQ(rig.list->GetPeripheralListCount(), static_cast<int32_t>(CentralScript::kMaxEntries));
    EXPECT_EQ(rig.list->Entry(address(19)), nullptr) << "the weakest left out";
    ASSERT_NE(rig.list->Entry(address(20)), nullptr);
    std::vector<int> order;
    for (const auto& child : rig.contents->Children())
        if (!child->IsDestroyed()) order.push_back(child->GetComponent<CentralPeripheralButtonScript>()->Rssi());
    ASSERT_EQ(order.size(), CentralScript::kMaxEntries);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), std::greater<>())) << "strongest first";
    EXPECT_EQ(order.front(), -31);
    // A weak one grows strong: it moves up, and in at the cost of the weakest when it was left out.
    HeadlessPeripheral nearer = HeadlessBleCentral::NordicJoypad(address(5), "Vesper-5");
    // -20 beats the leading -31, so number 5 goes to the top, and number 20, now the weakest at
    // -80, drops out to keep the size unchanged.
    nearer.rssi = -20;
    nearer.advertising = {0x59, 0x00};
    rig.Ble().AddPeripheral(nearer);
    rig.f.RunFrames(2);
    ASSERT_NE(rig.list->Entry(address(5)), nullptr);
    EXPECT_EQ(rig.list->Entry(address(20)), nullptr);
    EXPECT_EQ(rig.list->Entry(address(5))->SiblingIndex(), 0);
    EXPECT_EQ(rig.list->GetPeripheralListCount(), static_cast<int32_t>(CentralScript::kMaxEntries));
    // One already listed comes nearer: it moves up to its place.
    HeadlessPeripheral listed = HeadlessBleCentral::NordicJoypad(address(21), "Vesper-21");
    // Number 21 stood near the bottom at -79. At -10 it passes number 5 at -20, which moves to
    // second place; no row is added or lost.
    listed.rssi = -10;
    listed.advertising = {0x59, 0x00};
    rig.Ble().AddPeripheral(listed);
    rig.f.RunFrames(2);
    EXPECT_EQ(rig.list->Entry(address(21))->SiblingIndex(), 0);
    EXPECT_EQ(rig.list->Entry(address(5))->SiblingIndex(), 1);
}

// A row can go in two ways: the radio reports the peripheral gone, which acts within two frames,
// or no report comes for thirty seconds although the central has not removed it.
TEST(NordicList, ARowGoesWhenItsPeripheralGoesOrFallsSilentForThirtySeconds) {
    NordicRig rig;
    HeadlessPeripheral talking = HeadlessBleCentral::NordicJoypad(kAddress);
    talking.advertising = {0x59, 0x00};
    rig.Ble().AddPeripheral(talking);
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad(kOther, "Vesper-02"));
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad("C8:1F:00:00:00:03", "Vesper-03"));
    rig.ctl->SearchingDevice();
    rig.f.Advance(1.0f);
    ASSERT_EQ(rig.list->GetPeripheralListCount(), 3);
    rig.Ble().RemovePeripheral("C8:1F:00:00:00:03");
    rig.f.RunFrames(2);
    EXPECT_EQ(rig.list->Entry("C8:1F:00:00:00:03"), nullptr) << "gone from the radio's list";
    // One keeps advertising, the other falls silent.
    for (int second = 0; second < 31; ++second) {
        // Adding the same peripheral again stands for a new report, which restarts its silence.
        // The other one gets none, so after 31 rounds of one second it is past the limit.
        rig.Ble().AddPeripheral(talking);
        rig.f.Advance(1.0f);
    }
    EXPECT_NE(rig.list->Entry(kAddress), nullptr);
    EXPECT_EQ(rig.list->Entry(kOther), nullptr);
    EXPECT_EQ(rig.list->GetPeripheralListCount(), 1);
}

TEST(NordicScreen, ALongNameIsCutWhereverItIsShownOrKept) {
    NordicRig rig;
    const std::string name = "Vesper-" + std::string(10000, 'x');
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad(kAddress, name));
    rig.PickJoypad();
    // The limit counts the characters kept, and the ellipsis comes on top: 7 for "Vesper-", the
    // rest filled with x, then one "…", written here as its three UTF-8 bytes.
    const std::string cut = "Vesper-" + std::string(kMaxNameCharacters - 7, 'x') + "\xE2\x80\xA6";
    EXPECT_EQ(rig.Entry(kAddress)->TextName->text, cut);
    EXPECT_EQ(rig.name->text, cut);
    EXPECT_EQ(rig.f.Settings().GetString("deviceName"), cut);
    // One kept long by an earlier version is cut when shown.
    rig.f.Settings().SetString("deviceName", name);
    // The label is created inactive so that its text component and the long stored name are in
    // place before it is switched on, which is when it fills in its text.
    engine::Element* label = rig.screen->AddChild("lb_deviceName", false);
    label->AddComponent<engine::Text>();
    label->AddComponent<RememberedJoypadLabel>();
    label->SetActive(true);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, cut);
}

TEST(NordicScreen, TheTestLineShowsTheLastButtonPressed) {
    NordicRig rig;
    engine::Text* line = rig.panel["connected"]->AddChild("lb_lastButton")->AddComponent<engine::Text>();
    rig.link->lb_lastButton = line;
    rig.Ble().AddPeripheral(HeadlessBleCentral::NordicJoypad());
    rig.PickJoypad();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Subscribed(); }, 3));
    // Until a button is pressed the line holds a prompt, so the player knows that the joypad is
    // ready to be tried.
    EXPECT_EQ(line->text, "Press a button on the joypad to try it.");
    struct Case {
        const char* sent;
        const char* shown;
    } cases[] = {{"A", "Last button pressed: Same"},
                 {"S", "Last button pressed: Different"},
                 {"R", "Last button pressed: another button"}};
    for (const Case& c : cases) {
        rig.Say(c.sent);
        rig.f.RunFrames(2);
        EXPECT_EQ(line->text, c.shown) << c.sent;
    }
}

// The pairs sit on the edges of the steps: -65 is still step 3 and -66 is step 2, -80 is still 2
// and -81 is 1. Even -110 gives 1, so a listed peripheral shows at least one bar.
TEST(JoypadWords, SignalStepsNamesAndCauses) {
    struct Signal {
        int rssi, step;
    } signals[] = {{-40, 3}, {-65, 3}, {-66, 2}, {-80, 2}, {-81, 1}, {-110, 1}};
    for (const Signal& s : signals) EXPECT_EQ(SignalStep(s.rssi), s.step) << s.rssi;
    // The bars are always three characters wide: step 2 gives two filled and one hollow.
    EXPECT_EQ(SignalBars(2), "\xE2\x96\xAE\xE2\x96\xAE\xE2\x96\xAF");
    struct Name {
        std::string in, out;
    } names[] = {{"Vesper-01", "Vesper-01"},
                 {std::string(kMaxNameCharacters, 'a'), std::string(kMaxNameCharacters, 'a')},
                 {std::string(kMaxNameCharacters + 1, 'a'), std::string(kMaxNameCharacters, 'a') + "\xE2\x80\xA6"},
                 // Thai letters are three bytes each: never cut inside one.
                 {[] {
                      std::string t;
                      // The limit counts characters, not bytes. These letters, five more than the
                      // limit, must come back as exactly the limit's number of whole letters plus
                      // the ellipsis; a cut by bytes would keep only about a third of them.
                      for (size_t i = 0; i < kMaxNameCharacters + 5; ++i) t += "\xE0\xB8\x81";
                      return t;
                  }(),
                  [] {
                      std::string t;
                      for (size_t i = 0; i < kMaxNameCharacters; ++i) t += "\xE0\xB8\x81";
                      return t + "\xE2\x80\xA6";
                  }()}};
    for (const Name& n : names) EXPECT_EQ(CutName(n.in), n.out);
    // Causes are recognised by a part of the message, so words added at the end, such as "by the
    // user", do not matter.
    EXPECT_STREQ(BluetoothProblemKey("Bluetooth permission denied by the user"), "joypad_problem_notAllowed");
    EXPECT_STREQ(BluetoothProblemKey("The Bluetooth adapter /org/bluez/hci0 is off and cannot be turned on"),
                 "joypad_problem_off");
    // A message that speaks neither of permission nor of an adapter being off still gets a key,
    // the one for missing Bluetooth.
    EXPECT_STREQ(BluetoothProblemKey("Cannot reach the system D-Bus"), "joypad_problem_missing");
}

}  // namespace
}  // namespace joypad
