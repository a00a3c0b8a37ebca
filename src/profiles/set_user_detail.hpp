// A panel showing the default player's name and avatar, refreshed whenever it is shown.
#pragma once

#include "engine/component.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"

namespace profiles {

class SetUserDetail : public engine::Component {
public:
    // Set when the screen is built.
    engine::Text* lb_username = nullptr;
    engine::Image* img_avatar = nullptr;

    void OnShow() override;
};

}  // namespace profiles
