// The kinds of joypad the game pairs with, and the one table that says what each kind is: its
// name, its half of the search screen, the element holding its link, and its answer letters.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "joypad/device_status.hpp"
#include "joypad/joypad_words.hpp"

namespace game {
class GameLogit;
}

namespace joypad {

// In the order the screens show them: the first kind's offer comes first.
enum class JoypadKind { ESP32, Nordic };
// How many kinds the game ships with; a test may add a row of its own (ScopedJoypadKind).
constexpr size_t kJoypadKindCount = 2;
constexpr size_t Index(JoypadKind kind) { return static_cast<size_t>(kind); }

// A kind's connection controller as the rest of the game reaches it, whatever its own steps.
class JoypadScreen {
public:
    // Starts (or restarts) looking for the joypad.
    virtual void SearchingDevice() = 0;
    // The player leaves the search screen: whatever the search started by itself stops.
    virtual void LeaveSearch() = 0;
    // The connection as the status buttons show it.
    virtual DeviceStatus LinkStatus() const = 0;

protected:
    ~JoypadScreen() = default;
};

struct JoypadKindInfo {
    JoypadKind kind;
    std::string_view name;             // for people and logs: "ESP32", "Nordic"
    std::string_view tag;              // in element and text-key names: "esp32" (btn_SearchingDevice_esp32, joypad_btn_esp32)
    std::string_view screen;           // its half of the search screen
    std::string_view link;             // the element that holds its link and connection controller
    std::string_view sameLetter;       // the message that answers "same face"
    std::string_view differentLetter;  // the message that answers "different face"
    bool otherTextRestarts;            // any other message asks the face game for a restart
    bool statusHoldsButton;            // the status button is enabled and disabled with the connection
    JoypadScreen* (*registered)();     // the kind's controller while it lives, or null: the only record of it
};

// Every kind, in the order of JoypadKind; the screens build one offer, one search half and one
// wiring of the status cards per row, in this order.
std::span<const JoypadKindInfo> JoypadKinds();
const JoypadKindInfo& Describe(JoypadKind kind);
// The registered controller of a kind, or null (also for a kind without a row).
JoypadScreen* RegisteredScreen(JoypadKind kind);

// What a message from a joypad of this kind says: exactly its same letter or different letter
// is an answer, anything else is another button.
JoypadButton DecodeAnswer(JoypadKind kind, std::string_view message);
// Hands the answer in `message` to the face game, when its element is itself active: the two
// letters answer, other text asks for a restart where the kind does that, else nothing is sent.
void SendAnswer(JoypadKind kind, std::string_view message, game::GameLogit* game);

// Adds a row at the end of the table while it lives (a kind tried out before it ships). Its kind
// is the next value after the last row's; `row.kind` is set to it. The row's texts must outlive it.
class ScopedJoypadKind {
public:
    explicit ScopedJoypadKind(JoypadKindInfo row);
    ~ScopedJoypadKind();
    ScopedJoypadKind(const ScopedJoypadKind&) = delete;
    ScopedJoypadKind& operator=(const ScopedJoypadKind&) = delete;
    JoypadKind kind() const { return kind_; }

private:
    JoypadKind kind_;
};

}  // namespace joypad
