// Holds on the game's clock: time stands still while any is taken, in whatever order they go.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/testing/fixture.hpp"
#include "engine/time_hold.hpp"

using namespace engine;

namespace {

// Takes the clock when first shown and never gives it back itself.
class Holder : public Component {
public:
    // Nothing in this class calls Release, so the clock can start again only through the end of
    // the hold itself.
    void OnCreate() override { hold.Take(); }
    // Held by value, so it is destroyed together with the component, and its destructor gives the
    // clock back.
    TimeHold hold;
};

class Waiter : public Component {
public:
    Routine Once(float s) {
        co_await WaitSeconds(s);
        done = true;
    }
    bool done = false;
};

}  // namespace

// A hold counts once however often it is taken, and the clock runs when no hold counts any more.
// Taking A twice and releasing it once gives scale 1; taking A and B and releasing A twice still
// gives 0, because B holds.
TEST(TimeHold, TheClockRunsExactlyWhenNoHoldIsTaken) {
    enum class Op { TakeA, TakeB, ReleaseA, ReleaseB, DestroyB, SetScaleHalf, SetScaleOne };
    struct Step {
        Op op;
        float scale;  // the time scale after the step
    };
    struct Case {
        const char* name;
        // The scale written beside each step is what TimeScale must report right after it,
        // including the scale that was asked for during a hold and takes effect at the end.
        std::vector<Step> steps;
    } cases[] = {
        {"released in the order taken", {{Op::TakeA, 0}, {Op::TakeB, 0}, {Op::ReleaseA, 0}, {Op::ReleaseB, 1}}},
        {"released the other way round", {{Op::TakeA, 0}, {Op::TakeB, 0}, {Op::ReleaseB, 0}, {Op::ReleaseA, 1}}},
        {"one released twice under another",
         {{Op::TakeA, 0}, {Op::TakeB, 0}, {Op::ReleaseA, 0}, {Op::ReleaseA, 0}, {Op::ReleaseB, 1}, {Op::ReleaseB, 1}}},
        {"taken twice, released once", {{Op::TakeA, 0}, {Op::TakeA, 0}, {Op::ReleaseA, 1}}},
        {"released before it was taken", {{Op::ReleaseA, 1}, {Op::TakeA, 0}, {Op::ReleaseA, 1}}},
        {"destroyed while holding, under another", {{Op::TakeA, 0}, {Op::TakeB, 0}, {Op::DestroyB, 0}, {Op::ReleaseA, 1}}},
        {"destroyed while holding, the last", {{Op::TakeB, 0}, {Op::TakeA, 0}, {Op::ReleaseA, 0}, {Op::DestroyB, 1}}},
        {"a scale set under a hold waits for its end",
         {{Op::TakeA, 0}, {Op::SetScaleOne, 0}, {Op::SetScaleHalf, 0}, {Op::ReleaseA, 0.5f}, {Op::SetScaleOne, 1}}},
        {"a hold over a slowed clock gives the slow clock back",
         {{Op::SetScaleHalf, 0.5f}, {Op::TakeA, 0}, {Op::TakeB, 0}, {Op::ReleaseA, 0}, {Op::ReleaseB, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::Fixture f;
        // Optional, so that a step can destroy B while A lives on. Declared after the fixture,
        // both are gone before the engine is.
        std::optional<TimeHold> a, b;
        // Both holds exist from here on but are not taken, so the clock starts at scale 1.
        a.emplace();
        b.emplace();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& s = c.steps[i];
            switch (s.op) {
                case Op::TakeA: a->Take(); break;
                case Op::TakeB: b->Take(); break;
                case Op::ReleaseA: a->Release(); break;
                case Op::ReleaseB: b->Release(); break;
                case Op::DestroyB: b.reset(); break;
                case Op::SetScaleHalf: SetTimeScale(0.5f); break;
                case Op::SetScaleOne: SetTimeScale(1.0f); break;
            }
            // Exact comparison is fine: 0, 0.5 and 1 have exact float values.
            EXPECT_EQ(TimeScale(), s.scale);
            const double before = Time();
            // A whole frame after each step checks that the clock really follows the reported
            // scale: at 0.5 a frame of 0.1 s moves it by 0.05 s.
            f.Frame(0.1f);
            EXPECT_FLOAT_EQ(DeltaTime(), 0.1f * s.scale) << "frame time follows the scale";
            EXPECT_NEAR(Time() - before, 0.1 * s.scale, 1e-6);
        }
    }
}

TEST(TimeHold, AComponentDestroyedWhileHoldingLetsTheClockGo) {
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("overlay");
    auto* holder = e->AddComponent<Holder>();
    f.Frame(0.1f);
    ASSERT_TRUE(holder->hold.Taken());
    EXPECT_EQ(TimeScale(), 0.0f);
    e->Destroy();
    // The scale is checked after a frame has run since Destroy, not directly after the call. The
    // holder pointer is not used from here on.
    f.Frame(0.1f);
    EXPECT_EQ(TimeScale(), 1.0f);
    // The length of a step is checked on the frame after that, which runs at scale 1 from its
    // start.
    f.Frame(0.1f);
    EXPECT_FLOAT_EQ(DeltaTime(), 0.1f);
}

TEST(TimeHold, ScaledWaitsStandStillAndTheHostSleepsWhileHeld) {
    engine::testing::Fixture f;
    auto* w = f.Root().AddChild("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Once(1.0f));
    // Leaves 0.4 s of the one-second wait.
    f.Advance(0.6f, 0.05f);
    TimeHold hold;
    hold.Take();
    f.Advance(5.0f, 0.05f);
    EXPECT_FALSE(w->done);
    // Clears the redraw request first, so that the answer on the next line depends on the waits
    // alone.
    f.GetEngine().ClearRedraw();
    EXPECT_TRUE(std::isinf(f.GetEngine().SecondsUntilNextFrame())) << "no scaled wait can end while held";
    hold.Release();
    // With the clock running again the host may sleep exactly the rest of the wait: 1.0 - 0.6 =
    // 0.4 s.
    EXPECT_NEAR(f.GetEngine().SecondsUntilNextFrame(), 0.4, 1e-4);
    // 0.6 + 0.35 = 0.95 s of game time; the five held seconds count for nothing.
    f.Advance(0.35f, 0.05f);
    EXPECT_FALSE(w->done) << "the wait went on where it stood";
    f.Frame(0.05f);
    EXPECT_TRUE(w->done);
}

TEST(TimeHold, AHoldFromAnEngineThatIsGoneDoesNotCountOnTheNext) {
    // Declared outside the block so that it outlives the first engine while still taken.
    TimeHold old;
    {
        engine::testing::Fixture first;
        old.Take();
        EXPECT_EQ(TimeScale(), 0.0f);
    }
    engine::testing::Fixture second;
    // Being taken is tied to the engine on which it happened, so under the second engine the old
    // hold reads as free.
    EXPECT_FALSE(old.Taken());
    EXPECT_EQ(TimeScale(), 1.0f);
    old.Release();
    // A release that matches no take on this engine must leave the count at 0, not push it to -1,
    // which would cancel the next real hold.
    EXPECT_EQ(second.GetEngine().TimeHolds(), 0);
    TimeHold now;
    now.Take();
    EXPECT_EQ(TimeScale(), 0.0f) << "the old hold's release took nothing from this engine";
    // Taken before the other is released, so the scale stays 0 across the change from one hold to
    // the other.
    old.Take();
    now.Release();
    EXPECT_EQ(TimeScale(), 0.0f) << "taken again, the old hold counts on the running engine";
    old.Release();
    EXPECT_EQ(TimeScale(), 1.0f);
}
