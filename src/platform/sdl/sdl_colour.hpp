// The engine's colours as SDL's bytes.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/geometry.hpp"

namespace platform {

inline Uint8 ColourByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
inline SDL_Color ToSdl(const engine::Color& c) { return {ColourByte(c.r), ColourByte(c.g), ColourByte(c.b), ColourByte(c.a)}; }

}  // namespace platform
