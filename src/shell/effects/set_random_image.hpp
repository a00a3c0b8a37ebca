// Shows a random face of a stage's picture group on the image of the same element.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/services.hpp"

namespace shell {

class SetRandomImage : public engine::Component {
public:
    int32_t indexStage = 0;  // set when the screen is built: whose picture group to draw from
    std::vector<std::shared_ptr<const engine::Sprite>> sprites_face;  // empty until loaded

    void OnFirstFrame() override;
    // Every showing after the first draws a new face; the group's last picture is never drawn.
    void OnShow() override;
};

}  // namespace shell
