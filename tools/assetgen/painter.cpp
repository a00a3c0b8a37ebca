// Painting outlines and gradients through a design-to-device transform.
#include "painter.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Maps design-space outlines and gradients to device pixels. Shapes are transformed before they
// are flattened, so the flattening tolerance is in device pixels. Gradients go the other way: each
// device point passes through the inverse made here once per painter. A zero determinant yields an
// all-zero inverse, which sends every pixel to the design origin rather than dividing by zero.
Affine Inverse(const Affine& t) {
    const double det = t.a * t.d - t.b * t.c;
    const double id = det != 0.0 ? 1.0 / det : 0.0;
    Affine r{t.d * id, -t.b * id, -t.c * id, t.a * id, 0.0, 0.0};
    r.e = -(r.a * t.e + r.c * t.f);
    r.f = -(r.b * t.e + r.d * t.f);
    return r;
}

float Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return static_cast<float>(t * t * (3.0 - 2.0 * t));
}

}  // namespace

Painter::Painter(Canvas& canvas, const Affine& transform)
    : canvas_(&canvas), transform_(transform), inverse_(Inverse(transform)) {}

Mask Painter::Shape(const Path& p, FillRule rule) const {
    return Mask::Fill(p.Transformed(transform_).Flatten(0.08), canvas_->Width(), canvas_->Height(), rule);
}

Mask Painter::Stroke(const Path& p, double startWidth, double midWidth, double endWidth) const {
    // StrokeOutline works in design units, so the 0.08 pixel tolerance is divided by the scale: at
    // scale 0.5 it becomes 0.16.
    const double tol = 0.08 / std::max(transform_.Scale(), 1e-6);
    return Shape(StrokeOutline(p, startWidth, midWidth, endWidth, tol));
}

Mask Painter::Shift(const Mask& m, double dx, double dy) const {
    // Subtracting the mapped origin cancels the translation and leaves just the offset, which is
    // then rounded to whole pixels.
    const Vec2 o = transform_.Apply({0, 0}), d = transform_.Apply({dx, dy});
    return m.Shifted(static_cast<int>(std::lround(d.x - o.x)), static_cast<int>(std::lround(d.y - o.y)));
}

Shader Painter::Linear(Vec2 from, Vec2 to, Colour c0, Colour c1) const {
    const Affine inv = inverse_;
    const Vec2 axis = to - from;
    // With from equal to to, the floor avoids 0/0 and the fill is plain c0.
    const double len2 = std::max(Dot(axis, axis), 1e-12);
    return [=](double x, double y) {
        const Vec2 p = inv.Apply({x, y});
        return Mix(c0, c1, Smooth(Dot(p - from, axis) / len2));
    };
}

Shader Painter::Radial(Vec2 centre, double rx, double ry, Colour c0, Colour c1) const {
    const Affine inv = inverse_;
    return [=](double x, double y) {
        const Vec2 p = inv.Apply({x, y});
        const double dx = (p.x - centre.x) / rx, dy = (p.y - centre.y) / ry;
        return Mix(c0, c1, Smooth(std::sqrt(dx * dx + dy * dy)));
    };
}

}  // namespace assetgen
