// The profile chooser: the names its elements go by, and what its builder hands back.
#pragma once

#include "engine/element.hpp"
#include "scenes/element_path.hpp"

namespace profiles {
class ChangeProfile;
}

namespace scenes {

struct MainScreens;

namespace change_profile {
inline constexpr char kScreen[] = "canvas_changeProfile";
inline constexpr char kNewProfile[] = "btn_MoveToNextStage_canvas_createAccount";
// The controls shown while there is a default player to go back to.
inline constexpr char kSelectButtons[] = "group_btnSelectUser";
inline constexpr char kBack[] = "btn_MoveToPreviousStage";

inline constexpr auto kNewProfilePath = JoinPath(kScreen, kNewProfile);
inline constexpr auto kBackPath = JoinPath(kScreen, kSelectButtons, kBack);
}  // namespace change_profile

struct ChangeProfileScreen {
    engine::Element* screen = nullptr;
    profiles::ChangeProfile* chooser = nullptr;  // the list of profiles and the choice made in it
    engine::Element* newProfile = nullptr;
    engine::Element* back = nullptr;
};

ChangeProfileScreen BuildChangeProfileScreen(engine::Element& root, MainScreens& s);

}  // namespace scenes
