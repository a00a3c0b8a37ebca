// How a player's name is shown on a label: the stored name is never changed for it.
#pragma once

#include <string>
#include <string_view>

#include "engine/text.hpp"

namespace profiles {

// The name with each control character (C0, DEL, C1) shown as a space; a name read from a file
// may hold any of them, and a font draws them as boxes.
std::string DisplayName(std::string_view name);

// Shows the name on the label as every name label does: one line cut with "…" to the label's
// box, colour tags shown as typed, control characters as spaces.
void ShowName(engine::Text& label, std::string_view name);
// The same, in as many lines as the label's box holds (two, where a name is the point of the
// place): cut only where the whole name does not fit, keeping its end after the "…". The
// label's own shrinkToFit and minFontSize decide how small it may get first.
void ShowNameInLines(engine::Text& label, std::string_view name);

}  // namespace profiles
