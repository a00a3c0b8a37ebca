// The display service: the screen's size in pixels and its density.
#pragma once

#include <SDL.h>

#include "engine/services.hpp"

namespace platform {

// Pixels per inch: overall, and measured along the width and the height.
struct ScreenDensity {
    float overall;
    float horizontal;
    float vertical;
};
// The density the display service reports: `given` (--dpi) on all three when above 0; else
// SDL_GetDisplayDPI's three figures (`reported`, null when SDL has none), each one missing
// taken from the overall figure, and 96 when that is missing too.
ScreenDensity ChooseDensity(float given, const float* reported);

// The renderer's output size, or the emulated screen's fixed one (--screen).
class SdlDisplay final : public engine::DisplayService {
public:
    // The emulated device turned: its reported sides change places.
    void SetFixedSize(int w, int h) {
        w_ = w;
        h_ = h;
    }
    SdlDisplay(SDL_Renderer* r, int fixedW, int fixedH, ScreenDensity density)
        : r_(r), w_(fixedW), h_(fixedH), density_(density) {}
    int Width() const override {
        if (w_) return w_;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        return w;
    }
    int Height() const override {
        if (h_) return h_;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        return h;
    }
    float Dpi() const override { return density_.overall; }
    float HorizontalDpi() const override { return density_.horizontal; }
    float VerticalDpi() const override { return density_.vertical; }

private:
    SDL_Renderer* r_;
    int w_, h_;
    ScreenDensity density_;
};

}  // namespace platform
