// Puts a scroll view back at its top-left corner each time it is shown.
#pragma once

#include "engine/component.hpp"

namespace shell {

class SetScrollViewPosition_Top : public engine::Component {
public:
    void OnShow() override;
};

}  // namespace shell
