// A small scene of the engine's widgets, shown when the game's own scenes are not built in.
#pragma once

#include "engine/element.hpp"

namespace app {

void BuildDemoScene(engine::Element& root);

}  // namespace app
