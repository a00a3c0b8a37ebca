// The Nordic joypad's link: connects, subscribes one second after the UART characteristics are
// found, and turns "A" and "S" into answers of the face game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/text.hpp"

namespace game {
class GameLogit;
}

namespace joypad {

class CentralPeripheralButtonScript;

class CentralNordicScript : public engine::Component {
public:
    // --- set when the screen is built ---
    game::GameLogit* gameLogit = nullptr;
    engine::Text* Name = nullptr;
    engine::Text* Address = nullptr;  // its text is the address connected to and disconnected from
    // Shows the last button pressed, so that a player can try the joypad; may be unset.
    engine::Text* lb_lastButton = nullptr;
    // A peripheral that has not shown the joypad's service this long after a connect is let go.
    float time_connectTimeout = 10.0f;

    bool Connected() const { return _connected; }
    void SetConnected(bool value);

    void Initialize(const CentralPeripheralButtonScript& entry);
    void Initialize(const std::string& name, const std::string& address);
    void OnConnect();
    // The player picked this peripheral: one joypad at a time, so a joypad connected (or being
    // connected) to before is let go first; picking the one already connected changes nothing.
    // Whether a connection was started.
    bool Choose(const std::string& name, const std::string& address);
    void disconnect(std::function<void(const std::string&)> callback);
    void OnBack();
    void ConnectRegisDevice();
    static std::string FullUUID(std::string_view id);
    static bool IsEqual(std::string_view uuid1, std::string_view uuid2);

    void OnFrame() override;

    // Read-only views for tests.
    bool IsConnecting() const { return _connecting; }
    const std::string& ConnectedID() const { return _connectedID; }
    float SubscribingTimeout() const { return _subscribingTimeout; }
    // The last connection ended because this side ended it (a disconnect, a switch, a time-out).
    bool DisconnectCommanded() const { return commanded_; }

private:
    std::string AddressText() const;
    void OnCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic);
    void OnDisconnected();
    engine::Routine WaitToTimeOutConnect(uint64_t connection);
    // Ends the connection or attempt to `address` from this side.
    void Release(const std::string& address, std::function<void()> then);
    void OnData(const std::string& address, const std::vector<uint8_t>& bytes);

    bool _connecting = false;
    std::string _connectedID;
    std::string _serviceUUID = "0001";
    std::string _readCharacteristicUUID = "0003";
    std::string _writeCharacteristicUUID = "0002";
    float _subscribingTimeout = 0.0f;
    bool _readFound = false;
    bool _writeFound = false;
    bool _connected = false;
    // Reports of an earlier connection (or attempt) are void once a new one starts.
    uint64_t connection_ = 0;
    bool linkUp_ = false;  // the radio link of the current attempt is up
    bool commanded_ = false;
    engine::RoutineHandle connectTimeout_;
};

}  // namespace joypad
