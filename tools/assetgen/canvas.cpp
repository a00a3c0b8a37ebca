// Compositing of masks and pictures onto an RGBA canvas.
#include "canvas.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Composites onto premultiplied float pixels with source-over, where new paint is weighted by its
// alpha and the old pixel keeps the remaining share. Straight colours are multiplied by alpha on
// the way in and divided by it again in At and ToRgba8. Painting clips to the canvas bounds,
// whereas At expects coordinates inside them.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

void Canvas::Clear(Colour c) {
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

void Canvas::Fill(const Mask& m, Colour c) {
    Fill(m, [c](double, double) { return c; });
}

void Canvas::Fill(const Mask& m, const Shader& shader) {
    // Clamping to the overlap of mask and canvas lets a mask hang over any edge; no overlap leaves
    // both loops empty.
    const int x0 = std::max(0, m.X0()), y0 = std::max(0, m.Y0());
    const int x1 = std::min(w_, m.X0() + m.Width()), y1 = std::min(h_, m.Y0() + m.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float cov = m.At(x, y);
            if (cov <= 0.0f) continue;
            const Colour c = shader(x + 0.5, y + 0.5);
            const float a = std::clamp(c.a * cov, 0.0f, 1.0f);
            float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            // White at alpha 0.5 over opaque black gives 1 * 0.5 + 0 * 0.5 = 0.5, and alpha 0.5 +
            // 1 * 0.5 = 1.
            p[0] = c.r * a + p[0] * (1 - a);
            p[1] = c.g * a + p[1] * (1 - a);
            p[2] = c.b * a + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
}

void Canvas::Erase(const Mask& m) {
    const int x0 = std::max(0, m.X0()), y0 = std::max(0, m.Y0());
    const int x1 = std::min(w_, m.X0() + m.Width()), y1 = std::min(h_, m.Y0() + m.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float keep = 1.0f - std::clamp(m.At(x, y), 0.0f, 1.0f);
            float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            // Scaling colour and alpha alike keeps the premultiplied form, so what remains keeps
            // its hue.
            for (int k = 0; k < 4; ++k) p[k] *= keep;
        }
}

void Canvas::Draw(const Canvas& src, double x, double y, double scale) {
    const int dx0 = std::max(0, static_cast<int>(std::floor(x)));
    const int dy0 = std::max(0, static_cast<int>(std::floor(y)));
    const int dx1 = std::min(w_, static_cast<int>(std::ceil(x + src.w_ * scale)));
    const int dy1 = std::min(h_, static_cast<int>(std::ceil(y + src.h_ * scale)));
    // The scale must be above zero, since source positions are found by dividing by it.
    const double inv = 1.0 / scale;
    for (int py = dy0; py < dy1; ++py)
        for (int pxl = dx0; pxl < dx1; ++pxl) {
            // Average the source texels under this destination pixel (area filter).
            const double sx0 = (pxl - x) * inv, sx1 = (pxl + 1 - x) * inv;
            const double sy0 = (py - y) * inv, sy1 = (py + 1 - y) * inv;
            float acc[4] = {0, 0, 0, 0};
            double wsum = 0.0;
            for (int sy = std::max(0, static_cast<int>(std::floor(sy0)));
                 sy < std::min(src.h_, static_cast<int>(std::ceil(sy1))); ++sy) {
                // Length of the texel that lies inside the footprint. At scale 0.5 and y = 0, row
                // 0 covers source 0 to 2, so texels 0 and 1 weigh 1 each.
                const double wy = std::min<double>(sy + 1, sy1) - std::max<double>(sy, sy0);
                if (wy <= 0) continue;
                for (int sx = std::max(0, static_cast<int>(std::floor(sx0)));
                     sx < std::min(src.w_, static_cast<int>(std::ceil(sx1))); ++sx) {
                    const double wx = std::min<double>(sx + 1, sx1) - std::max<double>(sx, sx0);
                    if (wx <= 0) continue;
                    const float* s = &src.px_[(static_cast<std::size_t>(sy) * src.w_ + sx) * 4];
                    const float wgt = static_cast<float>(wx * wy);
                    for (int k = 0; k < 4; ++k) acc[k] += s[k] * wgt;
                    wsum += wx * wy;
                }
            }
            (void)wsum;
            // A footprint holds 1 / scale squared texels, so this turns the sum into an average:
            // at scale 0.5, four texels times 0.25. Pixels partly outside the source gather less
            // and fade at the rim.
            const float norm = static_cast<float>(scale * scale);
            float* p = &px_[(static_cast<std::size_t>(py) * w_ + pxl) * 4];
            const float a = std::clamp(acc[3] * norm, 0.0f, 1.0f);
            for (int k = 0; k < 3; ++k) p[k] = acc[k] * norm + p[k] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
}

Colour Canvas::At(int x, int y) const {
    const float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    if (p[3] <= 0.0f) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<unsigned char> Canvas::ToRgba8() const {
    std::vector<unsigned char> out(static_cast<std::size_t>(w_) * h_ * 4);
    auto q = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < out.size(); i += 4) {
        const float a = px_[i + 3];
        const unsigned char qa = q(a);
        // An alpha that rounds to zero clears the whole pixel, which also keeps the division below
        // away from zero.
        if (qa == 0) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        for (int k = 0; k < 3; ++k) out[i + k] = q(px_[i + k] / a);
        out[i + 3] = qa;
    }
    return out;
}

Canvas Canvas::FromRgba8(int w, int h, const std::vector<unsigned char>& rgba) {
    Canvas c(w, h);
    // Stops at the shorter buffer; pixels without data stay transparent.
    for (std::size_t i = 0; i + 3 < rgba.size() && i < c.px_.size(); i += 4) {
        const float a = rgba[i + 3] / 255.0f;
        for (int k = 0; k < 3; ++k) c.px_[i + k] = rgba[i + k] / 255.0f * a;
        c.px_[i + 3] = a;
    }
    return c;
}

}  // namespace assetgen
