// The joypad pieces that controls on several screens reach: each kind's link and connection
// controller (on elements that stay shown through every game), its half of the search screen,
// the menu's status buttons, and the kind they follow.
#pragma once

#include <functional>
#include <vector>

#include "engine/element.hpp"
#include "joypad/joypad_kind.hpp"

namespace joypad {

class StartingExample;
class DeviceController_ESP32;
class CentralNordicScript;
class DeviceController;
class CentralScript;
class SetMainMenu;

struct JoypadRoutes {
    JoypadRoutes() : groups(JoypadKinds().size()) {}

    engine::Element* canvas_findDevice = nullptr;
    engine::Element* canvas_mainMenu = nullptr;
    // Per kind (Index(kind)): its half of the search screen.
    std::vector<engine::Element*> groups;
    // The kinds' own pieces, for the screens that show their panels.
    StartingExample* esp32Link = nullptr;
    DeviceController_ESP32* esp32 = nullptr;
    CentralNordicScript* nordicLink = nullptr;
    DeviceController* nordic = nullptr;
    CentralScript* scanList = nullptr;
    std::vector<SetMainMenu*> statusButtons;
    // The kind the status buttons follow and the search screen shows.
    JoypadKind chosen = JoypadKind::ESP32;
    // Set by the scene: brings the search screen up, remembering where the player came from.
    std::function<void()> showSearchScreen;

    // Opens the search screen for one kind of joypad and starts its search.
    void OpenSearch(JoypadKind kind);
    // The player leaves the search screen: whatever the chosen kind started by itself stops.
    void LeaveSearch();
    // The status buttons follow `kind` from now on.
    void Choose(JoypadKind kind);
    // The chosen kind looks for its joypad again, wherever the player is.
    void SearchAgain();
    // The kind's connection controller while it lives: the one its row of the kinds table names.
    JoypadScreen* Screen(JoypadKind kind) const { return RegisteredScreen(kind); }
    engine::Element* Group(JoypadKind kind) const { return Index(kind) < groups.size() ? groups[Index(kind)] : nullptr; }
    void SetGroup(JoypadKind kind, engine::Element* group);
};

}  // namespace joypad
