// Paints the profile avatars: friendly animal heads on coloured discs, 256 x 256 design units.
#pragma once

#include <string>
#include <vector>

#include "painter.hpp"

namespace assetgen {

class AvatarPainter {
public:
    // Resource names of the avatars, stable forever: profiles store them.
    static const std::vector<std::string>& Names();
    // Paints the named avatar; false for an unknown name.
    static bool Draw(const Painter& p, const std::string& name);
};

}  // namespace assetgen
