// The stored name came from the air once: it is shown as written, never as markup.
#include "joypad/remembered_joypad_label.hpp"

#include "engine/services.hpp"
#include "joypad/device_controller.hpp"
#include "joypad/joypad_words.hpp"

namespace joypad {

void RememberedJoypadLabel::OnShow() {
    engine::Text* t = label ? label : GetComponent<engine::Text>();
    if (!t) return;
    t->richText = false;
    t->text = CutName(engine::Settings().GetString(DeviceController::kDeviceNameKey));
}

}  // namespace joypad
