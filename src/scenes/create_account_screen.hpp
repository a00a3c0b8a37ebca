// The create-account and edit-profile screens: the names their elements go by, and what their
// builder hands back.
#pragma once

#include "engine/element.hpp"
#include "scenes/element_path.hpp"

namespace scenes {

struct MainScreens;

namespace create_account {
inline constexpr char kCreateScreen[] = "canvas_createAccount";
inline constexpr char kEditScreen[] = "canvas_editProfile";
inline constexpr char kForm[] = "group_form";
// The save and cancel buttons of a further profile (the first one has no cancel).
inline constexpr char kMoreButtons[] = "group_btnCreate";
// The cancel of a further profile, and the edit screen's back control in its top corner.
inline constexpr char kBack[] = "btn_MoveToPreviousStage";

inline constexpr auto kCancelPath = JoinPath(kCreateScreen, kForm, kMoreButtons, kBack);
inline constexpr auto kEditBackPath = JoinPath(kEditScreen, kBack);
}  // namespace create_account

struct CreateAccountScreen {
    engine::Element* screen = nullptr;
    engine::Element* back = nullptr;  // the edit screen's back control, or a further profile's cancel
};

// The edit screen when `edit`, otherwise the screen of a new profile.
CreateAccountScreen BuildCreateAccountScreen(engine::Element& root, MainScreens& s, bool edit);

}  // namespace scenes
