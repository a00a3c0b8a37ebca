// Connection, subscription and messages of the Nordic joypad.
#include "joypad/central_nordic_script.hpp"

#include <cctype>

#include "engine/ble_central.hpp"
#include "engine/ble_client.hpp"
#include "engine/element.hpp"
#include "engine/services.hpp"
#include "joypad/central_peripheral_button_script.hpp"
#include "joypad/device_controller.hpp"
#include "joypad/joypad_kind.hpp"
#include "joypad/joypad_words.hpp"

namespace joypad {

namespace {

// Runs one joypad connection from the chosen device to its button answers. Initialize puts the
// name and address into labels, and OnConnect reads the address back from there. Once
// OnCharacteristic has found the service and both characteristics, OnFrame waits and subscribes,
// after which OnData shows an answer and passes it on. The count in connection_ rises with each
// attempt and each release, so the callbacks and timer of an older attempt can tell that they are
// out of date. The shared DeviceController hears of success, loss and timeout.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void SetPlain(engine::Text* label, const std::string& text) {
    if (!label) return;
    // Markup is off so that a device's name shows character by character, whatever it contains.
    label->richText = false;
    label->text = text;
}

}  // namespace

std::string CentralNordicScript::FullUUID(std::string_view id) {
    // The four characters complete the first group: "0001" gives
    // 6E400001-B5A3-F393-E0A9-E50E24DCCA9E.
    return "6E40" + std::string(id) + "-B5A3-F393-E0A9-E50E24DCCA9E";
}

bool CentralNordicScript::IsEqual(std::string_view uuid1, std::string_view uuid2) {
    // Four-character ids are expanded first and case is ignored, so "0001" equals its full id in
    // small letters. An id of any other length is compared as given.
    std::string a = uuid1.size() == 4 ? FullUUID(uuid1) : std::string(uuid1);
    std::string b = uuid2.size() == 4 ? FullUUID(uuid2) : std::string(uuid2);
    return Upper(a) == Upper(b);
}

std::string CentralNordicScript::AddressText() const { return Address ? Address->text : std::string(); }

void CentralNordicScript::SetConnected(bool value) {
    _connected = value;
    if (value) {
        Log("Connect");
        _connecting = false;
    } else {
        Log("Disconnect");
        // With the id cleared, data still arriving under the old address fails the check in
        // OnData.
        _connectedID.clear();
    }
}

void CentralNordicScript::Initialize(const CentralPeripheralButtonScript& entry) {
    SetConnected(false);
    SetPlain(Name, entry.TextName ? entry.TextName->text : std::string());
    SetPlain(Address, entry.TextAddress ? entry.TextAddress->text : std::string());
}

void CentralNordicScript::Initialize(const std::string& name, const std::string& address) {
    SetConnected(false);
    // Only the shown name goes through CutName. The address stays whole, because OnConnect
    // connects to the label's text.
    SetPlain(Name, CutName(name));
    SetPlain(Address, address);
}

void CentralNordicScript::OnConnect() {
    if (_connecting) return;
    // While connected, a press means disconnect; it takes a further press to connect again.
    if (Connected()) {
        commanded_ = true;
        disconnect([this](const std::string&) {
            SetConnected(false);
            Log("Device disconnected");
        });
        return;
    }
    _readFound = false;
    _writeFound = false;
    const std::string address = AddressText();
    Log(address);
    const uint64_t id = ++connection_;
    linkUp_ = false;
    commanded_ = false;
    auto current = [this, id] { return id == connection_; };
    engine::BleConnectCallbacks callbacks;
    callbacks.connected = [this, current](const std::string&) {
        if (current()) linkUp_ = true;
    };
    callbacks.serviceDiscovered = [](const std::string&, const std::string&) {};
    callbacks.characteristicDiscovered = [this, current](const std::string& a, const std::string& service,
                                                         const std::string& characteristic) {
        if (current()) OnCharacteristic(a, service, characteristic);
    };
    callbacks.disconnected = [this, current](const std::string&) {
        if (current()) OnDisconnected();
    };
    engine::BleFor(*this).ConnectToPeripheral(address, std::move(callbacks));
    _connecting = true;
    StopRoutine(connectTimeout_);
    connectTimeout_ = StartRoutine(WaitToTimeOutConnect(id));
}

bool CentralNordicScript::Choose(const std::string& name, const std::string& address) {
    // Both values are read before Initialize, which overwrites the address label and clears the
    // connected state.
    const std::string before = AddressText();
    const bool busy = Connected() || _connecting;
    if (busy && address == before) return false;
    Initialize(name, address);
    if (!busy) {
        OnConnect();
        return true;
    }
    Log("Switching from " + before + " to " + address);
    // The new connection waits for the old one to end. Release also clears _connecting, without
    // which OnConnect would return at once.
    Release(before, [this] { OnConnect(); });
    return true;
}

void CentralNordicScript::Release(const std::string& address, std::function<void()> then) {
    // The connection's own end is not reported: this side chose it.
    ++connection_;
    commanded_ = true;
    _connecting = false;
    linkUp_ = false;
    _readFound = false;
    _writeFound = false;
    _subscribingTimeout = 0.0f;
    StopRoutine(connectTimeout_);
    // `then` runs only if nothing newer was started meanwhile.
    engine::BleFor(*this).DisconnectPeripheral(address, [this, id = connection_, then = std::move(then)](const std::string&) {
        if (id == connection_ && then) then();
    });
}

engine::Routine CentralNordicScript::WaitToTimeOutConnect(uint64_t connection) {
    co_await engine::WaitSeconds{time_connectTimeout};
    // A newer attempt may have raised connection_ during the wait; this timer then ends without
    // touching it.
    if (connection != connection_ || Connected()) co_return;
    // Taken before Release, which clears linkUp_. It tells a device that was reached but showed no
    // joypad service from one that was not reached.
    const bool reached = linkUp_;
    Log(reached ? "No joypad service on " + AddressText() : "Connecting to " + AddressText() + " timed out");
    Release(AddressText(), {});
    DeviceController* c = DeviceController::deviceController;
    if (!c) co_return;
    if (reached)
        c->SetNotJoypad();
    else
        c->SetConnectedStatus(false);
}

void CentralNordicScript::disconnect(std::function<void(const std::string&)> callback) {
    // Unlike Release, this leaves connection_ as it is, so the connection's own disconnected
    // callback is still accepted.
    engine::BleFor(*this).DisconnectPeripheral(AddressText(), std::move(callback));
}

void CentralNordicScript::OnBack() {
    if (!Connected()) return;
    commanded_ = true;
    disconnect([this](const std::string&) { SetConnected(false); });
}

void CentralNordicScript::ConnectRegisDevice() { Log(Name ? Name->text : std::string()); }

void CentralNordicScript::OnCharacteristic(const std::string& address, const std::string& service,
                                           const std::string& characteristic) {
    if (!IsEqual(service, _serviceUUID)) return;
    // This runs once per characteristic, so the lines below may run several times for one
    // connection; the last-button label is reset only while not yet connected.
    _connectedID = address;
    if (!Connected()) ShowNoButtonYet(lb_lastButton);  // a new connection: nothing pressed yet
    SetConnected(true);
    Log("Device connected");
    StopRoutine(connectTimeout_);
    if (DeviceController* c = DeviceController::deviceController) c->SetConnectedStatus(true);
    // The two may come in either order: each only sets its flag, and OnFrame acts when both are
    // there.
    if (IsEqual(characteristic, _readCharacteristicUUID))
        _readFound = true;
    else if (IsEqual(characteristic, _writeCharacteristicUUID))
        _writeFound = true;
}

void CentralNordicScript::OnDisconnected() {
    SetConnected(false);
    // A failed attempt may be tried again, and a subscription due for the lost link is void.
    _connecting = false;
    _subscribingTimeout = 0.0f;
    _readFound = false;
    _writeFound = false;
    linkUp_ = false;
    StopRoutine(connectTimeout_);
    Log("Device cannot connected");
    if (DeviceController* c = DeviceController::deviceController) c->SetConnectedStatus(false);
}

void CentralNordicScript::OnFrame() {
    if (_readFound && _writeFound) {
        // Cleared at once, so that the one-second wait starts a single time and is not set back
        // each frame.
        _readFound = false;
        _writeFound = false;
        _subscribingTimeout = 1.0f;
    }
    if (_subscribingTimeout <= 0.0f) return;
    _subscribingTimeout -= engine::DeltaTime();
    if (_subscribingTimeout > 0.0f) return;
    // Exactly 0 means that nothing is due, so one wait leads to one subscription.
    _subscribingTimeout = 0.0f;
    engine::BleFor(*this).SubscribeCharacteristic(
        _connectedID, FullUUID(_serviceUUID), FullUUID(_readCharacteristicUUID), [](const std::string&, const std::string&) {},
        [this](const std::string& address, const std::string&, const engine::BleBytes& bytes) { OnData(address, bytes); });
}

void CentralNordicScript::OnData(const std::string& address, const std::vector<uint8_t>& bytes) {
    engine::BleCentral& ble = engine::Ble();
    ble.Log("id: " + _connectedID);
    if (address != _connectedID) return;
    ble.Log("data length: " + std::to_string(bytes.size()));
    if (bytes.empty()) return;
    const std::string text = engine::BleAsciiText(bytes);
    ble.Log("data: " + text);
    ShowLastButton(lb_lastButton, DecodeAnswer(JoypadKind::Nordic, text));
    SendAnswer(JoypadKind::Nordic, text, gameLogit);
}

}  // namespace joypad
