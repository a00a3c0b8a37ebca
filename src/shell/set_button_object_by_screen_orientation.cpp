// A tablet keeps the landscape variant; a phone shows the portrait one only while held upright.
#include "shell/set_button_object_by_screen_orientation.hpp"

#include "shell/game_controller.hpp"
#include "shell/screen_orientation.hpp"

namespace shell {

void SetButtonObjectByScreenOrientation::Apply() {
    const GameController* gc = GameController::gameController;
    if (!gc) return;  // shown before the navigation controller exists
    const bool portrait = !gc->IsTablet() && IsUprightPortrait();
    if (button_portrait) button_portrait->SetActive(portrait);
    if (button_landscape) button_landscape->SetActive(!portrait);
}

}  // namespace shell
