// Sizes a scrolling strip to the row of groups it holds, so that its scroll view knows how far
// it can scroll. Sits on the row (beside its HorizontalLayout) and sizes the row's parent.
#pragma once

#include "engine/component.hpp"

namespace graphs {

class FitStripWidth : public engine::Component {
public:
    float paddingRight = 0.0f;  // room after the last group
    float minWidth = 0.0f;

    void ApplyLayout() override;
};

}  // namespace graphs
