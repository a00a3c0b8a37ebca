// Vector outlines (lines, curves, ellipses, rounded rectangles) and their flattening.
#pragma once

#include <vector>

#include "geometry.hpp"

namespace assetgen {

using Polyline = std::vector<Vec2>;

// An outline made of sub-paths. Curves are kept as control points and flattened only
// when the outline is filled, so one path can be drawn at any size.
class Path {
public:
    Path& MoveTo(Vec2 p);
    Path& LineTo(Vec2 p);
    Path& QuadTo(Vec2 c, Vec2 p);
    Path& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    Path& Close();

    Path& AddEllipse(Vec2 centre, double rx, double ry, double angle = 0.0);
    Path& AddCircle(Vec2 centre, double r) { return AddEllipse(centre, r, r); }
    Path& AddRoundedRect(double x, double y, double w, double h, double r);
    Path& AddPolygon(const std::vector<Vec2>& points);
    Path& AddPath(const Path& other);

    Path Transformed(const Affine& t) const;
    // Each sub-path as a polyline whose distance from the true curve stays under tolerance.
    std::vector<Polyline> Flatten(double tolerance) const;
    // Each sub-path with a flag saying whether it was closed.
    std::vector<std::pair<Polyline, bool>> FlattenWithClosure(double tolerance) const;

    bool Empty() const { return subpaths_.empty(); }

private:
    enum class Kind { Line, Quad, Cubic };
    struct Segment {
        Kind kind;
        Vec2 c1, c2, p;
    };
    struct SubPath {
        Vec2 start;
        std::vector<Segment> segments;
        bool closed = false;
    };
    std::vector<SubPath> subpaths_;
};

// Outline of a stroke along the centre line with round caps and joins, as disjoint pieces
// that all wind the same way, so a non-zero fill gives their union. Width may taper:
// it runs from startWidth over midWidth (at the middle of the length) to endWidth.
Path StrokeOutline(const Path& centre, double startWidth, double midWidth, double endWidth, double tolerance);
inline Path StrokeOutline(const Path& centre, double width, double tolerance) {
    return StrokeOutline(centre, width, width, width, tolerance);
}

}  // namespace assetgen
