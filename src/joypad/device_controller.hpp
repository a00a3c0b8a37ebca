// The Nordic joypad's connection screen: search, remembered joypad, reconnection, panels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/text.hpp"
#include "joypad/joypad_kind.hpp"

namespace joypad {

class CentralScript;
class CentralNordicScript;

class DeviceController : public engine::Component, public JoypadScreen {
public:
    // Settings keys of the remembered joypad.
    static constexpr std::string_view kDeviceNameKey = "deviceName";
    static constexpr std::string_view kAddressKey = "address";

    // The registered single instance; set before the first frame, cleared with the component.
    static DeviceController* deviceController;

    // --- set when the screen is built ---
    engine::Element* group_searchingDevice = nullptr;
    engine::Element* group_connectedDevice = nullptr;
    engine::Element* group_findingDevice = nullptr;
    engine::Element* group_cannotConnectDevice = nullptr;
    engine::Element* group_panelDeviceList = nullptr;
    engine::Element* lb_animFindingDevice = nullptr;
    engine::Element* popup_timeOut = nullptr;
    CentralScript* PanelCentral = nullptr;
    float time_connectedDuration = 0.0f;
    float time_findingDuration = 0.0f;
    engine::Element* btn_bluetoothStatus_portrait = nullptr;
    engine::Element* btn_bluetoothStatus_landscape = nullptr;
    // The link on the same element; found there when left unset.
    CentralNordicScript* link = nullptr;
    // Shown when a connected joypad is lost without the player asking for it.
    engine::Element* Canvas_disconnectBluetoothWarning = nullptr;
    // Bluetooth cannot be used here: the panel, and its label naming the cause in plain words.
    engine::Element* group_bluetoothProblem = nullptr;
    engine::Text* lb_bluetoothProblem = nullptr;
    // The chosen peripheral connected but is no joypad of this game.
    engine::Element* group_notJoypad = nullptr;
    // The remembered joypad was not found within the search time.
    engine::Element* group_notFound = nullptr;

    bool bluetoothConnectedExist = false;
    std::string deviceName;
    std::string address;

    ~DeviceController() override;
    void OnCreate() override;

    void SearchingDevice() override;
    // Leaving the search screen stops the search and a scan under way.
    void LeaveSearch() override;
    DeviceStatus LinkStatus() const override {
        return bluetoothConnectedExist ? DeviceStatus::CONNECT : DeviceStatus::DISCONNECT;
    }
    void SetConnectedStatus(bool flag);
    void SaveDeviceDetail(const std::string& name, const std::string& address);
    void SetFindingDeviceAnim(bool flag);
    void ClickToCancelConnectedDevice();
    void ClickToDisconnect();
    void ClickToCancelConnecting();
    void StopTimeOutScan();
    void ClickToStartStopScan();
    // Searches the list for another joypad; the remembered one stays remembered until another connects.
    void ClickToSearchOthers();

    // Reports of the link and the central.
    void SetBluetoothProblem(const std::string& error);
    void SetNotJoypad();

    engine::Routine WaitToTimeOutScanDevice();
    engine::Routine WaitToConnectDevice();

    bool ReconnectionRunning() const { return IsRunning(connectWait_); }
    bool ScanTimeoutRunning() const { return IsRunning(scanTimeout_); }

private:
    // Panels in the order of the screen's table: searching, connected, finding, cannot connect,
    // device list, searching label, time-out popup.
    // The panels of a problem are hidden by every call.
    void ShowPanels(bool searching, bool connected, bool finding, bool cannotConnect, bool list, bool label, bool timeOut);
    void StopSearchRoutines();
    // Brings the central up and scans once it is ready (and only then).
    void StartCentral();
    void StartListSearch();
    void UpdateStatusButtons();

    engine::RoutineHandle connectWait_;
    engine::RoutineHandle scanTimeout_;
    // A search that was cancelled or replaced must not start its scan when the central answers.
    uint64_t search_ = 0;
    // A joypad chosen while another was connected: remembered once it connects.
    std::string pendingName_;
    std::string pendingAddress_;
};

}  // namespace joypad
