// Marks which of the language popup's two buttons is the current language when shown.
#pragma once

#include <memory>

#include "engine/button.hpp"
#include "engine/component.hpp"
#include "engine/services.hpp"

namespace localization {

class setPopupChangeLanguage : public engine::Component {
public:
    engine::Button* btn_thai = nullptr;
    engine::Button* btn_eng = nullptr;
    std::shared_ptr<const engine::Sprite> sprite_select;    // the current language's button
    std::shared_ptr<const engine::Sprite> sprite_unselect;  // the other button

    void OnShow() override;
};

}  // namespace localization
