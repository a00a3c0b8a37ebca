// An OpenGL that the CPU draws is replaced by the software renderer, unless a renderer was asked for.
#include "platform/sdl/renderer_choice.hpp"

#include <gtest/gtest.h>

namespace {

using platform::ChooseRenderer;
using platform::RendererChoice;

TEST(RendererChoice, ACpuDrawnGlGivesWayUnlessAskedFor) {
    struct Case {
        const char* renderer;
        const char* glRenderer;
        bool asked;
        RendererChoice expected;
    };
    constexpr auto Keep = RendererChoice::Keep;
    constexpr auto Software = RendererChoice::Software;
    const Case cases[] = {
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false, Software},
        {"opengles2", "llvmpipe (LLVM 15.0.6, 256 bits)", false, Software},
        {"opengles", "softpipe", false, Software},
        {"opengl", "Mesa X11 swrast", false, Software},
        {"opengl", "Software Rasterizer", false, Software},
        {"opengles2", "Google SwiftShader", false, Software},
        {"opengles2", "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", false, Software},
        {"opengl", "LLVMPIPE", false, Software},
        // Asked for by name (SDL_RENDER_DRIVER), it stays whatever draws it.
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true, Keep},
        {"opengles2", "Google SwiftShader", true, Keep},
        // A GPU.
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, Keep},
        {"opengles2", "Adreno (TM) 640", false, Keep},
        {"opengles2", "Mali-G78", false, Keep},
        {"opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false, Keep},
        // GL that would not say what it is: nothing known against it.
        {"opengl", "", false, Keep},
        // Renderers that are not GL have no GL renderer to judge.
        {"direct3d", "llvmpipe", false, Keep},
        {"metal", "", false, Keep},
        {"software", "", false, Keep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRenderer(c.renderer, c.glRenderer, c.asked), c.expected)
            << c.renderer << " / \"" << c.glRenderer << "\"" << (c.asked ? ", asked for" : "");
}

}  // namespace
