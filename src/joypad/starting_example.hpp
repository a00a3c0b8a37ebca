// The ESP32 joypad's radio link: a count-down state machine from initialize to subscription and back.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "joypad/device_status.hpp"

namespace joypad {

class DeviceController_ESP32;

class StartingExample : public engine::Component {
public:
    enum class States : int32_t {
        None = 0,
        Scan = 1,
        ScanRSSI = 2,
        Connect = 3,
        Subscribe = 4,
        Unsubscribe = 5,
        Disconnect = 6
    };

    // --- set when the screen is built ---
    std::string DeviceName = "Vesper Joypad";  // a peripheral whose name contains this is the joypad
    std::string ServiceUUID = "6E400001-B5A3-F393-E0A9-E50E24DCCA9E";
    std::string LedUUID = "6E400002-B5A3-F393-E0A9-E50E24DCCA9E";     // receive: what the app writes
    std::string ButtonUUID = "6E400003-B5A3-F393-E0A9-E50E24DCCA9E";  // transmit: the joypad notifies
    bool ledON = false;

    void OnFrame() override;

    void StartProcess();
    void SetState(States newState, float timeout);
    void Disconnect();
    void Reset();
    void SendBytes(const std::vector<uint8_t>& data);
    void SendByte(uint8_t value);
    void TryToDisconnectDevice();
    void OnLED();
    void OnDeinitializeButton();
    // The write-only status property: the service's log and the application log.
    void StatusMessage(std::string_view text);
    // One message from the joypad; `command` false for the value read after subscribing.
    void ProcessButton(const std::vector<uint8_t>& bytes, bool command = true);

    static std::string FullUUID(std::string_view uuid);
    static bool IsEqual(std::string_view uuid1, std::string_view uuid2);

    // Read-only views, for the controller and tests.
    States State() const { return _state; }
    float Timeout() const { return _timeout; }
    bool IsConnected() const { return _connected; }
    const std::string& DeviceAddress() const { return _deviceAddress; }

private:
    void RunAction();
    void OnDiscovered(const std::string& address, const std::string& name);
    void OnCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic);
    void OnSubscribed();
    void OnData(const std::vector<uint8_t>& bytes);
    void OnDisconnected();
    DeviceController_ESP32* Controller() const;
    // `f` runs only while no StartProcess came after it was asked for: answers to an earlier
    // search must not steer the new one. (Calls go through BleFor, so none runs after this link.)
    template <class F>
    auto Live(F f) {
        return [this, generation = generation_, f = std::move(f)](auto&&... args) mutable {
            if (generation == generation_) f(std::forward<decltype(args)>(args)...);
        };
    }

    bool _connected = false;
    float _timeout = 0.0f;
    States _state = States::None;
    std::string _deviceAddress;
    bool _foundButtonUUID = false;
    bool _foundLedUUID = false;
    uint64_t generation_ = 0;
};

}  // namespace joypad
