// A tile marks itself and tells the chooser when it is tapped.
#include "profiles/user_properties.hpp"

#include "profiles/change_profile.hpp"

namespace profiles {

void UserProperties::OnShow() {
    if (anim_flow) anim_flow->SetActive(false);
}

void UserProperties::ClickToSelectAvatar() {
    ChangeProfile* chooser = ChangeProfile::profileController;
    if (IsMarked()) {
        if (chooser) chooser->SetDeselectProfile();
        anim_flow->SetActive(false);
        return;
    }
    if (chooser) chooser->SetSelectProfile(id);
    if (anim_flow) anim_flow->SetActive(true);
}

}  // namespace profiles
