// The popup's buttons show the current language's mark each time the popup opens.
#include "localization/set_popup_change_language.hpp"

#include "engine/image.hpp"
#include "localization/localization_manager.hpp"

namespace localization {

namespace {

// A button's picture is its target graphic, or the image on the button's own element.
void SetButtonPicture(engine::Button* button, const std::shared_ptr<const engine::Sprite>& sprite) {
    if (!button) return;
    engine::Image* image = button->targetGraphic ? button->targetGraphic
                                                 : button->GetComponent<engine::Image>();
    if (image) image->sprite = sprite;
}

}  // namespace

void setPopupChangeLanguage::OnShow() {
    bool thai = LocalizationManager::IsThai();
    SetButtonPicture(btn_thai, thai ? sprite_select : sprite_unselect);
    SetButtonPicture(btn_eng, thai ? sprite_unselect : sprite_select);
}

}  // namespace localization
