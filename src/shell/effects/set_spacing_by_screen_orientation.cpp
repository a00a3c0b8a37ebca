// The row on the same element takes `space` upright and twice that otherwise; a tablet keeps its own.
#include "shell/effects/set_spacing_by_screen_orientation.hpp"

#include "engine/linear_layout.hpp"
#include "shell/effects/navigation_facts.hpp"
#include "shell/effects/screen_orientation.hpp"

namespace shell {

void SetSpacingByScreenOrientation::Apply() {
    const NavigationFacts* facts = NavigationFacts::Current();
    if (!facts || facts->IsTablet()) return;
    auto* row = GetComponent<engine::HorizontalLayout>();
    if (!row) return;
    row->SetSpacing(IsUprightPortrait() ? space : 2 * space);
}

}  // namespace shell
