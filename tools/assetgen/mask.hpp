// Coverage masks: anti-aliased fills of outlines and the operations that combine them.
#pragma once

#include <vector>

#include "path.hpp"

namespace assetgen {

enum class FillRule { NonZero, EvenOdd };

// Coverage in [0, 1] over a window of a canvas of size canvasW x canvasH; outside the
// window coverage is 0. Keeping only the window keeps small shapes cheap on big canvases.
class Mask {
public:
    Mask() = default;
    Mask(int canvasW, int canvasH, int x0, int y0, int w, int h);

    // Fills device-space polylines with 16 sub-scanlines per pixel and exact
    // horizontal coverage, so edges are smooth at any angle.
    static Mask Fill(const std::vector<Polyline>& polys, int canvasW, int canvasH, FillRule rule = FillRule::NonZero);
    static Mask Full(int canvasW, int canvasH);

    float At(int x, int y) const {
        x -= x0_;
        y -= y0_;
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0.0f;
        return v_[static_cast<std::size_t>(y) * w_ + x];
    }
    bool Empty() const { return w_ <= 0 || h_ <= 0; }
    int X0() const { return x0_; }
    int Y0() const { return y0_; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    int CanvasWidth() const { return cw_; }
    int CanvasHeight() const { return ch_; }

    Mask& Scale(float s);
    // Gaussian-like blur (three box passes) with the given standard deviation in pixels.
    Mask Blurred(double sigma) const;
    Mask Shifted(int dx, int dy) const;

    friend Mask Intersect(const Mask& a, const Mask& b);
    friend Mask Union(const Mask& a, const Mask& b);
    // a where b does not cover.
    friend Mask Subtract(const Mask& a, const Mask& b);

private:
    float& Ref(int x, int y) { return v_[static_cast<std::size_t>(y - y0_) * w_ + (x - x0_)]; }

    int cw_ = 0, ch_ = 0;
    int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
    std::vector<float> v_;
};

}  // namespace assetgen
