// The popup's buttons show the current language's mark each time the popup opens or the
// language changes.
#include "localization/set_popup_change_language.hpp"

#include "engine/image.hpp"
#include "localization/localization_manager.hpp"

namespace localization {

namespace {

// A button's picture is its target graphic, or the image on the button's own element.
void SetButtonPicture(engine::Button* button, const std::shared_ptr<const engine::Sprite>& sprite) {
    if (!button) return;
    engine::Image* image = button->targetGraphic ? button->targetGraphic : button->GetComponent<engine::Image>();
    if (image) image->sprite = sprite;
}

}  // namespace

void setPopupChangeLanguage::OnShow() {
    // The current row: that of exactly the current code, English for any code without a row.
    auto* manager = LocalizationManager::instance;
    std::string_view current = LanguageFor(manager ? std::string_view(manager->currentLanguage) : std::string_view()).code;
    auto mark = [&](engine::Button* button, std::string_view code) {
        SetButtonPicture(button, code == current ? sprite_select : sprite_unselect);
    };
    mark(btn_thai, kThai.code);
    mark(btn_eng, kEnglish.code);
    for (const auto& [code, button] : btn_others) mark(button, code);
}

}  // namespace localization
