// The three orientation layouts: variants of a control, a row's spacing, a scroll view's start.
#include <gtest/gtest.h>

#include <memory>

#include "engine/linear_layout.hpp"
#include "engine/scroll_rect.hpp"
#include "engine/testing/fixture.hpp"
#include "shell/effects/set_button_object_by_screen_orientation.hpp"
#include "shell/effects/set_scroll_view_position_top.hpp"
#include "shell/effects/set_spacing_by_screen_orientation.hpp"
#include "shell/game_controller.hpp"
#include "shell_test_support.hpp"

namespace {

using engine::Orientation;

// A screen that reports an orientation of its own, upside-down portrait included.
class TurnableDisplay final : public engine::DisplayService {
public:
    // The size given here is only a starting point: the orientation begins as Portrait whatever
    // the width and height are, so a tablet built as 2560 × 1600 agrees with its orientation only
    // once Turn has run. Device calls Turn before it hands the display to the engine.
    TurnableDisplay(int w, int h, float dpi) : w_(w), h_(h), dpi_(dpi) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    float Dpi() const override { return dpi_; }
    Orientation CurrentOrientation() const override { return orientation_; }
    // Keeps the size in step with the orientation by sorting the two sides, not by swapping them,
    // so the same turn twice changes nothing. A 1080 × 1920 phone turned to LandscapeLeft becomes
    // 1920 × 1080, and upside-down portrait counts as tall.
    void Turn(Orientation o) {
        orientation_ = o;
        bool tall = o == Orientation::Portrait || o == Orientation::PortraitUpsideDown;
        // Both sides are read before either is written; assigning w_ straight from h_ would lose
        // one of them.
        int a = std::max(w_, h_), b = std::min(w_, h_);
        w_ = tall ? b : a;
        h_ = tall ? a : b;
    }

private:
    int w_, h_;
    float dpi_;
    Orientation orientation_ = Orientation::Portrait;
};

// A phone (1080 × 1920 at 400 dpi) or a tablet (2560 × 1600 at 300 dpi) held some way, a
// navigation controller, and a screen with two variants of a control and a row.
struct Device {
    // The order matters: the display is turned and installed before a controller exists, the
    // controller gets a frame before the page is built, and the page stays hidden until a test
    // shows it with its components already wired. By their diagonals the phone is about 5.5 inches
    // (2203 px / 400 dpi) and the tablet about 10.1 inches (3019 px / 300 dpi).
    Device(bool tablet, Orientation o, bool withController = true) {
        shell::testing::ResetStore();
        auto screen = tablet ? std::make_unique<TurnableDisplay>(2560, 1600, 300.0f)
                             : std::make_unique<TurnableDisplay>(1080, 1920, 400.0f);
        // The raw pointer is taken before the move below gives the display to the engine's
        // services. It stays usable only while that service is not replaced.
        display = screen.get();
        display->Turn(o);
        f.GetEngine().Services().display = std::move(screen);
        if (withController) f.AddScreen("gameController")->AddComponent<shell::GameController>();
        f.Frame();
        page = f.AddScreen("canvas", false);
        portrait = page->AddChild("btn_portrait");
        landscape = page->AddChild("btn_landscape");
        auto* variants = page->AddComponent<shell::SetButtonObjectByScreenOrientation>();
        variants->button_portrait = portrait;
        variants->button_landscape = landscape;
        engine::Element* r = page->AddChild("row");
        r->Stretch(0, 0, 0, 500);
        row = r->AddComponent<engine::HorizontalLayout>();
        // 25 differs from both phone values, 40 and 80, so a test can tell a row left alone from
        // one that was set.
        row->spacing = 25;  // as the screen was built
        r->AddComponent<shell::SetSpacingByScreenOrientation>();
    }
    // The body runs before the members are destroyed, so the store is emptied while the fixture is
    // still alive.
    ~Device() { shell::testing::ResetStore(); }
    // Changes what the display reports, then runs frames, because a page that is already shown has
    // to notice the change by itself.
    void Turn(Orientation o) {
        display->Turn(o);
        f.RunFrames(2);
    }
    // The fixture is the first member, so it exists before the constructor body runs. The pointers
    // below it own nothing and point into objects held by the engine.
    engine::testing::Fixture f;
    TurnableDisplay* display;
    engine::Element* page;
    engine::Element* portrait;
    engine::Element* landscape;
    engine::HorizontalLayout* row;
};

// One way of holding a device and what the page must then show. portraitVariant false means that
// the landscape control is the visible one; spacing 25 means that the row was left as built.
struct Case {
    const char* name;
    bool tablet;
    Orientation orientation;
    bool portraitVariant;
    float spacing;
};

class OrientationLayouts : public ::testing::TestWithParam<Case> {};

// No frame runs between showing the page and the checks, so the components must have done their
// work by the time SetActive returns.
TEST_P(OrientationLayouts, ShowTheVariantAndSpacingOfTheDeviceAsItIsHeld) {
    const Case& c = GetParam();
    Device d(c.tablet, c.orientation);
    d.page->SetActive(true);
    EXPECT_EQ(d.portrait->IsShown(), c.portraitVariant);
    EXPECT_EQ(d.landscape->IsShown(), !c.portraitVariant);
    EXPECT_EQ(d.row->spacing, c.spacing);
}

// Only a phone in upright portrait gets the portrait variant. Upside down it expects the landscape
// control and 80, although its screen is still 1080 × 1920, so the orientation decides and not the
// shape. A tablet expects the landscape control and its built spacing either way.
INSTANTIATE_TEST_SUITE_P(Held, OrientationLayouts,
                         ::testing::Values(Case{"PhoneUpright", false, Orientation::Portrait, true, 40},
                                           Case{"PhoneUpsideDown", false, Orientation::PortraitUpsideDown, false, 80},
                                           Case{"PhoneLandscapeLeft", false, Orientation::LandscapeLeft, false, 80},
                                           Case{"PhoneLandscapeRight", false, Orientation::LandscapeRight, false, 80},
                                           Case{"TabletUpright", true, Orientation::Portrait, false, 25},
                                           Case{"TabletLandscape", true, Orientation::LandscapeLeft, false, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// The page is already visible when the device turns, so this covers the update while shown, where
// the parameterised test covers the showing itself. Turning the phone back also proves that the
// change is not made once only.
TEST(OrientationLayouts, APhoneFollowsATurnAndATabletDoesNot) {
    Device phone(false, Orientation::Portrait);
    phone.page->SetActive(true);
    phone.f.Frame();
    phone.Turn(Orientation::LandscapeLeft);
    EXPECT_FALSE(phone.portrait->IsShown());
    EXPECT_TRUE(phone.landscape->IsShown());
    EXPECT_EQ(phone.row->spacing, 80);
    phone.Turn(Orientation::Portrait);
    EXPECT_TRUE(phone.portrait->IsShown());
    EXPECT_EQ(phone.row->spacing, 40);

    Device tablet(true, Orientation::LandscapeLeft);
    tablet.page->SetActive(true);
    tablet.f.Frame();
    tablet.Turn(Orientation::Portrait);
    EXPECT_FALSE(tablet.portrait->IsShown());
    EXPECT_TRUE(tablet.landscape->IsShown());
    EXPECT_EQ(tablet.row->spacing, 25);
}

// With no controller both controls stay visible, as they were built, and the spacing stays 25. A
// landscape phone is used because it would otherwise hide one control and set 80.
TEST(OrientationLayouts, DoNothingBeforeTheNavigationControllerIsThere) {
    Device d(false, Orientation::LandscapeLeft, /*withController=*/false);
    d.page->SetActive(true);
    EXPECT_TRUE(d.portrait->IsShown());
    EXPECT_TRUE(d.landscape->IsShown());
    EXPECT_EQ(d.row->spacing, 25);
}

TEST(SetScrollViewPositionTop, ShowingAScrolledViewPutsItBackAtTheTopLeft) {
    engine::testing::Fixture f;
    engine::Element* screen = f.AddScreen("canvas", false);
    engine::Element* view = screen->AddChild("scroll");
    view->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    engine::Element* content = view->AddChild("content");
    // Anchors and pivot in the lower left corner make the content reach up and right to (1200,
    // 1600), well past the 400 × 400 view, so that there is room to scroll on both axes.
    content->SetAnchors({0, 0}, {0, 0});
    content->SetPivot({0, 0});
    content->SetOffsetMax({1200, 1600});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = true;
    view->AddComponent<shell::SetScrollViewPosition_Top>();
    screen->SetActive(true);
    f.Frame();
    // Moves away from the expected result on both axes; in normalised terms the top left is x 0
    // and y 1.
    scroll->SetNormalizedPosition({0.7f, 0.2f});
    // Hiding and showing again is the event under test. The position is read without another
    // frame, so the reset has to happen on showing.
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_NEAR(scroll->NormalizedPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-4f);
}

}  // namespace
