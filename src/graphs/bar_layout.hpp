// Small rectangle steps the graphs share: scale, re-parenting in place, children by name.
#pragma once

#include <string_view>

#include "engine/element.hpp"
#include "engine/text.hpp"

namespace graphs {

void SetScale(engine::Element* e, engine::Vec2 scale);
// Moves `e` under `parent` so that it stays where it is on screen, at the same size.
void ReattachKeepingWorld(engine::Element* e, engine::Element* parent);
// A direct child by name, or null; a quiet look-up for templates whose parts are optional.
engine::Element* ChildNamed(const engine::Element* e, std::string_view name);
// The text label on the direct child of that name, or null.
engine::Text* LabelOf(const engine::Element* e, std::string_view child);

}  // namespace graphs
