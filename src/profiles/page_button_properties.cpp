// A page button's tint, and its click that moves the chooser to its page.
#include "profiles/page_button_properties.hpp"

#include "engine/image.hpp"
#include "profiles/change_profile.hpp"

namespace profiles {

void PageButtonProperties::OnShow() { SetDeselectPage(); }

void PageButtonProperties::SetSelectPage() {
    if (auto* image = GetComponent<engine::Image>()) image->color = color_selected;
}

void PageButtonProperties::SetDeselectPage() {
    if (auto* image = GetComponent<engine::Image>()) image->color = color_default;
}

bool PageButtonProperties::IsSelected() const {
    auto* image = GetComponent<engine::Image>();
    return image && image->color == color_selected;
}

void PageButtonProperties::ClickToMovePage() {
    if (IsSelected()) return;
    // The chooser's move tints the buttons again (and may renumber this one).
    if (ChangeProfile* chooser = ChangeProfile::profileController) {
        chooser->MovePageAtIndex(index_page);
        return;
    }
    SetSelectPage();
}

}  // namespace profiles
