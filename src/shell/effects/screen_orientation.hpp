// The one orientation the layouts call portrait: the device held upright.
#pragma once

#include "engine/services.hpp"

namespace shell {

// Upside-down portrait and both landscape orientations count as landscape.
inline bool IsUprightPortrait() { return engine::Display().CurrentOrientation() == engine::Orientation::Portrait; }

}  // namespace shell
