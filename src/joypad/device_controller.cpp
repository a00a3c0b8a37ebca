// The Nordic joypad's screen: panels, the remembered joypad, the search time-out and the
// automatic reconnection. The reconnection only ever moves the scan and the link the way it
// needs them, so it cannot undo what the player did meanwhile.
#include "joypad/device_controller.hpp"

#include "engine/element.hpp"
#include "engine/services.hpp"
#include "joypad/central_nordic_script.hpp"
#include "joypad/central_script.hpp"
#include "joypad/set_main_menu.hpp"
#include "shell/game_controller.hpp"

namespace joypad {

DeviceController* DeviceController::deviceController = nullptr;

namespace {
void Show(engine::Element* e, bool shown) {
    if (e) e->SetActive(shown);
}
}  // namespace

DeviceController::~DeviceController() {
    if (deviceController == this) deviceController = nullptr;
}

void DeviceController::OnCreate() {
    deviceController = this;
    if (!link) link = GetComponent<CentralNordicScript>();
}

void DeviceController::ShowPanels(bool searching, bool connected, bool finding, bool cannotConnect, bool list,
                                  bool label, bool timeOut) {
    Show(group_searchingDevice, searching);
    Show(group_connectedDevice, connected);
    Show(group_findingDevice, finding);
    Show(group_cannotConnectDevice, cannotConnect);
    Show(group_panelDeviceList, list);
    Show(lb_animFindingDevice, label);
    Show(popup_timeOut, timeOut);
}

void DeviceController::StopSearchRoutines() {
    StopRoutine(connectWait_);
    StopRoutine(scanTimeout_);
    StopRoutine(scanStarter_);
}

void DeviceController::SearchingDevice() {
    // A new search replaces whatever the last one left running.
    StopSearchRoutines();
    if (bluetoothConnectedExist) {
        ShowPanels(false, true, false, false, false, false, false);
        return;
    }
    const bool navigation = shell::GameController::gameController != nullptr;
    engine::SettingsStore& settings = engine::Settings();
    if (settings.HasKey(kDeviceNameKey)) {
        deviceName = settings.GetString(kDeviceNameKey);
        if (!settings.HasKey(kAddressKey)) return;
        address = settings.GetString(kAddressKey);
        ShowPanels(false, false, true, false, false, false, false);
        if (navigation && PanelCentral) {
            PanelCentral->Initialize();
            scanStarter_ = StartRoutine(WaitInitialToStartScanDevice());
        }
        if (link) link->Initialize(deviceName, address);
        if (navigation) connectWait_ = StartRoutine(WaitToConnectDevice());
        return;
    }
    ShowPanels(true, false, false, false, false, true, false);
    if (!navigation || !PanelCentral) return;
    PanelCentral->Initialize();
    scanStarter_ = StartRoutine(WaitInitialToStartScanDevice());
    scanTimeout_ = StartRoutine(WaitToTimeOutScanDevice());
}

void DeviceController::SetConnectedStatus(bool flag) {
    bluetoothConnectedExist = flag;
    if (flag) {
        ShowPanels(false, true, false, false, false, false, false);
        return;
    }
    ShowPanels(false, false, false, true, false, false, false);
    for (engine::Element* e : {btn_bluetoothStatus_portrait, btn_bluetoothStatus_landscape})
        if (e)
            if (auto* b = e->GetComponent<SetMainMenu>()) b->UpdateStatus();
}

void DeviceController::SaveDeviceDetail(const std::string& name, const std::string& addr) {
    // The player chose: nothing automatic may move the scan or the link any more.
    StopSearchRoutines();
    if (PanelCentral && PanelCentral->IsScanning()) PanelCentral->OnScan();
    deviceName = name;
    address = addr;
    engine::Settings().SetString(kDeviceNameKey, name);
    engine::Settings().SetString(kAddressKey, addr);
    ShowPanels(false, false, true, false, false, false, false);
}

void DeviceController::SetFindingDeviceAnim(bool flag) {
    Show(lb_animFindingDevice, flag);
    Show(group_panelDeviceList, !flag);
    if (!flag) StopRoutine(scanTimeout_);
}

void DeviceController::ClickToCancelConnectedDevice() {
    StopSearchRoutines();
    engine::Settings().DeleteKey(kDeviceNameKey);
    engine::Settings().DeleteKey(kAddressKey);
    deviceName.clear();
    address.clear();
    ClickToDisconnect();
    Log("disconnect device");
    bluetoothConnectedExist = false;
}

void DeviceController::ClickToDisconnect() {
    if (link && link->Connected()) link->OnConnect();
}

void DeviceController::ClickToCancelConnecting() { StopSearchRoutines(); }

void DeviceController::StopTimeOutScan() { StopRoutine(scanTimeout_); }

void DeviceController::ClickToStartStopScan() {
    if (PanelCentral) PanelCentral->OnScan();
}

engine::Routine DeviceController::WaitInitialToStartScanDevice() {
    co_await engine::WaitSeconds{1.0f};
    if (PanelCentral && !PanelCentral->IsScanning()) PanelCentral->OnScan();
}

engine::Routine DeviceController::WaitToTimeOutScanDevice() {
    co_await engine::WaitSeconds{time_findingDuration};
    Show(lb_animFindingDevice, false);
    Show(popup_timeOut, true);
    if (PanelCentral && PanelCentral->IsScanning()) PanelCentral->OnScan();
}

engine::Routine DeviceController::WaitToConnectDevice() {
    co_await engine::WaitSeconds{3.0f};
    float total = 0.0f;
    while (!(total > time_connectedDuration)) {
        total += 0.5f;
        co_await engine::WaitSeconds{0.5f};
        if (PanelCentral && PanelCentral->CheckContainAddressInList(address)) {
            if (PanelCentral->IsScanning()) PanelCentral->OnScan();
            if (link && !link->Connected()) link->OnConnect();
            Log("found device");
            co_return;
        }
    }
    if (PanelCentral && PanelCentral->IsScanning()) PanelCentral->OnScan();
    ShowPanels(false, false, false, true, false, false, false);
    Log("not found device");
}

}  // namespace joypad
