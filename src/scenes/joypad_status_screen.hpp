// The joypad's status cards on the main menu: the names their elements go by.
#pragma once

#include "scenes/element_path.hpp"
#include "scenes/scenes.hpp"

namespace scenes::joypad_status {
inline constexpr char kGroup[] = "group_joypadStatus";
inline constexpr char kPortraitCard[] = "group_bluetoothStatus_portrait";
inline constexpr char kPortraitButton[] = "btn_bluetoothStatus_portrait";
inline constexpr char kLandscapeCard[] = "group_bluetoothStatus_landscape";
inline constexpr char kLandscapeButton[] = "btn_bluetoothStatus_landscape";

// The status buttons (their pictures) from the scene's root.
inline constexpr auto kPortraitPath = JoinPath(kMainMenuScreen, kGroup, kPortraitCard, kPortraitButton);
inline constexpr auto kLandscapePath = JoinPath(kMainMenuScreen, kGroup, kLandscapeCard, kLandscapeButton);
}  // namespace scenes::joypad_status
