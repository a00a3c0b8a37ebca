// The row on the same element takes `space` upright and twice that otherwise; a tablet keeps its own.
#include "shell/set_spacing_by_screen_orientation.hpp"

#include "engine/linear_layout.hpp"
#include "shell/game_controller.hpp"
#include "shell/screen_orientation.hpp"

namespace shell {

void SetSpacingByScreenOrientation::Apply() {
    const GameController* gc = GameController::gameController;
    if (!gc || gc->IsTablet()) return;
    auto* row = GetComponent<engine::HorizontalLayout>();
    if (!row) return;
    row->SetSpacing(IsUprightPortrait() ? space : 2 * space);
}

}  // namespace shell
