// The joypad offer screen: the names its elements go by, and what its builder hands back.
#pragma once

#include <string>

#include "engine/element.hpp"
#include "joypad/joypad_kind.hpp"
#include "scenes/element_path.hpp"

namespace scenes {

struct MainScreens;

namespace select_device {
inline constexpr char kScreen[] = "canvas_selectDevice";
inline constexpr char kCard[] = "card";
inline constexpr char kSkip[] = "btn_skip";

inline constexpr char kOfferPrefix[] = "btn_SearchingDevice_";

inline constexpr auto kSkipPath = JoinPath(kScreen, kCard, kSkip);
// A kind's offer, named by its row's tag: "btn_SearchingDevice_esp32", and its path from the root.
std::string OfferName(joypad::JoypadKind kind);
std::string OfferPath(joypad::JoypadKind kind);
}  // namespace select_device

struct SelectDeviceScreen {
    engine::Element* screen = nullptr;
    engine::Element* skip = nullptr;  // play without a joypad
};

SelectDeviceScreen BuildSelectDeviceScreen(engine::Element& root, MainScreens& s);

}  // namespace scenes
