// The automation view: every shown element with its rectangle, text and kind of control, as JSON.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.hpp"

namespace platform {

// `toWindow` maps canvas units to window pixels. The frame number is not part of the text,
// so that callers can tell whether the tree changed.
std::string DescribeShownTree(engine::Engine& engine, const std::function<engine::Rect(const engine::Rect&)>& toWindow);

}  // namespace platform
