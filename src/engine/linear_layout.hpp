// Layout groups that place their shown children in a row or a column with a spacing.
#pragma once

#include "engine/component.hpp"

namespace engine {

class LinearLayout : public Component {
public:
    float spacing = 0.0f;
    float paddingLeft = 0.0f, paddingTop = 0.0f, paddingRight = 0.0f, paddingBottom = 0.0f;
    // Where the children sit inside the padded box, as fractions (0 start, 0.5 middle, 1 end).
    Vec2 childAlignment{0.0f, 0.0f};
    bool childControlCross = false;  // stretch children across (height of a row, width of a column)
    // Changes the spacing and places the children again.
    void SetSpacing(float value);
    // Settings may have been changed while hidden: place again when shown.
    void OnShow() override;
    void ApplyLayout() override;

protected:
    explicit LinearLayout(bool horizontal) : horizontal_(horizontal) {}

private:
    bool horizontal_;
};

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(true) {}
};

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(false) {}
};

}  // namespace engine
