// Left end horizontally, top end vertically, as normalized positions of the scroll view.
#include "shell/effects/set_scroll_view_position_top.hpp"

#include "engine/scroll_rect.hpp"

namespace shell {

void SetScrollViewPosition_Top::OnShow() {
    if (auto* scroll = GetComponent<engine::ScrollRect>()) scroll->SetNormalizedPosition({0.0f, 1.0f});
}

}  // namespace shell
