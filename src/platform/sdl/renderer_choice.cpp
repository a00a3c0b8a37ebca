/*
 * Picks between the renderer SDL made and its software one, by searching the GL context's own name
 * for words that CPU rasterisers use.
 */
#include "platform/sdl/renderer_choice.hpp"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    // std::tolower takes no negative value but EOF, so a char above 127 must become unsigned
    // first.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

bool IsGlRenderer(std::string_view renderer) {
    return renderer == "opengl" || renderer == "opengles2" || renderer == "opengles";
}

}  // namespace

bool IsCpuRasterisedGl(std::string_view glRenderer) {
    // "Software Rasterizer" is what Mesa's older swrast driver calls itself.
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (ContainsIgnoringCase(glRenderer, name)) return true;
    return false;
}

RendererChoice ChooseRenderer(std::string_view renderer, std::string_view glRenderer, bool driverAsked) {
    if (driverAsked || !IsGlRenderer(renderer)) return RendererChoice::Keep;
    // An empty name contains none of the words, so an unknown context keeps its renderer.
    return IsCpuRasterisedGl(glRenderer) ? RendererChoice::Software : RendererChoice::Keep;
}

}  // namespace platform
