// The label takes its text each time it is shown, and again when the language changes.
#include "localization/localized_text.hpp"

#include "engine/text.hpp"
#include "localization/localization_manager.hpp"

namespace localization {

void LocalizedText::Apply() {
    if (auto* label = GetComponent<engine::Text>()) {
        label->text = LocalizationManager::LocalizedValue(key);
    }
}

}  // namespace localization
