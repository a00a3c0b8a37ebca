// Vector outlines and their flattening into polylines.
#include "path.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Builds outlines as sub-paths of lines and curves, then turns them into polylines for filling.
// The builder calls append to the last sub-path, so their order matters, and they return the path
// for chaining. Flattening replaces each curve with enough straight steps to meet a tolerance.
// Stroking flattens a centre line and covers it with discs and quads, all wound the same way,
// which go into a new path that can be filled like any other.
Path& Path::MoveTo(Vec2 p) {
    subpaths_.push_back(SubPath{p, {}, false});
    return *this;
}

Path& Path::LineTo(Vec2 p) {
    // With no sub-path yet, the point becomes the start and no segment is added.
    if (subpaths_.empty()) return MoveTo(p);
    subpaths_.back().segments.push_back({Kind::Line, {}, {}, p});
    return *this;
}

Path& Path::QuadTo(Vec2 c, Vec2 p) {
    // An empty path starts at the control point, so the curve still has a first point.
    if (subpaths_.empty()) MoveTo(c);
    subpaths_.back().segments.push_back({Kind::Quad, c, {}, p});
    return *this;
}

Path& Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    if (subpaths_.empty()) MoveTo(c1);
    subpaths_.back().segments.push_back({Kind::Cubic, c1, c2, p});
    return *this;
}

Path& Path::Close() {
    // Sets a flag and adds no segment; another LineTo without a MoveTo would still extend this
    // same sub-path.
    if (!subpaths_.empty()) subpaths_.back().closed = true;
    return *this;
}

Path& Path::AddEllipse(Vec2 centre, double rx, double ry, double angle) {
    // Four cubic quarters; kappa puts the midpoint of each quarter on the ellipse.
    constexpr double k = 0.5522847498307936;
    // The right-hand factor applies first, so the ellipse turns about its own centre before it is
    // moved there.
    const Affine t = Affine::Translate(centre.x, centre.y) * Affine::Rotation(angle);
    auto p = [&](double x, double y) { return t.Apply({x, y}); };
    MoveTo(p(rx, 0));
    CubicTo(p(rx, ry * k), p(rx * k, ry), p(0, ry));
    CubicTo(p(-rx * k, ry), p(-rx, ry * k), p(-rx, 0));
    CubicTo(p(-rx, -ry * k), p(-rx * k, -ry), p(0, -ry));
    CubicTo(p(rx * k, -ry), p(rx, -ry * k), p(rx, 0));
    return Close();
}

Path& Path::AddRoundedRect(double x, double y, double w, double h, double r) {
    // Limiting the radius to half the shorter side keeps opposite corners from overlapping: a 100
    // x 40 rectangle with r = 30 gets r = 20. A negative radius becomes 0.
    r = std::clamp(r, 0.0, std::min(w, h) * 0.5);
    constexpr double k = 0.5522847498307936;
    const double x1 = x + w, y1 = y + h;
    MoveTo({x + r, y});
    LineTo({x1 - r, y});
    CubicTo({x1 - r + r * k, y}, {x1, y + r - r * k}, {x1, y + r});
    LineTo({x1, y1 - r});
    CubicTo({x1, y1 - r + r * k}, {x1 - r + r * k, y1}, {x1 - r, y1});
    LineTo({x + r, y1});
    CubicTo({x + r - r * k, y1}, {x, y1 - r + r * k}, {x, y1 - r});
    LineTo({x, y + r});
    CubicTo({x, y + r - r * k}, {x + r - r * k, y}, {x + r, y});
    return Close();
}

Path& Path::AddPolygon(const std::vector<Vec2>& points) {
    if (points.empty()) return *this;
    MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
    return Close();
}

Path& Path::AddPath(const Path& other) {
    subpaths_.insert(subpaths_.end(), other.subpaths_.begin(), other.subpaths_.end());
    return *this;
}

Path Path::Transformed(const Affine& t) const {
    // Works on a copy. Control points can be mapped directly because an affine map of a Bezier
    // curve is the curve of the mapped points; the unused ones of a line are mapped too, without
    // effect.
    Path out = *this;
    for (SubPath& s : out.subpaths_) {
        s.start = t.Apply(s.start);
        for (Segment& g : s.segments) {
            g.c1 = t.Apply(g.c1);
            g.c2 = t.Apply(g.c2);
            g.p = t.Apply(g.p);
        }
    }
    return out;
}

std::vector<std::pair<Polyline, bool>> Path::FlattenWithClosure(double tolerance) const {
    std::vector<std::pair<Polyline, bool>> out;
    // The floor keeps a zero or negative tolerance out of the divisions below.
    tolerance = std::max(tolerance, 1e-4);
    for (const SubPath& s : subpaths_) {
        Polyline line{s.start};
        Vec2 cur = s.start;
        for (const Segment& g : s.segments) {
            if (g.kind == Kind::Line) {
                line.push_back(g.p);
            } else if (g.kind == Kind::Quad) {
                // The second difference bounds the chord error of uniform steps.
                const double dd = Length(cur - g.c1 * 2.0 + g.p);
                // Uniform steps leave an error of at most dd / (4 n^2), solved here for n. With dd
                // = 30 and tolerance 0.08, sqrt(93.75) is about 9.7, giving 10 steps.
                const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.25 * dd / tolerance))), 1, 2000);
                // Starts at 1 because the curve's first point is already in the line; the last
                // step has t = 1 and lands on g.p.
                for (int i = 1; i <= n; ++i) {
                    const double t = static_cast<double>(i) / n, u = 1.0 - t;
                    line.push_back(cur * (u * u) + g.c1 * (2 * u * t) + g.p * (t * t));
                }
            } else {
                // A cubic's second derivative varies linearly between these two differences, so
                // the larger one bounds it. The factor becomes 0.75: dd = 30 at tolerance 0.08
                // needs 17 steps.
                const double dd = std::max(Length(cur - g.c1 * 2.0 + g.c2), Length(g.c1 - g.c2 * 2.0 + g.p));
                const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * dd / tolerance))), 1, 2000);
                for (int i = 1; i <= n; ++i) {
                    const double t = static_cast<double>(i) / n, u = 1.0 - t;
                    line.push_back(cur * (u * u * u) + g.c1 * (3 * u * u * t) + g.c2 * (3 * u * t * t) + g.p * (t * t * t));
                }
            }
            cur = g.p;
        }
        // The start point is not repeated for a closed sub-path; callers that need the closing
        // edge must use the flag.
        out.emplace_back(std::move(line), s.closed);
    }
    return out;
}

std::vector<Polyline> Path::Flatten(double tolerance) const {
    std::vector<Polyline> out;
    for (auto& [line, closed] : FlattenWithClosure(tolerance)) {
        (void)closed;
        out.push_back(std::move(line));
    }
    return out;
}

namespace {

double SignedArea(const Polyline& p) {
    double a = 0.0;
    // Shoelace sum, with j trailing i and beginning at the last point so that the closing edge
    // counts. (0,0), (1,0), (1,1) gives +0.5.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5;
}

void AddOriented(Path& out, Polyline poly) {
    if (poly.size() < 3) return;
    // Overlapping pieces of opposite winding would cancel to zero under a non-zero fill and leave
    // holes, so negative areas are reversed.
    if (SignedArea(poly) < 0.0) std::reverse(poly.begin(), poly.end());
    out.AddPolygon(poly);
}

void AddDisc(Path& out, Vec2 c, double r, double tolerance) {
    if (r <= 0.0) return;
    // Enough sides that the polygon stays within tolerance of the circle.
    const double step = 2.0 * std::acos(std::clamp(1.0 - tolerance / r, -1.0, 1.0));
    const int n = std::clamp(static_cast<int>(std::ceil(2.0 * kPi / std::max(step, 1e-3))), 8, 256);
    Polyline poly;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * kPi * i / n;
        poly.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    AddOriented(out, std::move(poly));
}

}  // namespace

// Measures the distance along each flattened sub-path to find the width at every point, then emits
// a disc per point and a quad per edge.
Path StrokeOutline(const Path& centre, double startWidth, double midWidth, double endWidth, double tolerance) {
    Path out;
    for (auto& [line, closed] : centre.FlattenWithClosure(tolerance)) {
        Polyline pts;
        // Drops repeated points, since a zero-length edge has no direction to take a normal from.
        for (const Vec2& p : line)
            if (pts.empty() || Length(p - pts.back()) > 1e-9) pts.push_back(p);
        // Adds the closing edge, unless the line already ends at its start or has too few points
        // to enclose anything.
        if (closed && pts.size() > 2 && Length(pts.front() - pts.back()) > 1e-9) pts.push_back(pts.front());
        if (pts.empty()) continue;
        std::vector<double> along(pts.size(), 0.0);
        for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Length(pts[i] - pts[i - 1]);
        const double total = std::max(along.back(), 1e-9);
        // Each half eases towards the middle width. With widths 2, 10 and 4, t = 0.25 gives 2 + 8
        // * 0.75 = 8, so a radius of 4. Negative widths count as 0.
        auto radius = [&](std::size_t i) {
            const double t = along[i] / total;
            // A quadratic through the three widths gives a smooth taper.
            const double w = t < 0.5 ? startWidth + (midWidth - startWidth) * (1 - (1 - 2 * t) * (1 - 2 * t))
                                     : endWidth + (midWidth - endWidth) * (1 - (2 * t - 1) * (2 * t - 1));
            return 0.5 * std::max(w, 0.0);
        };
        // A sub-path reduced to one point becomes a dot of the start width, because its distance
        // along is 0.
        if (pts.size() == 1) {
            AddDisc(out, pts[0], radius(0), tolerance);
            continue;
        }
        // The discs form the round caps and also fill the wedges between neighbouring quads at
        // bends.
        for (std::size_t i = 0; i < pts.size(); ++i) AddDisc(out, pts[i], radius(i), tolerance);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const Vec2 n = Perp(Normalized(pts[i] - pts[i - 1]));
            const double r0 = radius(i - 1), r1 = radius(i);
            AddOriented(out, {pts[i - 1] + n * r0, pts[i] + n * r1, pts[i] - n * r1, pts[i - 1] - n * r0});
        }
    }
    return out;
}

}  // namespace assetgen
