// Gives the image widget on its element the English or the Thai picture when shown and after a
// change of language.
#pragma once

#include <memory>

#include "engine/component.hpp"
#include "engine/services.hpp"

namespace localization {

class LocalizedImage : public engine::Component {
public:
    std::shared_ptr<const engine::Sprite> sprite_en;  // shown when the language is not Thai
    std::shared_ptr<const engine::Sprite> sprite_th;  // shown when the language is Thai

    void OnShow() override;
    void OnLanguageChanged() override { OnShow(); }
};

}  // namespace localization
