// The joypad search screen: the names its elements go by, and what each kind of joypad builds
// there beside its row of the kinds table (its link, its half's panels, its wiring).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/element.hpp"
#include "joypad/joypad_kind.hpp"
#include "scenes/element_path.hpp"

namespace scenes {

struct MainScreens;

namespace find_device {
inline constexpr char kScreen[] = "canvas_findDevice";
inline constexpr char kCard[] = "card";
inline constexpr char kBack[] = "btn_MoveToPreviousStage";

inline constexpr auto kCardPath = JoinPath(kScreen, kCard);
// A kind's half of the search screen, named by its row: "canvas_findDevice/card/group_esp32".
std::string HalfPath(joypad::JoypadKind kind);
}  // namespace find_device

// What a kind's half is built with.
struct SearchHalf {
    engine::Element* screen = nullptr;  // the search screen, for what shows over both halves
    engine::Element* group = nullptr;   // the kind's half, already named after its row
    MainScreens* s = nullptr;
    std::function<void()> toMenu;                   // leaves the search for the main menu
    std::vector<engine::Element*>* dots = nullptr;  // animated lines, relabelled on each search
};

// What a half hands back: how its panels are laid out on a card of a size, and what runs each
// time the search screen shows (either may be empty).
struct SearchHalfParts {
    std::function<void(bool portrait, engine::Vec2 card)> place;
    std::function<void()> onShow;
};

// A kind's own pieces on the screens. The offer, the half's element and the status cards' routes
// come from its row of the kinds table; these are what differs from kind to kind.
struct JoypadKindScreens {
    joypad::JoypadKind kind;
    // Puts the kind's link and connection controller on `link` (an element named after the row,
    // shown through every game) and registers the controller with the routes.
    std::function<void(engine::Element& link, MainScreens& s)> links;
    // Fills the kind's half of the search screen.
    std::function<SearchHalfParts(const SearchHalf& half)> half;
    // What the kind needs of screens built after it: the face game, the lost-joypad warning and
    // the menu's status cards.
    std::function<void(MainScreens& s)> wire;
};

// The pieces of a kind, or null when it has none (its half stays empty).
const JoypadKindScreens* KindScreens(joypad::JoypadKind kind);

// Gives a kind added by a test its pieces while it lives.
class ScopedJoypadKindScreens {
public:
    explicit ScopedJoypadKindScreens(JoypadKindScreens pieces);
    ~ScopedJoypadKindScreens();
    ScopedJoypadKindScreens(const ScopedJoypadKindScreens&) = delete;
    ScopedJoypadKindScreens& operator=(const ScopedJoypadKindScreens&) = delete;

private:
    joypad::JoypadKind kind_;
};

engine::Element* BuildFindDeviceScreen(engine::Element& root, MainScreens& s);
// The joypad links and their controllers, each on an element of its own that stays shown.
void BuildJoypadLinks(engine::Element& root, MainScreens& s);
// What the joypad pieces need of screens built after them.
void WireJoypad(MainScreens& s);

}  // namespace scenes
