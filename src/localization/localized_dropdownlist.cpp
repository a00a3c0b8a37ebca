// The options are rebuilt on every show and change of language; the chosen index survives it.
#include "localization/localized_dropdownlist.hpp"

#include "engine/dropdown.hpp"
#include "localization/localization_manager.hpp"

namespace localization {

void LocalizedDropdownlist::OnShow() {
    auto* dropdown = GetComponent<engine::Dropdown>();
    if (!dropdown) return;
    dropdown->options.clear();
    for (const auto& key : list_key) {
        dropdown->options.push_back(LocalizationManager::LocalizedValue(key));
    }
    // With no option left the caption would still show an old option's text.
    if (dropdown->options.empty() && dropdown->captionText) dropdown->captionText->text.clear();
    dropdown->RefreshShownValue();
}

}  // namespace localization
