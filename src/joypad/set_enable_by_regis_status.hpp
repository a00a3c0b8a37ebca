// Keeps an element visible only while a Nordic joypad is remembered in the settings store.
#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace joypad {

class SetEnableByRegisStatus : public engine::Component {
public:
    // The settings key the Nordic screen writes when a joypad is chosen.
    static constexpr std::string_view kDeviceNameKey = "deviceName";

    void OnShow() override;
};

}  // namespace joypad
