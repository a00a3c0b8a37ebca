// Rectangles from anchors, offsets, pivot and scale; canvas sizes by window aspect.
#include <gtest/gtest.h>

#include "engine/linear_layout.hpp"
#include "engine/testing/fixture.hpp"

using namespace engine;

namespace {
// A mismatch is reported at the lines of this helper and does not stop the test, so a caller in a
// loop needs a trace to tell which case failed.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}
}  // namespace

// The expected canvas is the window divided by the smaller of its two ratios to 1920x1080, or to
// 1080x1920 for a portrait window. 1280x800 gives min(0.667, 0.741) and so 1920x1200: one side
// matches the reference and the other is not shorter than it.
TEST(Layout, CanvasFollowsWindowAspect) {
    struct Case {
        int w, h;
        float canvasW, canvasH;
        bool portrait;
    } cases[] = {
        {1920, 1080, 1920, 1080, false}, {960, 540, 1920, 1080, false},  {2400, 1080, 2400, 1080, false},
        {1280, 800, 1920, 1200, false},  {1080, 1920, 1080, 1920, true}, {720, 1600, 1080, 2400, true},
    };
    for (const auto& c : cases) {
        engine::testing::FixtureOptions o;
        o.width = c.w;
        o.height = c.h;
        engine::testing::Fixture f(o);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(f.GetEngine().CanvasSize().x, c.canvasW);
        EXPECT_FLOAT_EQ(f.GetEngine().CanvasSize().y, c.canvasH);
        EXPECT_EQ(f.GetEngine().IsPortrait(), c.portrait);
        ExpectRect(f.Root().WorldRect(), 0, 0, c.canvasW, c.canvasH);
    }
}

TEST(Layout, StretchWithInsetsAndPointAnchors) {
    engine::testing::Fixture f;
    Element* panel = f.Root().AddChild("panel");
    panel->Stretch(100, 50, 200, 150);
    // The insets run left, top, right, bottom: 1920 - 100 - 200 = 1620 wide and 1080 - 50 - 150 =
    // 880 high.
    ExpectRect(panel->WorldRect(), 100, 50, 1620, 880);

    Element* corner = panel->AddChild("corner");
    corner->Place({1, 1}, {-10, -20}, {300, 100});  // bottom-right, pivot there too
    ExpectRect(corner->WorldRect(), 100 + 1620 - 10 - 300, 50 + 880 - 20 - 100, 300, 100);

    Element* centre = panel->AddChild("centre");
    centre->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    // Half of the panel's 1620x880 is (810, 440), and the pivot in the middle takes off half the
    // element's own size, so the corner lands at (810, 390).
    ExpectRect(centre->WorldRect(), 100 + 810 - 100, 50 + 440 - 100, 200, 200);
}

TEST(Layout, SizeAndPositionKeepThePivot) {
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("e");
    e->Place({0, 0}, {100, 100}, {200, 100});
    // Changing the pivot leaves the rectangle where it was; if it moved instead, the resize below
    // would centre on (100, 100) and give a corner of (-100, -50).
    e->SetPivot({0.5f, 0.5f});
    e->SetSize({400, 300});
    ExpectRect(e->WorldRect(), 0, 0, 400, 300);  // centre (200,150) kept
    e->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(e->AnchoredPosition().x, 0);
    // The pivot now sits on the canvas corner, so half of 400x300 lies to the left of it and above
    // it.
    ExpectRect(e->WorldRect(), -200, -150, 400, 300);
    e->SetLocalPosition({960, 540});
    ExpectRect(e->WorldRect(), 760, 390, 400, 300);
}

TEST(Layout, ScaleAboutThePivotAppliesToChildren) {
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("e");
    e->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    e->SetLocalScale({2, 0.5f});
    ExpectRect(e->WorldRect(), 960 - 200, 540 - 25, 400, 50);
    Element* c = e->AddChild("c");
    c->Stretch();
    // The child fills the parent's unscaled 200x100 and gets its 400x50 from the parent's scale.
    ExpectRect(c->WorldRect(), 960 - 200, 540 - 25, 400, 50);
    // Conversions between elements go through canvas space.
    Vec2 p = c->ConvertFrom(f.Root(), {960, 540});
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    Vec2 q = e->WorldToLocal({1160, 565});
    // Local points count from the pivot in unscaled units: (1160 - 960) / 2 = 100 and (565 - 540)
    // / 0.5 = 50.
    EXPECT_FLOAT_EQ(q.x, 100);
    EXPECT_FLOAT_EQ(q.y, 50);
}

namespace {
class ResizeCounter : public Component {
public:
    void OnResize() override { ++count; }
    int count = 0;
};
}  // namespace

TEST(Layout, ResizeStepWhenTheRectangleChangesSize) {
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("e");
    e->Stretch();
    auto* r = e->AddComponent<ResizeCounter>();
    f.Frame();
    EXPECT_EQ(r->count, 0);
    e->SetLocalPosition({5, 5});  // moving is not resizing
    f.Frame();
    EXPECT_EQ(r->count, 0);
    // The canvas becomes 2400x1080, so the stretched element gets wider without a call on the
    // element itself.
    f.Display().width = 2400;
    f.Frame();
    EXPECT_EQ(r->count, 1);
}

TEST(Layout, HorizontalLayoutPlacesShownChildrenWithSpacing) {
    engine::testing::Fixture f;
    Element* row = f.Root().AddChild("row");
    row->Place({0, 0}, {0, 0}, {1000, 200});
    auto* h = row->AddComponent<HorizontalLayout>();
    h->spacing = 20;
    h->paddingLeft = 10;
    h->childAlignment = {0, 0.5f};
    for (int i = 0; i < 3; ++i) row->AddChild("c" + std::to_string(i))->Place({0, 0}, {0, 0}, {100, 50});
    row->Child(1)->SetActive(false);
    row->ForceLayoutUpdate();
    ExpectRect(row->Child(0)->WorldRect(), 10, 75, 100, 50);
    // The hidden child takes neither width nor spacing: 10 + 100 + 20 = 130, where counting it
    // would give 250. Vertically (200 - 50) / 2 = 75.
    ExpectRect(row->Child(2)->WorldRect(), 130, 75, 100, 50);
    h->spacing = 40;
    row->ForceLayoutUpdate();
    EXPECT_FLOAT_EQ(row->Child(2)->WorldRect().x, 150);
}

TEST(Layout, ResizeStepsComeFromSizeChangesOnlyAndCachedRectanglesFollowMoves) {
    engine::testing::Fixture f;
    Element* panel = f.AddScreen("screen")->AddChild("panel");
    panel->Place({0, 0}, {100, 100}, {400, 300});
    Element* fill = panel->AddChild("fill");
    fill->Stretch(10, 10, 10, 10);
    Element* badge = panel->AddChild("badge");
    badge->Place({0, 0}, {0, 0}, {50, 50});  // a fixed size: its parent's size does not reach it
    auto* fillSteps = fill->AddComponent<ResizeCounter>();
    auto* badgeSteps = badge->AddComponent<ResizeCounter>();
    f.RunFrames(2);
    ExpectRect(fill->WorldRect(), 110, 110, 380, 280);

    panel->Move({5, 0});  // a move keeps every size
    f.RunFrames(2);
    EXPECT_EQ(fillSteps->count, 0);
    // Nothing was called on the fill: its rectangle has to follow from the panel's new place, 105
    // + 10.
    ExpectRect(fill->WorldRect(), 115, 110, 380, 280);
    ExpectRect(badge->WorldRect(), 105, 100, 50, 50);

    panel->SetSize({600, 300});
    f.RunFrames(3);
    EXPECT_EQ(fillSteps->count, 1) << "one step for one change, none for the frames after it";
    EXPECT_EQ(badgeSteps->count, 0);
    // The panel's pivot is its top left corner, so the extra 200 goes to the right and the fill
    // keeps x = 115.
    ExpectRect(fill->WorldRect(), 115, 110, 580, 280);

    f.Display().width = 960;  // a smaller window of the same aspect keeps the canvas
    f.Display().height = 540;
    f.RunFrames(2);
    EXPECT_EQ(fillSteps->count, 1);
}

// A screen built hidden and shown frames later is laid out when shown: its rows place their
// children, also children added while it was hidden and after it was shown, and its resize
// steps follow.
TEST(Layout, AScreenBuiltHiddenIsLaidOutWhenShown) {
    engine::testing::Fixture f;
    Element* screen = f.AddScreen("screen", false);
    Element* row = screen->AddChild("row");
    row->Place({0, 0}, {0, 0}, {1000, 100});
    row->AddComponent<HorizontalLayout>()->spacing = 10;
    row->AddChild("a")->SetSize({100, 100});
    f.RunFrames(2);
    row->AddChild("b")->SetSize({100, 100});
    f.Frame();
    screen->SetActive(true);
    // This child comes after the screen is shown and before the next frame, so one frame has to
    // place all three, each 100 + 10 further along.
    row->AddChild("c")->SetSize({100, 100});
    f.Frame();
    EXPECT_FLOAT_EQ(row->FindChild("a")->WorldRect().x, 0);
    EXPECT_FLOAT_EQ(row->FindChild("b")->WorldRect().x, 110);
    EXPECT_FLOAT_EQ(row->FindChild("c")->WorldRect().x, 220);
    // Hidden again, a child added, shown again.
    screen->SetActive(false);
    f.Frame();
    row->AddChild("d")->SetSize({100, 100});
    screen->SetActive(true);
    f.Frame();
    EXPECT_FLOAT_EQ(row->FindChild("d")->WorldRect().x, 330);
}
