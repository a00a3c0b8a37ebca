// Which of SDL's renderers the window is drawn with: an OpenGL that the CPU rasterises costs far
// more than SDL's software renderer, which also shows only the rectangles that changed.
#pragma once

#include <string_view>

namespace platform {

// True for what an OpenGL or GLES context calls itself (GL_RENDERER) when the CPU draws it:
// Mesa's llvmpipe, softpipe and swrast, and SwiftShader.
bool IsCpuRasterisedGl(std::string_view glRenderer);

enum class RendererChoice {
    Keep,      // draw with the renderer SDL made
    Software,  // replace it with SDL's software renderer on the same window
};

// `renderer` is the name SDL gives the accelerated renderer it made ("opengl", "opengles2",
// "direct3d", ...), `glRenderer` what its GL context calls itself (empty when unknown), and
// `driverAsked` whether a renderer was asked for (SDL_RENDER_DRIVER, by the user or a hint):
// that one is always kept.
RendererChoice ChooseRenderer(std::string_view renderer, std::string_view glRenderer, bool driverAsked);

}  // namespace platform
