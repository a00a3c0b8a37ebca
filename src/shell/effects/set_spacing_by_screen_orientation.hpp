// Doubles the spacing of a row on a phone that is not held upright.
#pragma once

#include "engine/component.hpp"

namespace shell {

class SetSpacingByScreenOrientation : public engine::Component {
public:
    // The row's spacing in portrait; set when the screen is built.
    float space = 40.0f;

    void OnShow() override { Apply(); }
    void OnResize() override { Apply(); }

private:
    void Apply();
};

}  // namespace shell
