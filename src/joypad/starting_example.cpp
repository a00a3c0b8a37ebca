// The ESP32 link's states, actions and callbacks. Each callback touches only the states it owns,
// so a commanded disconnect cannot be overwritten by a late report from the radio.
#include "joypad/starting_example.hpp"

#include <algorithm>
#include <cctype>

#include "engine/ble_central.hpp"
#include "engine/ble_client.hpp"
#include "engine/element.hpp"
#include "engine/services.hpp"
#include "joypad/device_controller_esp32.hpp"

namespace joypad {

namespace {

// The cast to unsigned char is required: toupper has undefined behaviour for a negative char,
// which a non-ASCII byte can be.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Writes each byte as two digits, high half first, with a dash before all but the first: 0x43,
// 0x41 gives "43-41". No bytes give an empty text.
std::string BytesText(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
    return out;
}

}  // namespace

// A four-character short form is put into the Bluetooth base UUID: "180F" becomes
// "0000180F-0000-1000-8000-00805f9b34fb". A text of another length comes back unchanged and
// unchecked.
std::string StartingExample::FullUUID(std::string_view uuid) {
    if (uuid.size() == 4) return "0000" + std::string(uuid) + "-0000-1000-8000-00805f9b34fb";
    return std::string(uuid);
}

// Both sides are expanded and then uppercased, so a short form matches its long form and letter
// case does not count.
bool StartingExample::IsEqual(std::string_view uuid1, std::string_view uuid2) {
    return Upper(FullUUID(uuid1)) == Upper(FullUUID(uuid2));
}

// May be null, so callers test the result before using it.
DeviceController_ESP32* StartingExample::Controller() const { return DeviceController_ESP32::deviceController; }

void StartingExample::StatusMessage(std::string_view text) {
    engine::Ble().Log(text);
    Log("Message " + std::string(text));
}

void StartingExample::Reset() {
    _connected = false;
    _timeout = 0.0f;
    _state = States::None;
    _deviceAddress.clear();
    _foundButtonUUID = false;
    _foundLedUUID = false;
}

void StartingExample::StartProcess() {
    Reset();
    // Must come before the Live calls below, which copy the number when they wrap a callback. If
    // it goes from 1 to 2 here, answers still due to the first search carry 1 and are dropped.
    ++generation_;
    // Success only arms the scan, which OnFrame starts 0.1 seconds later. After a failure the
    // error is logged and handed to the controller, and no scan is armed.
    engine::BleFor(*this).Initialize(true, false, Live([this] { SetState(States::Scan, 0.1f); }),
                                     Live([this](const std::string& error) {
                                         StatusMessage("Error during initialize: " + error);
                                         if (DeviceController_ESP32* c = Controller()) c->SetBluetoothProblem(error);
                                     }));
}

// Arms an action without running it. A second call before the countdown ends replaces both values,
// so the earlier action never runs. With a timeout of zero or less the state changes but OnFrame
// runs nothing for it.
void StartingExample::SetState(States newState, float timeout) {
    _state = newState;
    _timeout = timeout;
}

// Replaces whatever action was still counting down, such as a connect or subscribe. The radio is
// not touched until RunAction handles the state.
void StartingExample::Disconnect() { SetState(States::Disconnect, 0.1f); }

void StartingExample::OnFrame() {
    // Zero means that nothing is armed, which is why an action runs once per SetState and not on
    // each frame.
    if (_timeout <= 0.0f) return;
    _timeout -= engine::DeltaTime();
    if (_timeout > 0.0f) return;
    // Cleared before the action, so that a countdown armed while it runs is kept. With 0.1 seconds
    // and frames of 0.04 the values are 0.06, 0.02 and -0.02, and the action runs on the third
    // frame.
    _timeout = 0.0f;
    RunAction();
}

void StartingExample::RunAction() {
    // The state is left as it is when an action starts. It stays Scan or Subscribe while the radio
    // works, and the callbacks test it to tell whether their answer is still wanted.
    engine::BleClient ble = engine::BleFor(*this);
    switch (_state) {
        case States::None:
        case States::ScanRSSI:
        case States::Unsubscribe: break;
        case States::Scan: {
            StatusMessage("Scanning for " + DeviceName);
            // Both forms of scan report lead to OnDiscovered. A device reported through both is
            // taken once, because the first match moves the state on to Connect.
            auto found = Live([this](const std::string& address, const std::string& name) { OnDiscovered(address, name); });
            ble.ScanForPeripherals(engine::BleScanOptions{}, found,
                                   Live([this](const std::string& address, const std::string& name, int,
                                               const engine::BleBytes&) { OnDiscovered(address, name); }));
            break;
        }
        case States::Connect: {
            StatusMessage("Connecting...");
            // Flags left from an earlier connection would let the first characteristic found count
            // as the complete set.
            _foundButtonUUID = false;
            _foundLedUUID = false;
            Log("_deviceAddress " + _deviceAddress);
            engine::BleConnectCallbacks callbacks;
            callbacks.characteristicDiscovered = Live(
                [this](const std::string& address, const std::string& service, const std::string& characteristic) {
                    OnCharacteristic(address, service, characteristic);
                });
            ble.ConnectToPeripheral(_deviceAddress, std::move(callbacks));
            break;
        }
        case States::Subscribe:
            StatusMessage("Subscribing to characteristics...");
            // The first callback confirms the subscription and the second receives the joypad's
            // data. Whichever comes first ends the Subscribe state.
            ble.SubscribeCharacteristic(_deviceAddress, ServiceUUID, ButtonUUID,
                                        Live([this](const std::string&, const std::string&) { OnSubscribed(); }),
                                        Live([this](const std::string&, const std::string&, const engine::BleBytes& bytes) {
                                            OnData(bytes);
                                        }));
            break;
        case States::Disconnect:
            StatusMessage("Commanded disconnect.");
            // An open link is taken down first, and OnDisconnected then deinitializes the radio.
            // Without a link there is only the radio to shut down.
            if (_connected) {
                ble.DisconnectPeripheral(_deviceAddress, Live([this](const std::string&) { OnDisconnected(); }));
            } else {
                ble.Deinitialize(Live([this] {
                    // A search started meanwhile owns the state now.
                    if (_state == States::Disconnect) _state = States::None;
                }));
            }
            break;
    }
}

void StartingExample::OnDiscovered(const std::string& address, const std::string& name) {
    // Only a running scan arms a connection: a late report must not undo a disconnect or
    // connect a second time.
    if (_state != States::Scan || name.empty() || name.find(DeviceName) == std::string::npos) return;
    StatusMessage("Found " + name);
    // The first match ends the search. The address must be stored before Connect is armed, since
    // that action reads it when the countdown ends.
    engine::Ble().StopScan();
    _deviceAddress = address;
    SetState(States::Connect, 0.5f);
}

// Runs once per characteristic found. The device counts as connected only when both the button and
// the LED characteristic were seen under the expected service, in either order.
void StartingExample::OnCharacteristic(const std::string&, const std::string& service, const std::string& characteristic) {
    StatusMessage("Connected...");
    if (!IsEqual(service, ServiceUUID)) return;
    StatusMessage("Found Service UUID");
    // The old value is kept by the "or", since a later report names a different characteristic and
    // would otherwise clear the flag.
    _foundButtonUUID = _foundButtonUUID || IsEqual(characteristic, ButtonUUID);
    _foundLedUUID = _foundLedUUID || IsEqual(characteristic, LedUUID);
    if (!(_foundButtonUUID && _foundLedUUID)) return;
    // The radio link is up, so a pending disconnect must take it down; it is not reported.
    _connected = true;
    if (_state == States::Disconnect) return;
    // Another report while the state is still Subscribe restarts the two seconds. Once the
    // subscription has set the state to None, a late report does not subscribe again.
    if (_state == States::Connect || _state == States::Subscribe) SetState(States::Subscribe, 2.0f);
    Log("Device connected");
    if (DeviceController_ESP32* c = Controller()) {
        c->SetConnectedStatus(DeviceStatus::CONNECT);
        c->SetDeviceDetail(DeviceName, _deviceAddress);
    }
}

void StartingExample::OnSubscribed() {
    StatusMessage("Waiting for user action (1)...");
    // Only Subscribe is cleared. A Disconnect armed meanwhile must keep its state, or its
    // countdown would end with nothing to do.
    if (_state == States::Subscribe) _state = States::None;
    // Fetches the value the button characteristic holds now. It is passed on with `command` false,
    // which sets it apart from data the joypad sends later.
    engine::BleFor(*this).ReadCharacteristic(_deviceAddress, ServiceUUID, ButtonUUID,
                                             Live([this](const std::string&, const engine::BleBytes& value) {
                                                 ProcessButton(value, false);
                                             }));
}

void StartingExample::OnData(const std::vector<uint8_t>& bytes) {
    // Data can arrive before the confirmation, and it proves just as well that the subscription
    // works.
    if (_state == States::Subscribe) {
        StatusMessage("Waiting for user action (2)...");
        _state = States::None;
    }
    ProcessButton(bytes, true);
}

void StartingExample::OnDisconnected() {
    StatusMessage("Device disconnected");
    // The connected flag and the controller's status change only once the radio has shut down, so
    // IsConnected() stays true until then.
    engine::BleFor(*this).Deinitialize(Live([this] {
        _connected = false;
        if (_state == States::Disconnect) _state = States::None;
        Log("Device disconnected successfully");
        if (DeviceController_ESP32* c = Controller()) c->SetConnectedStatus(DeviceStatus::DISCONNECT);
    }));
}

void StartingExample::ProcessButton(const std::vector<uint8_t>& bytes, bool command) {
    Log("bytes: " + BytesText(bytes));
    std::string text = engine::BleAsciiText(bytes);
    Log("Message: " + text);
    // Looks for the controller on this element, not through Controller(). Without one here the
    // message is only logged.
    if (auto* c = GetComponent<DeviceController_ESP32>()) c->GetMessageFromDevice(text, command);
}

void StartingExample::SendBytes(const std::vector<uint8_t>& data) {
    // The callback uses nothing of this object, so it needs no Live wrapper.
    engine::Ble().WriteCharacteristic(_deviceAddress, ServiceUUID, LedUUID, data, true,
                                      [](const std::string&) { engine::Ble().Log("Write Succeeded"); });
}

void StartingExample::SendByte(uint8_t value) { SendBytes({value}); }

void StartingExample::TryToDisconnectDevice() {
    // Asking a joypad that is not connected would leave the status waiting for nothing.
    if (!_connected) return;
    // Sends the two characters as bytes 0x43 and 0x41. The link is not closed here, and the state
    // machine is left alone.
    SendBytes({'C', 'A'});
    if (DeviceController_ESP32* c = Controller()) c->SetConnectedStatus(DeviceStatus::DISCONNECTING);
}

void StartingExample::OnLED() {
    bool wasOn = ledON;
    ledON = !ledON;
    // Sends the new state: a LED that was off gives 1, one that was on gives 0. The flag flips
    // without waiting for the write to succeed.
    SendByte(wasOn ? 0 : 1);
}

void StartingExample::OnDeinitializeButton() {
    engine::BleFor(*this).Deinitialize(Live([this] { StatusMessage("Deinitialize"); }));
}

}  // namespace joypad
