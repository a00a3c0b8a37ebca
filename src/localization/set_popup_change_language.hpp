// Marks which of the language popup's buttons is the current language when shown and after a
// change of language.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/button.hpp"
#include "engine/component.hpp"
#include "engine/services.hpp"

namespace localization {

class setPopupChangeLanguage : public engine::Component {
public:
    engine::Button* btn_thai = nullptr;
    engine::Button* btn_eng = nullptr;
    // The buttons of the other language rows, by code.
    std::vector<std::pair<std::string, engine::Button*>> btn_others;
    std::shared_ptr<const engine::Sprite> sprite_select;    // the current language's button
    std::shared_ptr<const engine::Sprite> sprite_unselect;  // the other buttons

    void OnShow() override;
    void OnLanguageChanged() override { OnShow(); }
};

}  // namespace localization
