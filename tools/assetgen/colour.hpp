// Straight-alpha colours in sRGB with the few mixes the painters need.
#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

struct Colour {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    static constexpr Colour Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    constexpr Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards black by t (0 keeps the colour).
    constexpr Colour Darker(float t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }
    // Towards white by t.
    constexpr Colour Lighter(float t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
};

constexpr Colour Mix(Colour x, Colour y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

namespace palette {
// The game's base palette (colour-blind safe).
constexpr Colour kBlue = Colour::Hex(0x0072B2);
constexpr Colour kOrange = Colour::Hex(0xE69F00);
constexpr Colour kSky = Colour::Hex(0x56B4E9);
constexpr Colour kGreen = Colour::Hex(0x009E73);
constexpr Colour kYellow = Colour::Hex(0xF0E442);
constexpr Colour kVermillion = Colour::Hex(0xD55E00);
constexpr Colour kPurple = Colour::Hex(0xCC79A7);
constexpr Colour kWhite = Colour::Hex(0xFFFFFF);
constexpr Colour kBlack = Colour::Hex(0x000000);
}  // namespace palette

}  // namespace assetgen
