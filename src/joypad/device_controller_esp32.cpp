// The ESP32 joypad's protocol and connection status; the link below it does the radio work.
#include "joypad/device_controller_esp32.hpp"

#include <utility>
#include <vector>

#include "engine/element.hpp"
#include "engine/services.hpp"
#include "joypad/disconnect_warning.hpp"
#include "joypad/joypad_words.hpp"
#include "joypad/set_main_menu.hpp"
#include "joypad/starting_example.hpp"
#include "shell/effects/navigation_facts.hpp"

namespace joypad {

// Keeps the ESP32 joypad's connection status and drives the panels, labels, warning and status
// buttons from it. SearchingDevice starts the link's scan with a time-out; SetConnectedStatus puts
// a change of status into effect; GetMessageFromDevice takes incoming text, passes answers to the
// face game and restarts the watchdog. When the watchdog runs out, the link is told to disconnect
// and the status goes to DISCONNECT. The static pointer is set in OnCreate, so other code finds
// the controller only after that.
DeviceController_ESP32* DeviceController_ESP32::deviceController = nullptr;

namespace {

// What the joypad sends while nothing is pressed, to show that it is still there.
constexpr std::string_view kKeepAlive = "K";

void Show(engine::Element* e, bool shown) {
    if (e) e->SetActive(shown);
}

// Every field between single spaces, empty ones included ("a  b" has three).
std::vector<std::string_view> SplitAtSpaces(std::string_view text) {
    // An empty text gives one empty field, so the result is never empty. The fields are views into
    // the caller's text and must not outlive it.
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t space = text.find(' ', start);
        fields.push_back(text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) return fields;
        start = space + 1;
    }
}

}  // namespace

DeviceController_ESP32::~DeviceController_ESP32() {
    // A newer instance may have registered itself meanwhile; the end of an older one must not
    // clear that.
    if (deviceController == this) deviceController = nullptr;
}

void DeviceController_ESP32::OnCreate() {
    deviceController = this;
    if (!link) link = GetComponent<StartingExample>();
    bluetoothConnectedExist = DeviceStatus::DISCONNECT;
    firmwareExitst = false;
    Show(Canvas_disconnectBluetoothWarning, false);
}

void DeviceController_ESP32::ShowPanels(bool connected, bool finding, bool cannotConnect) {
    Show(group_connectedDevice, connected);
    Show(group_findingDevice, finding);
    Show(group_cannotConnectDevice, cannotConnect);
    // Each call also hides the problem panel, so a caller that wants it must show it afterwards,
    // as SetBluetoothProblem does.
    Show(group_bluetoothProblem, false);
}

void DeviceController_ESP32::SetBluetoothProblem(const std::string& error) {
    StopRoutine(scanTimeout_);
    Log("Bluetooth cannot be used: " + error);
    if (!group_bluetoothProblem) return ShowPanels(false, false, true);
    ShowPanels(false, false, false);
    Show(group_bluetoothProblem, true);
    SetKeyText(lb_bluetoothProblem, BluetoothProblemKey(error));
}

void DeviceController_ESP32::SetLabel(engine::Text* label, std::string text) {
    if (!label) return;
    // What these labels show comes from the joypad: never read as colour markup.
    label->richText = false;
    label->text = std::move(text);
}

void DeviceController_ESP32::SearchingDevice() {
    // DISCONNECTING counts as connected here: no scan starts until the status is back at
    // DISCONNECT.
    if (bluetoothConnectedExist != DeviceStatus::DISCONNECT) {
        ShowPanels(true, false, false);
        return;
    }
    ShowPanels(false, true, false);
    if (!shell::NavigationFacts::Current() || !link) return;
    link->StartProcess();
    // A second search restarts the time-out: the new scan gets its whole time.
    StopRoutine(scanTimeout_);
    scanTimeout_ = StartRoutine(WaitToTimeOutScanDevice(time_scanning));
}

void DeviceController_ESP32::StopScanningDevice() {
    // Left running, the time-out would later bring up the cannot-connect panel for a search
    // already given up.
    StopRoutine(scanTimeout_);
    if (link) link->Disconnect();
}

void DeviceController_ESP32::LeaveSearch() {
    if (bluetoothConnectedExist == DeviceStatus::DISCONNECT) StopScanningDevice();
}

void DeviceController_ESP32::UpdateStatusButtons() {
    for (engine::Element* e : {btn_bluetoothStatus_portrait, btn_bluetoothStatus_landscape})
        if (e)
            if (auto* b = e->GetComponent<SetMainMenu>()) b->UpdateStatus();
}

void DeviceController_ESP32::StartWatchdog() {
    StopRoutine(watchdog_);
    watchdog_ = StartRoutine(TimeOutDisconnectDevice(time_disconnectDevice));
}

void DeviceController_ESP32::SetConnectedStatus(DeviceStatus status) {
    // A repeated report changes nothing: timers run on, and a warning the player closed does not
    // come back.
    if (status == bluetoothConnectedExist) return;
    bluetoothConnectedExist = status;
    switch (status) {
        case DeviceStatus::CONNECT:
            SetLabel(lb_testInputDevice, "Input: device connected");
            ShowNoButtonYet(lb_lastButton);
            // Otherwise the scan's time-out, 60 seconds by default, would disconnect the joypad
            // just found.
            StopRoutine(scanTimeout_);
            StartWatchdog();
            ShowPanels(true, false, false);
            // A joypad that comes back (the warning's reconnection) takes the warning away.
            if (Canvas_disconnectBluetoothWarning && Canvas_disconnectBluetoothWarning->ActiveSelf())
                if (auto* w = Canvas_disconnectBluetoothWarning->GetComponent<DisconnectWarning>()) w->ClickToClose();
            break;
        case DeviceStatus::DISCONNECTING: SetTimeoutDisconnectingStage(); break;
        case DeviceStatus::DISCONNECT:
            StopRoutine(watchdog_);
            SetLabel(lb_testInputDevice, "Input: device disconnected");
            ShowPanels(false, false, true);
            Show(Canvas_disconnectBluetoothWarning, true);
            break;
    }
    UpdateStatusButtons();
}

void DeviceController_ESP32::SetDeviceDetail(std::string_view name, std::string_view address) {
    SetLabel(lb_deviceName, CutName(name));
    SetLabel(lb_deviceAddress, std::string(address));
}

void DeviceController_ESP32::GetMessageFromDevice(std::string_view message, bool command) {
    SetLabel(lb_testInputDevice, "Input: " + std::string(message));
    // Any message counts as a sign of life, including the keep-alive and the value read at
    // subscription; by default 3 seconds of silence end the connection.
    StartWatchdog();
    if (!firmwareExitst && message.find("Version") != std::string_view::npos) {
        std::vector<std::string_view> fields = SplitAtSpaces(message);
        // "Version 1.2" splits into two fields and the label shows 1.2. A bare "Version" leaves
        // the flag unset, so a later message can still fill the label; once it is set, further
        // version messages leave the label alone.
        if (fields.size() >= 2) {
            Log(std::to_string(fields.size()) + " " + std::string(fields[0]) + " " + std::string(fields[1]));
            SetLabel(lb_firmware, "Firmware version: " + std::string(fields[1]));
            firmwareExitst = true;
        }
    }
    if (!command) return;
    const JoypadButton button = DecodeAnswer(JoypadKind::ESP32, message);
    // "K", "C" and texts containing "Version" are not button presses and leave the line as it was,
    // while an unknown text such as "X" shows as another button.
    if (button != JoypadButton::Other ||
        (message != kKeepAlive && message != "C" && message.find("Version") == std::string_view::npos))
        ShowLastButton(lb_lastButton, button);
    if (message == "C") DisconnectDevice();
    SendAnswer(JoypadKind::ESP32, message, gameLogit);
}

void DeviceController_ESP32::DisconnectDevice() {
    if (bluetoothConnectedExist == DeviceStatus::DISCONNECT) return;
    StopRoutine(disconnectingTimeout_);
    if (link) link->Disconnect();
    ShowPanels(false, false, true);
}

// Limits how long the link may take to finish disconnecting: if the status is still DISCONNECTING
// when the time runs out, the routine sets DISCONNECT itself.
void DeviceController_ESP32::SetTimeoutDisconnectingStage() {
    Log("SetTimeoutDisconnectingStage");
    StopRoutine(disconnectingTimeout_);
    disconnectingTimeout_ = StartRoutine(TimeOutDisconnectDevice(time_disconnectDevice));
}

engine::Routine DeviceController_ESP32::TimeOutDisconnectDevice(float timeLimit) {
    co_await engine::WaitSeconds{timeLimit};
    Log("TimeOutDisconnectDevice corontine");
    // Must come before the status change: once the status is DISCONNECT, DisconnectDevice returns
    // at once and the link would not be told.
    DisconnectDevice();
    SetConnectedStatus(DeviceStatus::DISCONNECT);
}

engine::Routine DeviceController_ESP32::WaitToTimeOutScanDevice(float timeLimit) {
    co_await engine::WaitSeconds{timeLimit};
    if (link) link->Disconnect();
    ShowPanels(false, false, true);
}

void DeviceController_ESP32::ResumeTimers() {
    // A timer that is still running is left alone, so showing the screen again does not lengthen
    // its time.
    if (bluetoothConnectedExist == DeviceStatus::CONNECT && !IsRunning(watchdog_)) StartWatchdog();
    if (bluetoothConnectedExist == DeviceStatus::DISCONNECTING && !IsRunning(disconnectingTimeout_))
        disconnectingTimeout_ = StartRoutine(TimeOutDisconnectDevice(time_disconnectDevice));
}

}  // namespace joypad
