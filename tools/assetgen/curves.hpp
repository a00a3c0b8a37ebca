// Smooth outlines through given points, the way the painters sketch organic shapes.
#pragma once

#include <vector>

#include "path.hpp"

namespace assetgen {

// A Catmull-Rom curve through the points, as cubic segments.
Path SmoothClosed(const std::vector<Vec2>& points);
Path SmoothOpen(const std::vector<Vec2>& points);
// Points on an ellipse from angle a0 to a1 (radians, y pointing down), both ends included.
std::vector<Vec2> ArcPoints(Vec2 centre, double rx, double ry, double a0, double a1, int n);
// The points mirrored about x = axis, in reverse order (to close a symmetric outline).
std::vector<Vec2> MirroredReversed(const std::vector<Vec2>& points, double axis);
// A quadratic through a, through b at its middle, to c.
Path CurveThrough(Vec2 a, Vec2 b, Vec2 c);

}  // namespace assetgen

namespace assetgen {

// A polygon whose corners are rounded by quadratic arcs of about the given radius.
Path RoundedPolygon(const std::vector<Vec2>& points, double radius);

}  // namespace assetgen
