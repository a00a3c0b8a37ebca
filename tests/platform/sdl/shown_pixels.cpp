/*
 * Asks the X server for the window's present size, fetches that whole area as one image and
 * unpacks it row by row into 24-bit values. Each step that fails returns an empty Pixels.
 */
#include "shown_pixels.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sdltest {

Pixels ShownPixels(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    ::Display* display = info.info.x11.display;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, info.info.x11.window, &a)) return {};
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return {};
    Pixels p{a.width, a.height, {}};
    p.rgb.reserve(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
    // The mask drops whatever lies above the 24 colour bits, such as alpha.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) p.rgb.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return p;
}

}  // namespace sdltest
