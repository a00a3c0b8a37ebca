// Points and affine transforms shared by the asset generators' drawing code.
#pragma once

#include <cmath>

namespace assetgen {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(double s, Vec2 a) { return {a.x * s, a.y * s}; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }
inline Vec2 Normalized(Vec2 a) {
    const double l = Length(a);
    return l > 0.0 ? a * (1.0 / l) : Vec2{0.0, 0.0};
}
inline Vec2 Perp(Vec2 a) { return {-a.y, a.x}; }

// x' = a x + c y + e, y' = b x + d y + f (the usual 2 x 3 matrix in column order).
struct Affine {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // The factor by which lengths grow on average; strokes and blurs scale with it.
    double Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

    static Affine Translate(double x, double y) { return {1.0, 0.0, 0.0, 1.0, x, y}; }
    static Affine Scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
    static Affine Rotation(double radians) {
        const double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0.0, 0.0};
    }
    // Rotation about a point.
    static Affine RotationAbout(double radians, Vec2 centre) {
        return Translate(centre.x, centre.y) * Rotation(radians) * Translate(-centre.x, -centre.y);
    }
    // Mirror image about the vertical line x = axis.
    static Affine MirrorX(double axis) { return {-1.0, 0.0, 0.0, 1.0, 2.0 * axis, 0.0}; }

    // (l * r) applies r first, then l.
    friend Affine operator*(const Affine& l, const Affine& r) {
        return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,       l.a * r.c + l.c * r.d,
                l.b * r.c + l.d * r.d, l.a * r.e + l.c * r.f + l.e, l.b * r.e + l.d * r.f + l.f};
    }
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace assetgen
