// Catmull-Rom outlines and point helpers.
#include "curves.hpp"

#include <cmath>

namespace assetgen {

namespace {

// Builds outlines by turning runs of points into cubic segments that pass through each point, and
// makes or mirrors such runs. The callers set the start point with MoveTo and guard the minimum
// point count, because the neighbour lookup needs at least two points.
void AddSegments(Path& p, const std::vector<Vec2>& pts, bool closed) {
    const std::size_t n = pts.size();
    auto at = [&](long i) -> Vec2 {
        // Adding n makes negative indices wrap: with 5 points, -1 gives 4.
        if (closed) return pts[static_cast<std::size_t>((i % static_cast<long>(n) + n) % n)];
        // An open end has no neighbour, so one is made by reflecting the second point through the
        // first.
        if (i < 0) return pts.front() * 2.0 - pts[1];
        if (i >= static_cast<long>(n)) return pts.back() * 2.0 - pts[n - 2];
        return pts[static_cast<std::size_t>(i)];
    };
    const long segs = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segs; ++i) {
        const Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // The tangent is half the neighbour distance and a cubic handle a third of that, hence one
        // sixth.
        p.CubicTo(p1 + (p2 - p0) * (1.0 / 6.0), p2 - (p3 - p1) * (1.0 / 6.0), p2);
    }
}

}  // namespace

Path SmoothClosed(const std::vector<Vec2>& points) {
    Path p;
    if (points.size() < 3) return p;
    p.MoveTo(points.front());
    AddSegments(p, points, true);
    return p.Close();
}

Path SmoothOpen(const std::vector<Vec2>& points) {
    Path p;
    if (points.size() < 2) return p;
    p.MoveTo(points.front());
    AddSegments(p, points, false);
    return p;
}

std::vector<Vec2> ArcPoints(Vec2 centre, double rx, double ry, double a0, double a1, int n) {
    std::vector<Vec2> out;
    // Yields n + 1 points; n must be above zero.
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        out.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return out;
}

std::vector<Vec2> MirroredReversed(const std::vector<Vec2>& points, double axis) {
    std::vector<Vec2> out;
    for (auto it = points.rbegin(); it != points.rend(); ++it) out.push_back({2.0 * axis - it->x, it->y});
    return out;
}

Path CurveThrough(Vec2 a, Vec2 b, Vec2 c) {
    Path p;
    // Heights -5, 9, -5 give a control at 23, and (-5 + 2 * 23 - 5) / 4 = 9.
    p.MoveTo(a).QuadTo(b * 2.0 - (a + c) * 0.5, c);
    return p;
}

}  // namespace assetgen

namespace assetgen {

Path RoundedPolygon(const std::vector<Vec2>& points, double radius) {
    Path p;
    const std::size_t n = points.size();
    if (n < 3) return p;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
        // Half an edge is the limit, so neighbouring corners cannot overlap.
        const double a = std::min(radius, Length(prev - cur) * 0.5), b = std::min(radius, Length(next - cur) * 0.5);
        const Vec2 in = cur + Normalized(prev - cur) * a, out = cur + Normalized(next - cur) * b;
        if (i == 0)
            p.MoveTo(in);
        else
            p.LineTo(in);
        p.QuadTo(cur, out);
    }
    return p.Close();
}

}  // namespace assetgen
