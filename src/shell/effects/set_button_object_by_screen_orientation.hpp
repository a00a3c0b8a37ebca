// Shows the portrait or the landscape variant of a control, by device class and orientation.
#pragma once

#include "engine/component.hpp"

namespace shell {

class SetButtonObjectByScreenOrientation : public engine::Component {
public:
    // Set when the screen is built.
    engine::Element* button_portrait = nullptr;
    engine::Element* button_landscape = nullptr;

    void OnShow() override { Apply(); }
    // A rotation reaches the component as a change of its rectangle's size.
    void OnResize() override { Apply(); }

private:
    void Apply();
};

}  // namespace shell
