// Fills the dropdown on its element with the current language's texts of a list of keys, when
// shown and after a change of language.
#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"

namespace localization {

class LocalizedDropdownlist : public engine::Component {
public:
    std::vector<std::string> list_key;  // one key per option, in option order

    void OnShow() override;
    void OnLanguageChanged() override { OnShow(); }
};

}  // namespace localization
