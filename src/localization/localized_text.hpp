// Gives the text label on its element the current language's text of a key when shown and
// after a change of language.
#pragma once

#include <string>

#include "engine/component.hpp"

namespace localization {

class LocalizedText : public engine::Component {
public:
    std::string key;

    void OnShow() override { Apply(); }
    void OnLanguageChanged() override { Apply(); }
    // Takes the current language's text now.
    void Apply();
};

}  // namespace localization
