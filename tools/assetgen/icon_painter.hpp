// Paints the interface sprites: white icons on transparent ground (the engine tints them)
// in 128 x 128 design units, plus the coloured answer marks.
#pragma once

#include <string>
#include <vector>

#include "painter.hpp"

namespace assetgen {

class IconPainter {
public:
    // Names of the white icons ("icon_back", "icon_check", ...).
    static const std::vector<std::string>& Names();
    // Paints the named icon in white; false for an unknown name.
    static bool Draw(const Painter& p, const std::string& name);

    // The "same" mark: a white check on a green disc, with an "=" badge (256 x 256 units).
    static void DrawSameMark(const Painter& p);
    // The "different" mark: a white cross on an orange disc, with a "≠" badge.
    static void DrawDifferentMark(const Painter& p);
    // A white "=" or "≠" sign in a 128-unit box.
    static void DrawEquals(const Painter& p, bool crossed, Colour c);
    // Keyboard key cap with a letter (A or S) drawn as strokes, in a 128-unit box.
    static void DrawKey(const Painter& p, char letter);
};

}  // namespace assetgen
