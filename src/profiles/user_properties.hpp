// One tile of the profile chooser: a player's avatar and name, and its selection mark.
#pragma once

#include <cstdint>

#include "engine/component.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"

namespace profiles {

class UserProperties : public engine::Component {
public:
    // Set when the template is built.
    engine::Image* img_avatar = nullptr;
    engine::Element* anim_flow = nullptr;  // the selection mark, shown while the tile is selected
    engine::Text* lb_username = nullptr;
    // Set by the chooser: the tile's player.
    int32_t id = -1;

    void OnShow() override;
    // Selects the tile, or takes the selection away when it is selected.
    void ClickToSelectAvatar();

    bool IsMarked() const { return anim_flow && anim_flow->ActiveSelf(); }
};

}  // namespace profiles
