// The player panel's show step, the move to the chooser, and deleting the default player.
#include "profiles/set_profile.hpp"

#include "profiles/data_controller.hpp"

namespace profiles {

namespace {
void Show(engine::Element* e, bool shown) {
    if (e) e->SetActive(shown);
}
}  // namespace

void SetProfile::OnShow() {
    Show(popup_deleteUser, false);
    Show(popup_cannotChangeProfile, false);
    if (!DataController::GetDefaultPlayerData()) return;
    if (lb_username) lb_username->text = DataController::GetDefaultUsername();
    if (img_avatar) img_avatar->sprite = DataController::GetDefaultSpriteAvatar();
}

void SetProfile::ClickToMoveToChangeProfilePage() {
    if (DataController::list_data.Count() <= 1) {
        Show(popup_cannotChangeProfile, true);
        return;
    }
    Show(canvas_changeProfile, true);
    element()->SetActive(false);
}

void SetProfile::ClickToDeleteProfile() {
    DataController::DeleteDefaultUser();
    const std::size_t left = DataController::list_data.Count();
    if (left == 1) {
        DataController::SetDefaultUser(DataController::list_data.ElementAt(0).key);
        OnShow();
        return;
    }
    Show(left >= 2 ? canvas_changeProfile : canvas_createAccount, true);
    element()->Screen()->SetActive(false);
}

}  // namespace profiles
