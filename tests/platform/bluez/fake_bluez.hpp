// Test helper: a private dbus-daemon with the fake BlueZ (fake_bluez.py) on it, and its controls.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sdbus {
class IConnection;
class IProxy;
}  // namespace sdbus

namespace bluez_testing {

struct FakeBluezOptions {
    bool startBluez = true;  // false: the bus alone, nobody owns org.bluez
    bool adapter = true;
    double keepalive = 0.0;  // seconds between the ESP32 joypad's keep-alives; 0: none
    // python3-dbusmock's own bluez5 template instead of this project's fake: adapters and
    // devices only (no GATT), made with StockAddAdapter and StockAddDevice.
    bool stock = false;
};

class FakeBluez {
public:
    explicit FakeBluez(FakeBluezOptions options = {});
    ~FakeBluez();
    FakeBluez(const FakeBluez&) = delete;
    FakeBluez& operator=(const FakeBluez&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Address() const { return address_; }

    // The simulated joypads' addresses.
    static constexpr const char* kEsp32 = "24:0A:C4:12:34:56";
    static constexpr const char* kNordic = "C8:1F:66:00:00:01";

    // Controls of the simulated joypads (org.facematch.FakeBluez).
    void Press(const std::string& address, const std::string& text);
    void NotifyBytes(const std::string& address, const std::vector<uint8_t>& data);
    void Flood(const std::string& address, uint32_t count, const std::string& prefix);
    // `count` advertisement reports of a joypad found by a scan: RSSI -40, -41, ... -89, -40, ...
    void Advertise(const std::string& address, uint32_t count);
    void SetStall(const std::string& address, bool stall);
    void RemoveJoypad(const std::string& address);
    void RemoveAdapter();
    // Connects a joypad already found, as a run that ended without letting it go leaves it.
    void LeaveConnected(const std::string& address);
    std::vector<std::vector<uint8_t>> Writes(const std::string& address);
    // Controls of the stock template (org.bluez.Mock).
    void StockAddAdapter(const std::string& name);
    void StockAddDevice(const std::string& adapter, const std::string& address, const std::string& name);
    void StockConnectDevice(const std::string& adapter, const std::string& address);
    // Whether the joypad is connected (Device1.Connected), and whether its notifications are on;
    // these stay on over a lost link until StopNotify.
    struct JoypadState {
        bool connected = false, notifying = false;
    };
    JoypadState State(const std::string& address);
    // The fake BlueZ and the bus itself go away, as when the system's D-Bus stops.
    void StopBus();

private:
    sdbus::IProxy& Control();
    std::filesystem::path dir_;
    std::string address_;
    std::string error_;
    pid_t daemon_ = -1;
    pid_t mock_ = -1;
    std::unique_ptr<sdbus::IConnection> bus_;
    std::unique_ptr<sdbus::IProxy> control_;
};

// Runs `step` (a frame, or taking the central's callbacks; may be empty) every 5 ms until `done`
// holds or `limit` has passed, and says whether it holds. The bus answers from other processes:
// on a busy machine that takes a while, hence the generous default.
inline bool WaitOnBus(const std::function<void()>& step, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (step) step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

}  // namespace bluez_testing
