// A waiting label that cycles through zero to three trailing dots, one step a second.
#pragma once

#include <string>

#include "engine/component.hpp"

namespace shell {

class AnimateDotText : public engine::Component {
public:
    std::string describeText;  // set when the screen is built: the label's text without dots

    void OnShow() override;
    void OnHide() override;

private:
    engine::Routine Dots();
};

}  // namespace shell
