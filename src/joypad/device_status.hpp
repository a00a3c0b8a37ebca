// A joypad's connection status, as its connection controller keeps it and the menu reads it.
#pragma once

#include <cstdint>

namespace joypad {

enum class DeviceStatus : int32_t { CONNECT = 0, DISCONNECT = 1, DISCONNECTING = 2 };

}  // namespace joypad
