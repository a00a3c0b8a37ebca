// The default player's name and picture, taken from the store each time the panel shows.
#include "profiles/set_user_detail.hpp"

#include "profiles/data_controller.hpp"

namespace profiles {

void SetUserDetail::OnShow() {
    if (!DataController::GetDefaultPlayerData()) return;
    if (lb_username) lb_username->text = DataController::GetDefaultUsername();
    if (img_avatar) img_avatar->sprite = DataController::GetDefaultSpriteAvatar();
}

}  // namespace profiles
