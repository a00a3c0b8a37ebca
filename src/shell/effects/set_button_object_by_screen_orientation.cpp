// A tablet keeps the landscape variant; a phone shows the portrait one only while held upright.
#include "shell/effects/set_button_object_by_screen_orientation.hpp"

#include "shell/effects/navigation_facts.hpp"
#include "shell/effects/screen_orientation.hpp"

namespace shell {

void SetButtonObjectByScreenOrientation::Apply() {
    const NavigationFacts* facts = NavigationFacts::Current();
    if (!facts) return;  // shown before the navigation controller exists
    const bool portrait = !facts->IsTablet() && IsUprightPortrait();
    if (button_portrait) button_portrait->SetActive(portrait);
    if (button_landscape) button_landscape->SetActive(!portrait);
}

}  // namespace shell
