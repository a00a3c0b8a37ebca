// The picture follows the language current when the element is shown or the language changes.
#include "localization/localized_image.hpp"

#include "engine/image.hpp"
#include "localization/localization_manager.hpp"

namespace localization {

void LocalizedImage::OnShow() {
    if (auto* image = GetComponent<engine::Image>()) {
        image->sprite = LocalizationManager::IsThai() ? sprite_th : sprite_en;
    }
}

}  // namespace localization
