// The menu's status buttons and the elements that show only while a joypad is remembered.
#include <gtest/gtest.h>

#include "joypad/device_controller.hpp"
#include "joypad/device_controller_esp32.hpp"
#include "joypad/disconnect_warning.hpp"
#include "joypad/set_enable_by_regis_status.hpp"
#include "joypad_rig.hpp"

namespace joypad {
namespace {

// Builds small screens on a test rig and checks what the joypad components do when they are shown,
// updated or closed. The status tests set a controller's bluetoothConnectedExist, let SetMainMenu
// read it through UpdateStatus or a new activation, and then compare label, picture and enabled
// state. The other tests set a stored key or the time scale first, because the components read
// them on activation. Each case builds its own rig, while the time scale is set through a free
// engine function and is put back by hand.
TEST(SetMainMenu, Esp32ButtonFollowsTheStatus) {
    struct Case {
        DeviceStatus status;
        const char* label;
        bool connectedPicture;
        bool enabled;
    } cases[] = {{DeviceStatus::CONNECT, "Connected", true, true},
                 {DeviceStatus::DISCONNECT, "Not connected", false, true},
                 {DeviceStatus::DISCONNECTING, "Disconnecting...", false, false}};
    for (const Case& c : cases) {
        testing::BaseRig rig;
        auto* ctl = rig.f.AddScreen("holder")->AddComponent<DeviceController_ESP32>();
        engine::Element* menu = rig.f.AddScreen("menu");
        engine::Element* button = rig.AddStatusButton(menu, "btn", JoypadKind::ESP32);
        engine::FlushAttachSteps();
        // Starts from the opposite of the expected state, so the check proves that UpdateStatus
        // wrote the flag: for DISCONNECTING the button starts enabled and must end disabled.
        button->GetComponent<engine::Button>()->interactable = !c.enabled;
        ctl->bluetoothConnectedExist = c.status;
        button->GetComponent<SetMainMenu>()->UpdateStatus();
        EXPECT_EQ(testing::BaseRig::Label(button), c.label);
        EXPECT_EQ(rig.ShowsConnectedPicture(button), c.connectedPicture);
        EXPECT_EQ(testing::BaseRig::Enabled(button), c.enabled);
    }
}

TEST(SetMainMenu, Esp32ButtonWithoutControllerKeepsItsEnabledState) {
    testing::BaseRig rig;
    // The menu starts hidden so that the button can be disabled before its first activation; with
    // no controller, that activation sets the label but must leave the flag alone.
    engine::Element* menu = rig.f.AddScreen("menu", false);
    engine::Element* button = rig.AddStatusButton(menu, "btn", JoypadKind::ESP32);
    button->GetComponent<engine::Button>()->interactable = false;
    menu->SetActive(true);  // shown: the button brings itself up to date
    engine::FlushAttachSteps();
    EXPECT_EQ(testing::BaseRig::Label(button), "Not connected");
    EXPECT_FALSE(rig.ShowsConnectedPicture(button));
    EXPECT_FALSE(testing::BaseRig::Enabled(button));
}

TEST(SetMainMenu, NordicButtonChangesWhenNextShown) {
    testing::BaseRig rig;
    auto* ctl = rig.f.AddScreen("holder")->AddComponent<DeviceController>();
    engine::Element* menu = rig.f.AddScreen("menu");
    engine::Element* button = rig.AddStatusButton(menu, "btn", JoypadKind::Nordic);
    engine::FlushAttachSteps();
    EXPECT_EQ(testing::BaseRig::Label(button), "Not connected");
    // Writing the field notifies nobody, so the label stays as it was until the menu is hidden and
    // shown again.
    ctl->bluetoothConnectedExist = true;
    EXPECT_EQ(testing::BaseRig::Label(button), "Not connected");
    menu->SetActive(false);
    menu->SetActive(true);
    EXPECT_EQ(testing::BaseRig::Label(button), "Connected");
    EXPECT_TRUE(rig.ShowsConnectedPicture(button));
    button->GetComponent<engine::Button>()->interactable = false;  // never touched on this path
    ctl->SetConnectedStatus(false);
    EXPECT_EQ(testing::BaseRig::Label(button), "Connected");  // not one of the controller's buttons
    button->GetComponent<SetMainMenu>()->UpdateStatus();
    EXPECT_EQ(testing::BaseRig::Label(button), "Not connected");
    EXPECT_FALSE(testing::BaseRig::Enabled(button));
}

TEST(SetEnableByRegisStatus, ShowsOnlyWhileAJoypadIsRemembered) {
    testing::BaseRig rig;
    engine::Element* e = rig.f.AddScreen("group_remembered");
    e->AddComponent<SetEnableByRegisStatus>();
    engine::FlushAttachSteps();
    EXPECT_FALSE(e->ActiveSelf());
    rig.f.Settings().SetString("deviceName", "Vesper-01");
    // The component switched its own element off, so the element must be activated again before
    // the stored deviceName is looked at.
    e->SetActive(true);
    EXPECT_TRUE(e->ActiveSelf());
    rig.f.Settings().DeleteKey("deviceName");
    rig.f.Frame();
    EXPECT_TRUE(e->ActiveSelf());  // decided only on activation
    e->SetActive(false);
    e->SetActive(true);
    EXPECT_FALSE(e->ActiveSelf());
}

}  // namespace
}  // namespace joypad

namespace joypad {
namespace {

TEST(DisconnectWarning, PausesOnlyAGameInPlayAndGivesTheTimeBack) {
    struct Case {
        bool gameShown;
        float scaleBefore;  // 0: a tutorial page holds the game already
        float scaleWhileShown;
    } cases[] = {{true, 1.0f, 0.0f}, {true, 0.0f, 0.0f}, {false, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        testing::BaseRig rig;
        rig.game->SetActive(c.gameShown);
        // The layer stays hidden until canvas_gamePlay and the time scale are set, since its
        // activation acts on both.
        engine::Element* layer = rig.f.AddScreen("Canvas_disconnectBluetoothWarning", false);
        auto* warning = layer->AddComponent<DisconnectWarning>();
        warning->canvas_gamePlay = rig.game;
        engine::SetTimeScale(c.scaleBefore);
        layer->SetActive(true);
        EXPECT_EQ(engine::TimeScale(), c.scaleWhileShown);
        warning->ClickToClose();
        EXPECT_FALSE(layer->ActiveSelf());
        EXPECT_EQ(engine::TimeScale(), c.scaleBefore);
        // The second case ends with time stopped; setting 1 again keeps that from reaching
        // whatever runs next.
        engine::SetTimeScale(1.0f);
    }
}

}  // namespace
}  // namespace joypad
