// The strip's width: from its left edge to the right edge of its last shown group.
#include "graphs/fit_strip_width.hpp"

#include <algorithm>

namespace graphs {

void FitStripWidth::ApplyLayout() {
    engine::Element* row = element();
    engine::Element* strip = row->Parent();
    if (!strip) return;
    float right = 0.0f;
    for (size_t i = row->ChildCount(); i-- > 0;) {
        engine::Element* c = row->Child(i);
        if (!c->ActiveSelf() || c->IsDestroyed()) continue;
        const engine::Rect r = c->RectInParent();
        right = r.Right() - row->LocalRect().x;
        break;
    }
    // The row stretches over the strip less its insets; the strip takes the row's extent.
    const float insets = strip->Size().x - row->Size().x;
    strip->SetWidth(std::max(minWidth, right + paddingRight + insets));
}

}  // namespace graphs
