// The Nordic joypad's screen: panels, the remembered joypad, the search time-out and the
// automatic reconnection. The reconnection only ever moves the scan and the link the way it
// needs them, so it cannot undo what the player did meanwhile.
#include "joypad/device_controller.hpp"

#include "engine/component_ref.hpp"
#include "engine/element.hpp"
#include "engine/services.hpp"
#include "joypad/central_nordic_script.hpp"
#include "joypad/central_script.hpp"
#include "joypad/disconnect_warning.hpp"
#include "joypad/joypad_words.hpp"
#include "joypad/set_main_menu.hpp"
#include "shell/effects/navigation_facts.hpp"

namespace joypad {

// Decides which panel of the screen shows and drives the scan list and the link behind it.
// SearchingDevice has three ways to go: show the joypad already connected, scan for the remembered
// one while WaitToConnectDevice waits for its address to be listed, or let the player pick through
// StartListSearch. A pick arrives in SaveDeviceDetail, and the result in SetConnectedStatus,
// SetNotJoypad or SetBluetoothProblem. PanelCentral->OnScan toggles, so code that wants only to
// stop or only to start checks IsScanning first. StopSearchRoutines cancels both routines and any
// pending start of a scan together.
DeviceController* DeviceController::deviceController = nullptr;

namespace {
void Show(engine::Element* e, bool shown) {
    if (e) e->SetActive(shown);
}
}  // namespace

DeviceController::~DeviceController() {
    // Only the registered instance clears the pointer, so destroying an older screen does not
    // unregister a newer one.
    if (deviceController == this) deviceController = nullptr;
}

void DeviceController::OnCreate() {
    deviceController = this;
    if (!link) link = GetComponent<CentralNordicScript>();
}

// Every panel is set on each call, so whatever is not asked for disappears. Code that wants a
// problem panel must show it after this call, not before.
void DeviceController::ShowPanels(bool searching, bool connected, bool finding, bool cannotConnect, bool list, bool label,
                                  bool timeOut) {
    Show(group_searchingDevice, searching);
    Show(group_connectedDevice, connected);
    Show(group_findingDevice, finding);
    Show(group_cannotConnectDevice, cannotConnect);
    Show(group_panelDeviceList, list);
    Show(lb_animFindingDevice, label);
    Show(popup_timeOut, timeOut);
    Show(group_bluetoothProblem, false);
    Show(group_notJoypad, false);
    Show(group_notFound, false);
}

void DeviceController::StopSearchRoutines() {
    StopRoutine(connectWait_);
    StopRoutine(scanTimeout_);
    // Routines can be stopped, but a request to the central cannot be taken back here; a new
    // number makes its late answer count for nothing.
    ++search_;
}

void DeviceController::UpdateStatusButtons() {
    for (engine::Element* e : {btn_bluetoothStatus_portrait, btn_bluetoothStatus_landscape})
        if (e)
            if (auto* b = e->GetComponent<SetMainMenu>()) b->UpdateStatus();
}

// PanelCentral must be set; both callers check it. The search number is captured now and compared
// when the answer comes: a request made as search 4 and cancelled (now 5) neither starts a scan
// nor shows a problem.
void DeviceController::StartCentral() {
    const uint64_t search = search_;
    PanelCentral->Initialize(engine::WhileAlive(this,
                                                [this, search] {
                                                    if (search == search_ && PanelCentral && !PanelCentral->IsScanning())
                                                        PanelCentral->OnScan();
                                                }),
                             engine::WhileAlive(this, [this, search](const std::string& why) {
                                 if (search == search_) SetBluetoothProblem(why);
                             }));
}

void DeviceController::SearchingDevice() {
    // A new search replaces whatever the last one left running.
    StopSearchRoutines();
    if (bluetoothConnectedExist) {
        ShowPanels(false, true, false, false, false, false, false);
        return;
    }
    const bool navigation = shell::NavigationFacts::Current() != nullptr;
    engine::SettingsStore& settings = engine::Settings();
    if (settings.HasKey(kDeviceNameKey)) {
        deviceName = CutName(settings.GetString(kDeviceNameKey));
        if (!settings.HasKey(kAddressKey)) return;
        address = settings.GetString(kAddressKey);
        ShowPanels(false, false, true, false, false, false, false);
        if (navigation && PanelCentral) StartCentral();
        // Hands the remembered address to the link now, because WaitToConnectDevice later calls
        // OnConnect without arguments.
        if (link) link->Initialize(deviceName, address);
        if (navigation) connectWait_ = StartRoutine(WaitToConnectDevice());
        return;
    }
    StartListSearch();
}

void DeviceController::StartListSearch() {
    ShowPanels(true, false, false, false, false, true, false);
    if (!shell::NavigationFacts::Current() || !PanelCentral) return;
    // StartCentral leaves a running scan alone, so it has to be stopped here for the ready
    // callback to start a fresh one.
    if (PanelCentral->IsScanning()) PanelCentral->OnScan();  // a new scan starts with an empty list
    StartCentral();
    scanTimeout_ = StartRoutine(WaitToTimeOutScanDevice());
}

void DeviceController::ClickToSearchOthers() {
    StopSearchRoutines();
    StartListSearch();
}

void DeviceController::SetConnectedStatus(bool flag) {
    // Kept before the flag is overwritten: the warning is for a joypad that really was connected,
    // not for an attempt that failed.
    const bool was = bluetoothConnectedExist;
    bluetoothConnectedExist = flag;
    if (flag) {
        if (!pendingAddress_.empty()) {
            // The joypad chosen in place of another is here: it is the one remembered now.
            deviceName = pendingName_;
            address = pendingAddress_;
            engine::Settings().SetString(kDeviceNameKey, deviceName);
            engine::Settings().SetString(kAddressKey, address);
            pendingName_.clear();
            pendingAddress_.clear();
        }
        ShowPanels(false, true, false, false, false, false, false);
        if (Canvas_disconnectBluetoothWarning && Canvas_disconnectBluetoothWarning->ActiveSelf())
            if (auto* w = Canvas_disconnectBluetoothWarning->GetComponent<DisconnectWarning>()) w->ClickToClose();
        UpdateStatusButtons();
        return;
    }
    // The chosen joypad did not come up, so the one in the settings stays the remembered one.
    pendingName_.clear();
    pendingAddress_.clear();
    ShowPanels(false, false, false, true, false, false, false);
    // Without a link nothing can say that the disconnect was commanded, so the loss counts as
    // unexpected.
    if (was && !(link && link->DisconnectCommanded())) Show(Canvas_disconnectBluetoothWarning, true);
    UpdateStatusButtons();
}

void DeviceController::SetBluetoothProblem(const std::string& error) {
    // Also voids a ready answer still on its way, which would otherwise start a scan behind the
    // problem panel.
    StopSearchRoutines();
    Log("Bluetooth cannot be used: " + error);
    if (PanelCentral && PanelCentral->IsScanning()) PanelCentral->OnScan();
    if (!group_bluetoothProblem) return ShowPanels(false, false, false, true, false, false, false);
    ShowPanels(false, false, false, false, false, false, false);
    Show(group_bluetoothProblem, true);
    SetKeyText(lb_bluetoothProblem, BluetoothProblemKey(error));
}

void DeviceController::SetNotJoypad() {
    pendingName_.clear();
    pendingAddress_.clear();
    if (!group_notJoypad) return ShowPanels(false, false, false, true, false, false, false);
    ShowPanels(false, false, false, false, false, false, false);
    Show(group_notJoypad, true);
}

// The name is cut before it is stored or shown. With no joypad connected the choice is remembered
// at once, even before it connects; with one connected it waits in the pending fields until
// SetConnectedStatus(true).
void DeviceController::SaveDeviceDetail(const std::string& name, const std::string& addr) {
    // The player chose: nothing automatic may move the scan or the link any more.
    StopSearchRoutines();
    if (PanelCentral && PanelCentral->IsScanning()) PanelCentral->OnScan();
    const std::string shown = CutName(name);
    if (bluetoothConnectedExist) {
        // The joypad connected so far was let go; it stays remembered until this one connects.
        pendingName_ = shown;
        pendingAddress_ = addr;
        // Cleared here so that a later report of the old joypad's loss does not raise the warning.
        bluetoothConnectedExist = false;
        UpdateStatusButtons();
    } else {
        deviceName = shown;
        address = addr;
        engine::Settings().SetString(kDeviceNameKey, shown);
        engine::Settings().SetString(kAddressKey, addr);
    }
    ShowPanels(false, false, true, false, false, false, false);
}

void DeviceController::SetFindingDeviceAnim(bool flag) {
    Show(lb_animFindingDevice, flag);
    Show(group_panelDeviceList, !flag);
    // Something was found, so the time-out popup must no longer appear.
    if (!flag) StopRoutine(scanTimeout_);
}

void DeviceController::ClickToCancelConnectedDevice() {
    StopSearchRoutines();
    // With these keys gone, the next SearchingDevice falls through to the list search.
    engine::Settings().DeleteKey(kDeviceNameKey);
    engine::Settings().DeleteKey(kAddressKey);
    deviceName.clear();
    address.clear();
    pendingName_.clear();
    pendingAddress_.clear();
    ClickToDisconnect();
    Log("disconnect device");
    bluetoothConnectedExist = false;
    UpdateStatusButtons();
}

void DeviceController::ClickToDisconnect() {
    // OnConnect serves both directions in this class: WaitToConnectDevice calls it when not
    // connected, this method only when connected.
    if (link && link->Connected()) link->OnConnect();
}

void DeviceController::ClickToCancelConnecting() { StopSearchRoutines(); }

// Cancelling alone leaves a running scan going, so it is stopped separately.
void DeviceController::LeaveSearch() {
    ClickToCancelConnecting();
    if (PanelCentral && PanelCentral->IsScanning()) PanelCentral->OnScan();
}

void DeviceController::StopTimeOutScan() { StopRoutine(scanTimeout_); }

void DeviceController::ClickToStartStopScan() {
    if (PanelCentral) PanelCentral->OnScan();
}

// Reaches the popup only if nothing stopped it during the wait; SetFindingDeviceAnim(false) does
// so at the first discovery.
engine::Routine DeviceController::WaitToTimeOutScanDevice() {
    co_await engine::WaitSeconds{time_findingDuration};
    Show(lb_animFindingDevice, false);
    Show(popup_timeOut, true);
    if (PanelCentral && PanelCentral->IsScanning()) PanelCentral->OnScan();
}

// Looks for the address every half second after a first wait of 3 seconds, which total does not
// include. With time_connectedDuration at 10, the check still passes at total 10.0, so there are
// 21 looks and the search gives up after about 13.5 seconds. Even a duration of 0 gives one look.
engine::Routine DeviceController::WaitToConnectDevice() {
    co_await engine::WaitSeconds{3.0f};
    float total = 0.0f;
    while (!(total > time_connectedDuration)) {
        total += 0.5f;
        co_await engine::WaitSeconds{0.5f};
        if (PanelCentral && PanelCentral->CheckContainAddressInList(address)) {
            if (PanelCentral->IsScanning()) PanelCentral->OnScan();
            // The player may have connected meanwhile, and OnConnect must not be called on a link
            // that is already up.
            if (link && !link->Connected()) link->OnConnect();
            Log("found device");
            co_return;
        }
    }
    if (PanelCentral && PanelCentral->IsScanning()) PanelCentral->OnScan();
    if (group_notFound) {
        ShowPanels(false, false, false, false, false, false, false);
        Show(group_notFound, true);
    } else {
        ShowPanels(false, false, false, true, false, false, false);
    }
    Log("not found device");
}

}  // namespace joypad
