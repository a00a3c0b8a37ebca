// Button clicks and state tints.
#include "engine/button.hpp"

namespace engine {

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Image>();
    UpdateTint();
}

void Button::OnHide() { pressed_ = false; }

void Button::OnFrame() { UpdateTint(); }

void Button::UpdateTint() {
    if (!targetGraphic) return;
    targetGraphic->stateTint = !interactable ? disabledTint : pressed_ ? pressedTint : kWhite;
}

void Button::Click() {
    if (!interactable) return;
    // A handler may change the list (or destroy this screen): run a copy.
    auto handlers = onClick;
    for (auto& h : handlers)
        if (h) h();
}

}  // namespace engine
