// The edit-profile form starts from the default player's current name and avatar.
#include "profiles/edit_account.hpp"

#include "profiles/create_account.hpp"
#include "profiles/data_controller.hpp"

namespace profiles {

void EditAccount::OnShow() {
    PlayerData* player = DataController::GetDefaultPlayerData();
    if (!player) return;
    auto* account = GetComponent<CreateAccount>();
    if (!account) {
        Log("EditAccount needs a CreateAccount on " + element()->Name());
        return;
    }
    account->SetAvatarByImageName(DataController::GetDefaultSpriteAvatar());
    account->SetUsernameInInputfield(DataController::GetDefaultUsername());
}

}  // namespace profiles
