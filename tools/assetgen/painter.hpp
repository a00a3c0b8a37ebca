// Draws outlines in a drawing's own coordinates onto a canvas through a transform.
#pragma once

#include "canvas.hpp"
#include "path.hpp"

namespace assetgen {

// The face, avatar and icon painters draw in fixed design units (a face is 512 x 512);
// the painter maps them to whatever canvas and size the output needs.
class Painter {
public:
    Painter(Canvas& canvas, const Affine& transform = {});

    Painter Transformed(const Affine& local) const { return Painter(*canvas_, transform_ * local); }
    Canvas& Target() const { return *canvas_; }
    const Affine& Transform() const { return transform_; }

    Mask Shape(const Path& p, FillRule rule = FillRule::NonZero) const;
    Mask Stroke(const Path& p, double width) const { return Stroke(p, width, width, width); }
    Mask Stroke(const Path& p, double startWidth, double midWidth, double endWidth) const;
    // Blur and shift lengths in design units.
    Mask Blur(const Mask& m, double sigma) const { return m.Blurred(sigma * transform_.Scale()); }
    Mask Shift(const Mask& m, double dx, double dy) const;

    void Fill(const Mask& m, Colour c) const { canvas_->Fill(m, c); }
    void Fill(const Mask& m, const Shader& s) const { canvas_->Fill(m, s); }
    void Fill(const Path& p, Colour c) const { canvas_->Fill(Shape(p), c); }
    void Fill(const Path& p, const Shader& s) const { canvas_->Fill(Shape(p), s); }
    void StrokePath(const Path& p, double width, Colour c) const { canvas_->Fill(Stroke(p, width), c); }

    // Gradients given in design units.
    Shader Linear(Vec2 from, Vec2 to, Colour c0, Colour c1) const;
    // Elliptical gradient: c0 at the centre, c1 at the ellipse (rx, ry) and beyond.
    Shader Radial(Vec2 centre, double rx, double ry, Colour c0, Colour c1) const;

private:
    Canvas* canvas_;
    Affine transform_;
    Affine inverse_;
};

}  // namespace assetgen
