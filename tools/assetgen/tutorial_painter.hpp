// Paints the tutorial pages (pictures only; their texts come from the string tables).
#pragma once

#include <string>
#include <vector>

#include "canvas.hpp"

namespace assetgen {

class TutorialPainter {
public:
    // Page names in showing order: "tutorial_1_same", "tutorial_2_different", "tutorial_3_buttons".
    static const std::vector<std::string>& Names();
    // Paints page index (0-based) onto the canvas; a canvas taller than wide gets the
    // portrait layout (stacked instead of side by side).
    static bool Draw(Canvas& canvas, std::size_t page);
};

}  // namespace assetgen
