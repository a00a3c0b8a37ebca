// A label that shows the remembered Nordic joypad's name, as plain text, whenever it is shown.
#pragma once

#include "engine/component.hpp"
#include "engine/text.hpp"

namespace joypad {

class RememberedJoypadLabel : public engine::Component {
public:
    engine::Text* label = nullptr;  // defaults to the text label on the same element

    void OnShow() override;
};

}  // namespace joypad
