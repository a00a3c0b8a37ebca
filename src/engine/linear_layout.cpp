// Rows and columns: each child keeps its own length along the line.
#include "engine/linear_layout.hpp"

namespace engine {

// Places children one after another along one axis, in two passes. SetSpacing and OnShow just ask
// the element for a new layout; ApplyLayout first sums the lengths and gaps, then uses the total
// to find the starting point and positions the children from there.
void LinearLayout::SetSpacing(float value) {
    if (spacing == value) return;
    spacing = value;
    if (element()) element()->InvalidateLayout();
}

void LinearLayout::OnShow() { element()->InvalidateLayout(); }

void LinearLayout::ApplyLayout() {
    Element* e = element();
    Vec2 size = e->Size();
    float innerW = size.x - paddingLeft - paddingRight;
    float innerH = size.y - paddingTop - paddingBottom;
    float total = 0.0f;
    int count = 0;
    for (size_t i = 0; i < e->ChildCount(); ++i) {
        Element* c = e->Child(i);
        if (!c->ActiveSelf() || c->IsDestroyed()) continue;
        Vec2 s = c->Size();
        total += horizontal_ ? s.x : s.y;
        ++count;
    }
    if (count > 1) total += spacing * static_cast<float>(count - 1);
    // Shares out the free space by alignment: 300 inside, children of 50 and 70 and spacing 10
    // leave 170, so 0.5 starts 85 after the padding.
    float along = horizontal_ ? paddingLeft + (innerW - total) * childAlignment.x
                              : paddingTop + (innerH - total) * childAlignment.y;
    Rect box = e->LocalRect();
    for (size_t i = 0; i < e->ChildCount(); ++i) {
        Element* c = e->Child(i);
        // Must skip the same children as the first pass, or the total would not match what is
        // placed.
        if (!c->ActiveSelf() || c->IsDestroyed()) continue;
        Vec2 s = c->Size();
        if (childControlCross) (horizontal_ ? s.y : s.x) = horizontal_ ? innerH : innerW;
        Vec2 topLeft = horizontal_ ? Vec2{along, paddingTop + (innerH - s.y) * childAlignment.y}
                                   : Vec2{paddingLeft + (innerW - s.x) * childAlignment.x, along};
        (void)box;
        c->SetAnchorMin({0, 0});
        c->SetAnchorMax({0, 0});
        Vec2 pivotPos = topLeft + c->Pivot() * s;
        c->SetOffsetMin(pivotPos - c->Pivot() * s);
        c->SetOffsetMax(c->OffsetMin() + s);
        along += (horizontal_ ? s.x : s.y) + spacing;
    }
}

}  // namespace engine
