// The default player's name and picture, taken from the store each time the panel shows.
#include "profiles/set_user_detail.hpp"

#include "profiles/data_controller.hpp"
#include "profiles/display_name.hpp"

namespace profiles {

void SetUserDetail::OnShow() {
    if (!DataController::GetDefaultPlayerData()) return;
    if (lb_username) ShowName(*lb_username, DataController::GetDefaultUsername());
    if (img_avatar) img_avatar->sprite = DataController::GetDefaultSpriteAvatar();
}

}  // namespace profiles
