// The Nordic joypad's connection screen: search, remembered joypad, reconnection, panels.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace joypad {

class CentralScript;
class CentralNordicScript;

class DeviceController : public engine::Component {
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

    bool bluetoothConnectedExist = false;
    std::string deviceName;
    std::string address;

    ~DeviceController() override;
    void OnCreate() override;

    void SearchingDevice();
    void SetConnectedStatus(bool flag);
    void SaveDeviceDetail(const std::string& name, const std::string& address);
    void SetFindingDeviceAnim(bool flag);
    void ClickToCancelConnectedDevice();
    void ClickToDisconnect();
    void ClickToCancelConnecting();
    void StopTimeOutScan();
    void ClickToStartStopScan();

    engine::Routine WaitInitialToStartScanDevice();
    engine::Routine WaitToTimeOutScanDevice();
    engine::Routine WaitToConnectDevice();

    bool ReconnectionRunning() const { return IsRunning(connectWait_); }
    bool ScanTimeoutRunning() const { return IsRunning(scanTimeout_); }

private:
    // Panels in the order of the screen's table: searching, connected, finding, cannot connect,
    // device list, searching label, time-out popup.
    void ShowPanels(bool searching, bool connected, bool finding, bool cannotConnect, bool list, bool label, bool timeOut);
    void StopSearchRoutines();

    engine::RoutineHandle connectWait_;
    engine::RoutineHandle scanTimeout_;
    // Kept so that a cancelled search does not start its scan a second later.
    engine::RoutineHandle scanStarter_;
};

}  // namespace joypad
