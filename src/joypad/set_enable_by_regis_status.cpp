// Decides on every activation, so a joypad forgotten while the element shows stays until next time.
#include "joypad/set_enable_by_regis_status.hpp"

#include "engine/element.hpp"
#include "engine/services.hpp"

namespace joypad {

void SetEnableByRegisStatus::OnShow() {
    if (!engine::Settings().HasKey(kDeviceNameKey)) element()->SetActive(false);
}

}  // namespace joypad
