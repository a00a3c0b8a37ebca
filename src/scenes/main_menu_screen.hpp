// The main menu screen: the names its elements go by, and what its builder hands back.
#pragma once

#include "engine/element.hpp"
#include "scenes/element_path.hpp"
#include "scenes/scenes.hpp"
#include "scenes/ui.hpp"

namespace scenes {

struct MainScreens;

namespace main_menu {
inline constexpr char kTools[] = "group_tools";
inline constexpr char kOpenResults[] = "btn_MoveToNextStage_canvas_graph";
inline constexpr char kOpenEditProfile[] = "btn_MoveToNextStage_canvas_editProfile";
inline constexpr char kOpenChangeProfile[] = "btn_MoveToNextStage_canvas_changeProfile";
inline constexpr char kOpenSelectDevice[] = "btn_MoveToNextStage_canvas_selectDevice";
// The popup that says there is no other profile to change to, and its way to a new one.
inline constexpr char kCannotChangeProfile[] = "popup_cannotChangeProfile";
inline constexpr char kNewProfile[] = "btn_MoveToNextStage_canvas_createAccount";

inline constexpr auto kOpenResultsPath = JoinPath(kMainMenuScreen, kTools, kOpenResults);
inline constexpr auto kOpenEditProfilePath = JoinPath(kMainMenuScreen, kTools, kOpenEditProfile);
inline constexpr auto kOpenChangeProfilePath = JoinPath(kMainMenuScreen, kTools, kOpenChangeProfile);
inline constexpr auto kOpenSelectDevicePath = JoinPath(kMainMenuScreen, kTools, kOpenSelectDevice);
inline constexpr auto kNewProfilePath = JoinPath(kMainMenuScreen, kCannotChangeProfile, kPopupCard, kNewProfile);
}  // namespace main_menu

struct MainMenuScreen {
    engine::Element* screen = nullptr;
    engine::Element* openResults = nullptr;
    engine::Element* openEditProfile = nullptr;
    engine::Element* openChangeProfile = nullptr;
    engine::Element* openSelectDevice = nullptr;
    engine::Element* newProfile = nullptr;  // in the popup that finds no other profile
};

MainMenuScreen BuildMainMenuScreen(engine::Element& root, MainScreens& s);

}  // namespace scenes
