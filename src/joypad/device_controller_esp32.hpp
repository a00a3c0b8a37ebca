// The ESP32 joypad's connection controller: search, status, panels, labels, messages, watchdog.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/text.hpp"
#include "joypad/device_status.hpp"
#include "joypad/joypad_kind.hpp"

namespace game {
class GameLogit;
}

namespace joypad {

class StartingExample;

class DeviceController_ESP32 : public engine::Component, public JoypadScreen {
public:
    // The registered single instance; set before the first frame, cleared with the component.
    static DeviceController_ESP32* deviceController;

    // --- set when the screen is built ---
    game::GameLogit* gameLogit = nullptr;
    engine::Element* group_connectedDevice = nullptr;
    engine::Element* group_findingDevice = nullptr;
    engine::Element* group_cannotConnectDevice = nullptr;
    engine::Text* lb_deviceName = nullptr;
    engine::Text* lb_deviceAddress = nullptr;
    engine::Text* lb_firmware = nullptr;
    engine::Element* btn_bluetoothStatus_portrait = nullptr;
    engine::Element* btn_bluetoothStatus_landscape = nullptr;
    engine::Text* lb_testInputDevice = nullptr;
    // The last button pressed ("Same", "Different", "another button"), which keep-alives,
    // the firmware's name and the value read at subscription leave as it is; may be unset.
    engine::Text* lb_lastButton = nullptr;
    float time_scanning = 60.0f;
    float time_disconnectDevice = 3.0f;
    engine::Element* Canvas_disconnectBluetoothWarning = nullptr;
    // Bluetooth cannot be used here: the panel, and its label naming the cause in plain words.
    engine::Element* group_bluetoothProblem = nullptr;
    engine::Text* lb_bluetoothProblem = nullptr;
    // The link on the same element; found there before the first frame when left unset.
    StartingExample* link = nullptr;

    DeviceStatus bluetoothConnectedExist = DeviceStatus::DISCONNECT;
    bool firmwareExitst = false;

    ~DeviceController_ESP32() override;
    void OnCreate() override;

    // Control handlers.
    void SearchingDevice() override;
    void StopScanningDevice();
    // Leaving the search screen stops a search that found nothing yet.
    void LeaveSearch() override;
    DeviceStatus LinkStatus() const override { return bluetoothConnectedExist; }

    // Reports of the link.
    void SetConnectedStatus(DeviceStatus status);
    void SetDeviceDetail(std::string_view name, std::string_view address);
    // The central could not come up: the search ends and the cause is shown.
    void SetBluetoothProblem(const std::string& error);
    // One message of the joypad. `command` is false for the value read once after subscribing:
    // it may be the last thing an earlier connection sent ("C"), so it updates the label, the
    // watchdog and the firmware but is never acted on as an answer or a disconnect.
    void GetMessageFromDevice(std::string_view message, bool command = true);

    void DisconnectDevice();
    void SetTimeoutDisconnectingStage();
    engine::Routine TimeOutDisconnectDevice(float timeLimit);
    engine::Routine WaitToTimeOutScanDevice(float timeLimit);

    // The connection screen was shown again: a watchdog or disconnecting time-out that the
    // status calls for and that is not running (its owner was hidden meanwhile) starts anew.
    void ResumeTimers();

    bool WatchdogRunning() const { return IsRunning(watchdog_); }
    bool ScanTimeoutRunning() const { return IsRunning(scanTimeout_); }
    bool DisconnectingTimeoutRunning() const { return IsRunning(disconnectingTimeout_); }

private:
    void ShowPanels(bool connected, bool finding, bool cannotConnect);
    void UpdateStatusButtons();
    void StartWatchdog();
    void SetLabel(engine::Text* label, std::string text);

    engine::RoutineHandle watchdog_;
    engine::RoutineHandle scanTimeout_;
    engine::RoutineHandle disconnectingTimeout_;
};

}  // namespace joypad
