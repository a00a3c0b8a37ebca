// Drawing only when something changed, and how long a host may sleep until the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/image.hpp"
#include "engine/input_field.hpp"
#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"

using namespace engine;

namespace {

class Waiter : public Component {
public:
    // This wait follows the engine's timeScale; the real-time one below goes on even while that is
    // 0.
    Routine Scaled(float s) {
        co_await WaitSeconds(s);
        done = true;
    }
    Routine Realtime(float s) {
        co_await WaitSecondsRealtime(s);
        done = true;
    }
    // Never ends, so it asks for another frame after each one.
    Routine EveryFrame() {
        for (;;) co_await NextFrame();
    }
    bool done = false;
};

// A screen with a label, a picture, a hidden label and a field, settled and drawn once.
struct Screen {
    // The fixture is held by reference and must outlive this object. Settling last keeps the
    // changes made by building the tree out of the first frame a test looks at.
    explicit Screen(engine::testing::Fixture& f) : f(f) {
        Element* screen = f.AddScreen("screen");
        label = screen->AddChild("label")->AddComponent<Text>();
        label->text = "Round 1";
        picture = screen->AddChild("picture")->AddComponent<Image>();
        Element* hiddenGroup = screen->AddChild("hidden", false);
        hidden = hiddenGroup->AddChild("label")->AddComponent<Text>();
        Element* fieldElement = screen->AddChild("field");
        field = fieldElement->AddComponent<InputField>();
        field->textComponent = fieldElement->AddComponent<Text>();
        waiter = screen->AddChild("waiter")->AddComponent<Waiter>();
        Settle();
    }
    // Runs frames until nothing is left to draw, as a host would draw them.
    void Settle() {
        // The bound of ten frames keeps something that redraws forever from hanging the test; the
        // loop then ends without having seen a quiet frame. ClearRedraw stands in for the host's
        // draw.
        for (int i = 0; i < 10; ++i) {
            f.Frame();
            bool drew = f.GetEngine().NeedsRedraw();
            f.GetEngine().ClearRedraw();
            if (!drew) return;
        }
    }
    // Whether the frame after `change` has something to draw.
    bool DrawsAfter(const std::function<void()>& change) {
        // Clears what an earlier case left behind, so the answer is about this change alone.
        Settle();
        change();
        f.Frame();
        bool drew = f.GetEngine().NeedsRedraw();
        f.GetEngine().ClearRedraw();
        return drew;
    }
    engine::testing::Fixture& f;
    Text* label;
    Image* picture;
    Text* hidden;
    InputField* field;
    Waiter* waiter;
};

}  // namespace

TEST(Redraw, AFrameWithoutChangesDrawsNothing) {
    engine::testing::Fixture f;
    Screen s(f);
    for (int i = 0; i < 5; ++i) {
        f.Frame();
        EXPECT_FALSE(f.GetEngine().NeedsRedraw()) << "frame " << i;
    }
}

TEST(Redraw, WhatIsSeenChangingAsksForADraw) {
    engine::testing::Fixture f;
    Screen s(f);
    auto sprite = std::make_shared<Sprite>();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    };
    // The cases share one screen and run from top to bottom, so their order matters: the hidden
    // label is changed before its group is shown, and the label is destroyed after the last case
    // that uses it. A new case using the label belongs above that one.
    const Case cases[] = {
        {"a label's text", [&] { s.label->text = "Round 2"; }, true},
        {"the same text written again", [&] { s.label->text = s.label->text; }, false},
        {"a label's colour", [&] { s.label->color = kWhite; }, true},
        {"a label's size", [&] { s.label->fontSize = 30; }, true},
        {"a picture's tint", [&] { s.picture->color = Color::Hex(0x123456); }, true},
        {"a picture", [&] { s.picture->sprite = sprite; }, true},
        {"a fill", [&] { s.picture->fillAmount = 0.5f; }, true},
        {"a display opacity", [&] { s.picture->SetDisplayOpacity(0.5f); }, true},
        {"a pressed or disabled tint",
         [&] {
             s.picture->stateTint = Color{0.5f, 0.5f, 0.5f, 1};
         },
         true},
        {"a label cut to one line", [&] { s.label->ellipsis = true; }, true},
        {"a label's markup read as written", [&] { s.label->richText = false; }, true},
        {"a hidden label's text", [&] { s.hidden->text = "not seen"; }, false},
        {"an element shown", [&] { s.hidden->element()->Parent()->SetActive(true); }, true},
        {"an element moved",
         [&] {
             s.label->element()->Move({10, 0});
         },
         true},
        {"an element added", [&] { s.label->element()->AddChild("more"); }, true},
        {"an element destroyed", [&] { s.label->element()->Destroy(); }, true},
        {"a key pressed", [&] { f.GetEngine().GetInput().PushKeyDown(Key::A); }, true},
        {"a routine resumed", [&] { (void)s.waiter->StartRoutine(s.waiter->Scaled(0.0f)); }, true},
    };
    for (const auto& c : cases) EXPECT_EQ(s.DrawsAfter(c.change), c.draws) << c.what;
}

namespace {
// A label that counts how often the engine asks whether it is shown.
class CountingLabel : public Text {
public:
    // Counts the question and then answers as a plain label does, so what is drawn stays the same.
    bool VisualShown() const override {
        ++asked;
        return Text::VisualShown();
    }
    // Shared by all labels of this class, so it must be set back to 0 before a stretch of frames
    // is measured.
    static inline int asked = 0;
};
}  // namespace

TEST(Redraw, AQuietFrameAsksNoWidgetWhateverTheTreeHolds) {
    engine::testing::Fixture f;
    Screen s(f);
    Element* shown = f.AddScreen("many");
    Element* hidden = f.AddScreen("hidden many", false);
    // Two thousand shown and as many hidden labels: a frame that walked the widgets would show in
    // the counter.
    for (int i = 0; i < 2000; ++i) {
        shown->AddChild("shown")->AddComponent<CountingLabel>()->text = "seen";
        hidden->AddChild("hidden")->AddComponent<CountingLabel>()->text = "not seen";
    }
    s.Settle();
    // Reset after settling, so questions asked while the new labels were first drawn do not count.
    CountingLabel::asked = 0;
    for (int i = 0; i < 5; ++i) {
        f.Frame();
        EXPECT_FALSE(f.GetEngine().NeedsRedraw()) << "frame " << i;
    }
    EXPECT_EQ(CountingLabel::asked, 0) << "quiet frames asked the widgets";
    // A change is seen, and only the widget that changed is asked.
    auto* one = shown->Child(7)->GetComponent<CountingLabel>();
    one->text = "changed";
    f.Frame();
    EXPECT_TRUE(f.GetEngine().NeedsRedraw());
    EXPECT_FALSE(f.GetEngine().NeedsFullRedraw()) << "a label's text needs only its own rectangle drawn";
    EXPECT_LE(CountingLabel::asked, 1);
    ASSERT_EQ(WatchedVisual::Changed().size(), 1u);
    EXPECT_EQ(WatchedVisual::Changed()[0], one);
    // Clearing marks the draw as done and empties the list of changed widgets along with the
    // request.
    f.GetEngine().ClearRedraw();
    EXPECT_TRUE(WatchedVisual::Changed().empty());
}

TEST(Redraw, AChangedWidgetDeletedBeforeTheDrawLeavesAnEmptySlot) {
    engine::testing::Fixture f;
    Screen s(f);
    auto* extra = f.AddScreen("extra")->AddComponent<Text>();
    s.Settle();
    extra->text = "about to go";
    s.label->text = "stays";
    f.Frame();
    Element* gone = extra->element();
    // Nothing cleared the redraw after the frame above, so this label's change is still undrawn
    // when its element goes.
    gone->Destroy();
    f.Frame();
    EXPECT_TRUE(f.GetEngine().NeedsFullRedraw()) << "removal redraws everything";
    // Compares addresses without following them, since the frame above has freed the component.
    for (WatchedVisual* v : WatchedVisual::Changed()) EXPECT_NE(v, static_cast<WatchedVisual*>(extra));
}

TEST(Redraw, ManyChangedWidgetsAreDrawnAsAWholeScreen) {
    engine::testing::Fixture f;
    Screen s(f);
    Element* many = f.AddScreen("many");
    std::vector<Text*> labels;
    // The loop runs up to and including the limit, so there is one label more than may be drawn
    // one by one.
    for (size_t i = 0; i <= Engine::kMostChangedWidgets; ++i) labels.push_back(many->AddChild("l")->AddComponent<Text>());
    s.Settle();
    for (Text* t : labels) t->text = "new";
    f.Frame();
    EXPECT_TRUE(f.GetEngine().NeedsFullRedraw());
    EXPECT_TRUE(WatchedVisual::Changed().empty()) << "a whole redraw needs no list";
}

TEST(Redraw, ARunningCrossFadeDrawsEveryFrameUntilItEnds) {
    engine::testing::Fixture f;
    Screen s(f);
    s.picture->CrossFadeDisplayOpacity(0.0f, 0.5f);
    int drawn = 0;
    for (int i = 0; i < 60; ++i) {
        // Sixty frames of 0.05 s cover 3 s, well beyond the fade of 0.5 s, so frames still drawn
        // after its end would be counted too.
        f.Frame(0.05f);
        if (f.GetEngine().NeedsRedraw()) ++drawn;
        f.GetEngine().ClearRedraw();
    }
    // Ten frames of fading and the one that shows its end.
    EXPECT_GE(drawn, 10);
    // The spare frame allows for rounding when 0.05 is added up to 0.5.
    EXPECT_LE(drawn, 12);
    EXPECT_EQ(f.GetEngine().SecondsUntilNextFrame(), std::numeric_limits<double>::infinity())
        << "a finished fade wants no more frames";
}

TEST(Redraw, TheHostMaySleepUntilTheNextTimedStep) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        float timeScale;
        std::function<void(Screen&)> start;
        double seconds;
    };
    // The seconds are real time, as a host sleeps: a scaled wait of 2 at speed 0.5 takes 2 / 0.5 =
    // 4, and at speed 0 it does not come due at all. A fade or an every-frame routine gives 0, so
    // no sleep.
    const Case cases[] = {
        {"nothing waits", 1.0f, [](Screen&) {}, kNever},
        {"a scaled wait", 1.0f, [](Screen& s) { (void)s.waiter->StartRoutine(s.waiter->Scaled(2.0f)); }, 2.0},
        {"a scaled wait at half speed", 0.5f, [](Screen& s) { (void)s.waiter->StartRoutine(s.waiter->Scaled(2.0f)); }, 4.0},
        {"a scaled wait with time frozen", 0.0f, [](Screen& s) { (void)s.waiter->StartRoutine(s.waiter->Scaled(2.0f)); },
         kNever},
        {"a real-time wait with time frozen", 0.0f, [](Screen& s) { (void)s.waiter->StartRoutine(s.waiter->Realtime(1.5f)); },
         1.5},
        {"a routine every frame", 1.0f, [](Screen& s) { (void)s.waiter->StartRoutine(s.waiter->EveryFrame()); }, 0.0},
        {"a fade", 1.0f, [](Screen& s) { s.picture->CrossFadeDisplayOpacity(0.0f, 1.0f); }, 0.0},
        {"a frame asked for", 1.0f, [](Screen&) { Engine::RequestFrameIn(0.3); }, 0.3},
    };
    for (const auto& c : cases) {
        engine::testing::Fixture f;
        Screen s(f);
        f.GetEngine().timeScale = c.timeScale;
        c.start(s);
        // A frame of zero length lets the engine take up the new wait without using any of it.
        f.Frame(0.0f);
        f.GetEngine().ClearRedraw();
        double sleep = f.GetEngine().SecondsUntilNextFrame();
        // Infinity minus infinity is not a number, so this case is compared by equality and not by
        // distance.
        if (c.seconds == kNever)
            EXPECT_EQ(sleep, kNever) << c.what;
        else
            EXPECT_NEAR(sleep, c.seconds, 1e-6) << c.what;
    }
}

TEST(Redraw, SleepingAsLongAsAllowedKeepsWaitsExact) {
    engine::testing::Fixture f;
    Screen s(f);
    f.GetEngine().timeScale = 0.5f;
    double start = f.GetEngine().ScaledTime();
    (void)s.waiter->StartRoutine(s.waiter->Scaled(1.0f));
    f.Frame(0.0f);
    f.GetEngine().ClearRedraw();
    // One frame after the whole allowed sleep: the wait is over exactly then, not later.
    double sleep = f.GetEngine().SecondsUntilNextFrame();
    EXPECT_NEAR(sleep, 2.0, 1e-6);
    // About 1.99 real seconds are 0.995 scaled ones, just short of the wait. The next sleep must
    // then be the remaining 0.01, after which the routine is done.
    f.Frame(static_cast<float>(sleep) - 0.01f);
    EXPECT_FALSE(s.waiter->done);
    f.Frame(static_cast<float>(f.GetEngine().SecondsUntilNextFrame()));
    EXPECT_TRUE(s.waiter->done);
    EXPECT_NEAR(f.GetEngine().ScaledTime() - start, 1.0, 1e-5);
}

TEST(Redraw, AFocusedFieldWakesTheHostForItsCaret) {
    engine::testing::Fixture f;
    Screen s(f);
    s.field->Focus();
    s.Settle();
    double sleep = f.GetEngine().SecondsUntilNextFrame();
    // Above zero, so a focused field lets the host sleep between blinks instead of running frame
    // after frame.
    EXPECT_GT(sleep, 0.0);
    EXPECT_LE(sleep, 0.55);
    bool caret = s.field->textComponent->caret;
    // The extra millisecond keeps rounding to float from ending the sleep just before the blink.
    f.Frame(static_cast<float>(sleep) + 0.001f);
    EXPECT_NE(s.field->textComponent->caret, caret) << "the caret blinked on the frame it woke for";
    EXPECT_TRUE(f.GetEngine().NeedsRedraw());
}
