// The player panel's show step, the move to the chooser, and deleting the default player.
#include "profiles/set_profile.hpp"

#include "profiles/data_controller.hpp"
#include "profiles/display_name.hpp"

namespace profiles {

// Fills the panel from the store's default player and leads away from it by change or delete.
// OnShow hides both popups before its early return, so they are closed even without default player
// data.
void SetProfile::OnShow() {
    engine::SetShown(popup_deleteUser, false);
    engine::SetShown(popup_cannotChangeProfile, false);
    if (!DataController::GetDefaultPlayerData()) return;
    if (lb_username) ShowNameInLines(*lb_username, DataController::GetDefaultUsername());
    if (img_avatar) img_avatar->sprite = DataController::GetDefaultSpriteAvatar();
}

void SetProfile::ClickToMoveToChangeProfilePage() {
    if (DataController::list_data.Count() <= 1) {
        engine::SetShown(popup_cannotChangeProfile, true);
        return;
    }
    engine::SetShown(canvas_changeProfile, true);
    element()->SetActive(false);
}

void SetProfile::ClickToDeleteProfile() {
    DataController::DeleteDefaultUser();
    const std::size_t left = DataController::list_data.Count();
    // The one profile left becomes the default without a choice. The panel stays up, so OnShow is
    // called directly to redraw it and close the confirmation.
    if (left == 1) {
        DataController::SetDefaultUser(DataController::list_data.ElementAt(0).key);
        OnShow();
        return;
    }
    engine::SetShown(left >= 2 ? canvas_changeProfile : canvas_createAccount, true);
    element()->Screen()->SetActive(false);
}

}  // namespace profiles
