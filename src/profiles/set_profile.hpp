// The player panel: the default player's name and avatar, and the ways to change or delete it.
#pragma once

#include "engine/component.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"

namespace profiles {

class SetProfile : public engine::Component {
public:
    // Set when the screen is built.
    engine::Element* popup_deleteUser = nullptr;  // the delete confirmation
    engine::Text* lb_username = nullptr;
    engine::Image* img_avatar = nullptr;
    engine::Element* popup_cannotChangeProfile = nullptr;  // shown when there is no other profile
    engine::Element* canvas_createAccount = nullptr;
    engine::Element* canvas_changeProfile = nullptr;

    void OnShow() override;

    // Control handlers: the change control, and the confirm control of the delete confirmation.
    void ClickToMoveToChangeProfilePage();
    void ClickToDeleteProfile();
};

}  // namespace profiles
