// Scanline rasterizer and coverage mask operations.
#include "mask.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

// A Mask stores one float of coverage per pixel, row by row, for just a rectangle of its canvas.
// Fill produces that coverage from polygons, and the other operations combine, blur or move it,
// mostly by sizing a new rectangle first and then filling it. Negative sizes become 0 here, so
// callers may pass the difference of two bounds that do not overlap and get an empty mask. The
// pixels start at 0, and their count uses w_ and h_, which must therefore be declared before v_ in
// the class.
Mask::Mask(int canvasW, int canvasH, int x0, int y0, int w, int h)
    : cw_(canvasW),
      ch_(canvasH),
      x0_(x0),
      y0_(y0),
      w_(std::max(w, 0)),
      h_(std::max(h, 0)),
      v_(static_cast<std::size_t>(w_) * h_, 0.0f) {}

Mask Mask::Full(int canvasW, int canvasH) {
    Mask m(canvasW, canvasH, 0, 0, canvasW, canvasH);
    std::fill(m.v_.begin(), m.v_.end(), 1.0f);
    return m;
}

namespace {

// Edges are stored with the smaller y first, and dir keeps the original direction: 1 towards
// larger y, -1 towards smaller. An edge from (10, 4) to (0, 0) is kept as (0, 0) to (10, 4) with
// dir -1 and dxdy 2.5.
struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    int dir;
    double dxdy;
};

struct Crossing {
    double x;
    int dir;
};

}  // namespace

// Takes 16 sample lines per pixel row, finds where the edges cross each, and adds the spans
// between crossings to the row. Horizontal coverage within a sample line is computed from the
// span's ends, not sampled.
Mask Mask::Fill(const std::vector<Polyline>& polys, int canvasW, int canvasH, FillRule rule) {
    std::vector<Edge> edges;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Polyline& p : polys) {
        if (p.size() < 2) continue;
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The modulo joins the last point to the first, so every polygon is treated as closed.
            const Vec2 a = p[i], b = p[(i + 1) % p.size()];
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            // A horizontal edge counts for the bounds but has no single crossing with a sample
            // line, and its slope would divide by zero.
            if (a.y == b.y) continue;
            Edge e = a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1, 0.0} : Edge{b.x, b.y, a.x, a.y, -1, 0.0};
            e.dxdy = (e.x1 - e.x0) / (e.y1 - e.y0);
            edges.push_back(e);
        }
    }
    if (edges.empty()) return Mask(canvasW, canvasH, 0, 0, 0, 0);
    const int bx0 = std::clamp(static_cast<int>(std::floor(minX)), 0, canvasW);
    const int bx1 = std::clamp(static_cast<int>(std::ceil(maxX)) + 1, 0, canvasW);
    const int by0 = std::clamp(static_cast<int>(std::floor(minY)), 0, canvasH);
    const int by1 = std::clamp(static_cast<int>(std::ceil(maxY)) + 1, 0, canvasH);
    Mask m(canvasW, canvasH, bx0, by0, bx1 - bx0, by1 - by0);
    if (m.Empty()) return m;

    // Ordering by y0 lets next move forward only: each edge becomes active once, when the sample
    // line reaches it.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        if (a.y0 != b.y0) return a.y0 < b.y0;
        return a.x0 < b.x0;
    });
    constexpr int kSub = 16;
    constexpr float kWeight = 1.0f / kSub;
    // diff marks where full coverage starts and stops. Its highest index in use is w_, reached by
    // a span that ends at the right border.
    std::vector<float> diff(static_cast<std::size_t>(m.w_) + 2);
    std::vector<const Edge*> active;
    std::vector<Crossing> xs;
    std::size_t next = 0;
    const double left = bx0, right = bx1;
    for (int py = by0; py < by1; ++py) {
        float* row = &m.v_[static_cast<std::size_t>(py - by0) * m.w_];
        std::fill(diff.begin(), diff.end(), 0.0f);
        for (int s = 0; s < kSub; ++s) {
            const double y = py + (s + 0.5) / kSub;
            while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
            // An edge counts for y0 <= y < y1. Where two edges continue in the same direction
            // through a shared point, the crossing is thus found once, not twice.
            active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->y1 <= y; }),
                         active.end());
            xs.clear();
            for (const Edge* e : active)
                if (e->y0 <= y && y < e->y1) xs.push_back({e->x0 + (y - e->y0) * e->dxdy, e->dir});
            std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int winding = 0;
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                // NonZero adds up directions, so overlapping shapes drawn the same way round
                // merge. The other rule counts crossings and fills every second span.
                winding += rule == FillRule::NonZero ? xs[i].dir : 1;
                const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
                if (!inside) continue;
                const double xa = std::clamp(xs[i].x, left, right) - left;
                const double xb = std::clamp(xs[i + 1].x, left, right) - left;
                if (xb <= xa) continue;
                // The span's end pixels get partial coverage and the ones between go through diff.
                // For xa = 2.25 and xb = 5.5, pixel 2 gets 0.75 of a weight, pixels 3 and 4 a full
                // one and pixel 5 half.
                const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                if (ia == ib) {
                    row[std::min(ia, m.w_ - 1)] += static_cast<float>(xb - xa) * kWeight;
                    continue;
                }
                row[ia] += static_cast<float>(ia + 1 - xa) * kWeight;
                diff[ia + 1] += kWeight;
                diff[ib] -= kWeight;
                if (ib < m.w_) row[ib] += static_cast<float>(xb - ib) * kWeight;
            }
        }
        // The running sum spreads each start and stop mark over the pixels between them, so a long
        // span costs no more than a short one.
        float run = 0.0f;
        for (int x = 0; x < m.w_; ++x) {
            run += diff[x];
            row[x] = std::min(1.0f, row[x] + run);
        }
    }
    return m;
}

Mask& Mask::Scale(float s) {
    for (float& x : v_) x *= s;
    return *this;
}

namespace {

// One box pass of radius r along a line of n values with stride; out-of-range reads are 0.
void BoxPass(std::vector<float>& data, int n, int count, int stride, int lineStride, int r) {
    std::vector<float> line(n);
    const float inv = 1.0f / (2 * r + 1);
    for (int l = 0; l < count; ++l) {
        float* base = &data[static_cast<std::size_t>(l) * lineStride];
        // Works from a copy, because the results overwrite values that the window still has to
        // subtract later.
        for (int i = 0; i < n; ++i) line[i] = base[static_cast<std::size_t>(i) * stride];
        double sum = 0.0;
        // For i = 0 the window holds only elements 0 to r; the loop below then adds one at the
        // front and drops one at the back.
        for (int i = 0; i <= std::min(r, n - 1); ++i) sum += line[i];
        for (int i = 0; i < n; ++i) {
            base[static_cast<std::size_t>(i) * stride] = static_cast<float>(sum) * inv;
            const int add = i + r + 1, drop = i - r;
            if (add < n) sum += line[add];
            if (drop >= 0) sum -= line[drop];
        }
    }
}

}  // namespace

Mask Mask::Blurred(double sigma) const {
    if (Empty() || sigma <= 0.05) return *this;
    // Three box passes of this radius approximate a Gaussian of the given sigma.
    const int r = std::max(1, static_cast<int>(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2.0)));
    // Each pass spreads the coverage by r pixels, so three need 3 * r, and one more is spare.
    // Sigma 6 gives r = 6 and a pad of 19. The enlarged rectangle is still cut at the canvas
    // border.
    const int pad = 3 * r + 1;
    const int nx0 = std::max(0, x0_ - pad), ny0 = std::max(0, y0_ - pad);
    const int nx1 = std::min(cw_, x0_ + w_ + pad), ny1 = std::min(ch_, y0_ + h_ + pad);
    Mask out(cw_, ch_, nx0, ny0, nx1 - nx0, ny1 - ny0);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.Ref(x0_ + x, y0_ + y) = v_[static_cast<std::size_t>(y) * w_ + x];
    for (int pass = 0; pass < 3; ++pass) {
        // The first call runs along rows, the second along columns by stepping w_ values at a
        // time.
        BoxPass(out.v_, out.w_, out.h_, 1, out.w_, r);
        BoxPass(out.v_, out.h_, out.w_, out.w_, 1, r);
    }
    return out;
}

// Coverage moved off the canvas is dropped. A mask at x 10 to 30 shifted by -15 keeps x 0 to 15,
// and its pixel 0 reads the old pixel 15.
Mask Mask::Shifted(int dx, int dy) const {
    const int nx0 = std::clamp(x0_ + dx, 0, cw_), ny0 = std::clamp(y0_ + dy, 0, ch_);
    const int nx1 = std::clamp(x0_ + w_ + dx, 0, cw_), ny1 = std::clamp(y0_ + h_ + dy, 0, ch_);
    Mask out(cw_, ch_, nx0, ny0, nx1 - nx0, ny1 - ny0);
    for (int y = ny0; y < ny1; ++y)
        for (int x = nx0; x < nx1; ++x) out.Ref(x, y) = At(x - dx, y - dy);
    return out;
}

// Multiplies the coverages within the shared rectangle. Masks that do not overlap give a negative
// size and so an empty result.
Mask Intersect(const Mask& a, const Mask& b) {
    const int x0 = std::max(a.x0_, b.x0_), y0 = std::max(a.y0_, b.y0_);
    const int x1 = std::min(a.x0_ + a.w_, b.x0_ + b.w_), y1 = std::min(a.y0_ + a.h_, b.y0_ + b.h_);
    Mask out(a.cw_, a.ch_, x0, y0, x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.Ref(x, y) = a.At(x, y) * b.At(x, y);
    return out;
}

// Computes p + q - p * q, which stays within 1 for inputs from 0 to 1: 0.5 and 0.5 give 0.75. The
// early returns keep an empty mask's position from stretching the rectangle.
Mask Union(const Mask& a, const Mask& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x0_, b.x0_), y0 = std::min(a.y0_, b.y0_);
    const int x1 = std::max(a.x0_ + a.w_, b.x0_ + b.w_), y1 = std::max(a.y0_ + a.h_, b.y0_ + b.h_);
    Mask out(a.cw_, a.ch_, x0, y0, x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float p = a.At(x, y), q = b.At(x, y);
            out.Ref(x, y) = p + q - p * q;
        }
    return out;
}

// Keeps a's rectangle and scales each pixel by what b leaves free: 0.8 under a b of 0.25 becomes
// 0.6.
Mask Subtract(const Mask& a, const Mask& b) {
    Mask out = a;
    for (int y = a.y0_; y < a.y0_ + a.h_; ++y)
        for (int x = a.x0_; x < a.x0_ + a.w_; ++x) out.Ref(x, y) *= 1.0f - b.At(x, y);
    return out;
}

}  // namespace assetgen
