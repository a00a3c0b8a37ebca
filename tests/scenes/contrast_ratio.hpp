// The contrast ratio of two colours, as the accessibility guidelines define it (1 to 21).
#pragma once

#include <cmath>
#include <utility>

#include "engine/geometry.hpp"

namespace {

double Luminance(engine::Color c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Ratio(engine::Color a, engine::Color b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

}  // namespace
