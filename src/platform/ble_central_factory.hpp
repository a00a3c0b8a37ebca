// The Bluetooth LE central of the platform the program is built for. The program asks for it
// here and never names it: each platform's library defines MakeBleCentral, and the program links
// whichever `platform_ble` stands for.
#pragma once

#include <memory>
#include <string>

#include "engine/ble_central.hpp"

namespace platform {

struct BleCentralOptions {
    // The desktop's: the D-Bus address of the BlueZ to use (a simulated joypad's); empty for the
    // system bus. Platforms without BlueZ ignore it.
    std::string bluezBus;
};

std::unique_ptr<engine::BleCentral> MakeBleCentral(const BleCentralOptions& options);

}  // namespace platform
