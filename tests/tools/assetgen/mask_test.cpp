// Mask: filled outlines cover exactly their area at any sub-pixel position; fill rules; blur.
#include <gtest/gtest.h>

#include <cmath>

#include "mask.hpp"
#include "path.hpp"

namespace assetgen {
namespace {

// Adds up coverage in pixels, which makes the sum an area. It walks the mask's own bounds, which
// need not begin at 0.
double Total(const Mask& m) {
    double sum = 0.0;
    for (int y = m.Y0(); y < m.Y0() + m.Height(); ++y)
        for (int x = m.X0(); x < m.X0() + m.Width(); ++x) sum += m.At(x, y);
    return sum;
}

// Flattens curves to within 0.05 and fills on a 64 × 64 area; shapes in these tests must fit
// inside it or their area would be cut.
Mask FillPath(const Path& p, FillRule rule = FillRule::NonZero) { return Mask::Fill(p.Flatten(0.05), 64, 64, rule); }

TEST(MaskFill, RectangleCoversItsAreaAtAnyOffset) {
    // The sizes include slivers thinner than a pixel. The tolerance grows with the width: 10 × 10
    // to 30 × 22 allows 20 / 16 + 0.01 = 1.26 on an area of 240.
    const struct {
        double x, y, w, h;
    } cases[] = {{10, 10, 20, 12}, {10.25, 9.5, 10.5, 7.25}, {3.33, 20.1, 0.4, 15}, {0.75, 0.75, 40.5, 0.3}};
    for (const auto& c : cases) {
        Path p;
        p.AddPolygon({{c.x, c.y}, {c.x + c.w, c.y}, {c.x + c.w, c.y + c.h}, {c.x, c.y + c.h}});
        // Horizontal edges are sampled at 1/16 pixel; vertical edges are exact.
        EXPECT_NEAR(Total(FillPath(p)), c.w * c.h, c.w / 16.0 + 0.01) << c.x << "," << c.y;
    }
}

TEST(MaskFill, CircleIsSolidInsideSoftOnlyAtTheEdge) {
    const Mask m = FillPath(Path().AddCircle({32, 32}, 20));
    // The area is 3.14159 × 20², about 1256.6, and half a percent allows about 6.3 for flattening
    // and sampling.
    EXPECT_NEAR(Total(m), 3.14159265 * 400, 0.005 * 3.14159265 * 400);
    EXPECT_FLOAT_EQ(m.At(32, 32), 1.0f);
    EXPECT_FLOAT_EQ(m.At(2, 2), 0.0f);
    // Measured from the centre (32, 32), this pixel's near corner is 14 × 1.414 = 19.8 away and
    // its far corner 21.2, so the radius of 20 cuts through it.
    const float edge = m.At(46, 46);  // the edge passes through this pixel at 45 degrees
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
}

// Inside the inner square the winding number is 2: not zero, so NonZero fills it, but even, so
// EvenOdd leaves a hole of 20 × 20 = 400.
TEST(MaskFill, EvenOddCutsTheHoleThatNonZeroFills) {
    Path p;
    p.AddPolygon({{8, 8}, {48, 8}, {48, 48}, {8, 48}});
    p.AddPolygon({{18, 18}, {38, 18}, {38, 38}, {18, 38}});  // same winding as the outer square
    EXPECT_NEAR(Total(FillPath(p, FillRule::NonZero)), 1600, 1.0);
    EXPECT_NEAR(Total(FillPath(p, FillRule::EvenOdd)), 1600 - 400, 1.0);
}

TEST(Mask, BlurSpreadsCoverageWithoutLosingIt) {
    // The square keeps 24 pixels clear on each side, so the blur has room to spread and the total
    // can stay within one percent.
    const Mask m = FillPath(Path().AddPolygon({{24, 24}, {40, 24}, {40, 40}, {24, 40}}));
    const Mask b = m.Blurred(3.0);
    EXPECT_NEAR(Total(b), Total(m), 0.01 * Total(m));
    EXPECT_GT(b.At(21, 32), 0.0f);
    EXPECT_LT(b.At(32, 32), 1.0f + 1e-6f);
}

TEST(StrokeOutline, RoundCappedLineCoversCapsuleArea) {
    Path line;
    line.MoveTo({16, 32}).LineTo({48, 32});
    const Mask m = FillPath(StrokeOutline(line, 8, 0.05));
    // The caps add two half discs of radius 4 to the 32 × 8 body: 256 + 50.3, about 306.3.
    EXPECT_NEAR(Total(m), 32 * 8 + 3.14159265 * 16, 4.0);
}

}  // namespace
}  // namespace assetgen
