// Gives the text label on its element the current language's text of a key when shown.
#pragma once

#include <string>

#include "engine/component.hpp"

namespace localization {

class LocalizedText : public engine::Component {
public:
    std::string key;

    void OnShow() override { Apply(); }
    // Takes the current language's text now (a screen relabelled in place after a change).
    void Apply();
};

}  // namespace localization
