// What the X server shows of an SDL window, read back with Xlib (kept apart: Xlib's macros clash
// with the engine's and GoogleTest's names).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sdltest {

// A picture as 0xRRGGBB pixels, row after row.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
};

// Empty where the window is not on X11.
Pixels ShownPixels(SDL_Window* window);

}  // namespace sdltest
