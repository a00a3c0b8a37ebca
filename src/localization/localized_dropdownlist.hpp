// Fills the dropdown on its element with the current language's texts of a list of keys.
#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"

namespace localization {

class LocalizedDropdownlist : public engine::Component {
public:
    std::vector<std::string> list_key;  // one key per option, in option order

    void OnShow() override;
};

}  // namespace localization
