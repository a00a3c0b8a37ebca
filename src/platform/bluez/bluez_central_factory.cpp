// The desktop's central: BlueZ over D-Bus.
#include "platform/ble_central_factory.hpp"

#include "platform/bluez/bluez_central.hpp"

namespace platform {

std::unique_ptr<engine::BleCentral> MakeBleCentral(const BleCentralOptions& options) {
    return std::make_unique<BluezCentral>(options.bluezBus);
}

}  // namespace platform
