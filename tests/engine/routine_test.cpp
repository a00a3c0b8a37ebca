// Timed routines in scaled time: waits, the time scale, stopping by hiding or by handle.
#include <gtest/gtest.h>

#include "engine/testing/fixture.hpp"

using namespace engine;

namespace {
// Checks routines that a component starts and that wait in scaled game time. The three routines of
// this component leave their progress in its fields; a test starts one on an element in the
// fixture's tree, runs frames of a fixed length and reads the fields. Beyond the timing, the tests
// cover the ways a routine is stopped or refused: its element or a parent is hidden, its handle is
// stopped, or the element was hidden from the start.
class Ticker : public Component {
public:
    // Has no end of its own, so ticks that stop growing mean that the routine was stopped from
    // outside.
    Routine Count(float step) {
        for (;;) {
            co_await WaitSeconds(step);
            ticks.push_back(Time());
        }
    }
    Routine Once(float s) {
        co_await WaitSeconds(s);
        done = true;
    }
    Routine Frames() {
        for (;;) {
            // Counts before waiting, so the first count shows whether the routine ran inside
            // StartRoutine.
            ++frames;
            co_await NextFrame();
        }
    }
    std::vector<double> ticks;
    bool done = false;
    int frames = 0;
};
}  // namespace

TEST(Routines, WaitSecondsEndsOnTheFrameItsTimeIsReached) {
    engine::testing::Fixture f;
    auto* t = f.Root().AddChild("t")->AddComponent<Ticker>();
    t->StartRoutine(t->Once(1.0f));
    // 19 frames of 0.05 s make 0.95 s, one frame short of the wait.
    f.RunFrames(19, 0.05f);
    EXPECT_FALSE(t->done);
    f.Frame(0.05f);
    EXPECT_TRUE(t->done) << "20 frames of 0.05 s make 1 s";
}

TEST(Routines, RunAtOnceUpToTheFirstWait) {
    engine::testing::Fixture f;
    auto* t = f.Root().AddChild("t")->AddComponent<Ticker>();
    t->StartRoutine(t->Frames());
    EXPECT_EQ(t->frames, 1);
    f.RunFrames(3);
    // One run at the start and one for each of the three frames.
    EXPECT_EQ(t->frames, 4);
}

TEST(Routines, TimeScaleZeroFreezesAndOneResumesWhereTheyStood) {
    engine::testing::Fixture f;
    auto* t = f.Root().AddChild("t")->AddComponent<Ticker>();
    t->StartRoutine(t->Once(1.0f));
    f.Advance(0.6f, 0.05f);
    SetTimeScale(0.0f);
    double frozen = Time();
    // Ten real seconds would end the remaining 0.4 s many times over if the wait followed real
    // time.
    f.Advance(10.0f, 0.05f);
    EXPECT_FALSE(t->done);
    EXPECT_EQ(Time(), frozen);
    EXPECT_EQ(DeltaTime(), 0.0f);
    SetTimeScale(1.0f);
    // 0.6 s before the freeze and 0.35 s after it make 0.95 s; the next frame completes the
    // second.
    f.Advance(0.35f, 0.05f);
    EXPECT_FALSE(t->done) << "0.95 s of game time so far";
    f.Frame(0.05f);
    EXPECT_TRUE(t->done);
}

TEST(Routines, HidingAParentStopsEveryRoutineBelow) {
    engine::testing::Fixture f;
    Element* top = f.Root().AddChild("top");
    auto* a = top->AddComponent<Ticker>();
    auto* b = top->AddChild("child")->AddChild("grandchild")->AddComponent<Ticker>();
    a->StartRoutine(a->Count(0.1f));
    b->StartRoutine(b->Count(0.1f));
    f.Advance(0.3f, 0.05f);
    // Hidden and shown again with no frame between: the stop must happen at the hiding itself, and
    // showing the element must not bring the routines back.
    top->SetActive(false);
    top->SetActive(true);
    size_t ta = a->ticks.size(), tb = b->ticks.size();
    // A running Count would add about ten ticks in this second.
    f.Advance(1.0f, 0.05f);
    EXPECT_EQ(a->ticks.size(), ta);
    EXPECT_EQ(b->ticks.size(), tb);
    EXPECT_EQ(f.GetEngine().RunningRoutines(), 0u);
}

TEST(Routines, StopByHandleAndStoppingTwiceIsHarmless) {
    engine::testing::Fixture f;
    auto* t = f.Root().AddChild("t")->AddComponent<Ticker>();
    RoutineHandle h = t->StartRoutine(t->Count(0.1f));
    RoutineHandle copy = h;
    EXPECT_TRUE(t->IsRunning(h));
    t->StopRoutine(h);
    t->StopRoutine(h);
    // A copied handle names the same routine, so this is a third stop of something already
    // stopped.
    t->StopRoutine(copy);
    f.Advance(1.0f, 0.05f);
    EXPECT_TRUE(t->ticks.empty());
}

TEST(Routines, NotStartedOnAHiddenElement) {
    engine::testing::Fixture f;
    // The second argument makes the child hidden from the start.
    Element* e = f.Root().AddChild("t", false);
    auto* t = e->AddComponent<Ticker>();
    RoutineHandle h = t->StartRoutine(t->Once(0.1f));
    // An empty handle tells the caller that nothing runs; the refusal is also logged, once.
    EXPECT_FALSE(h);
    EXPECT_EQ(f.LogLines().size(), 1u);
}

namespace {
// A routine that hides its own element part-way, which must end it cleanly.
class SelfHider : public Component {
public:
    Routine Run() {
        co_await WaitSeconds(0.1f);
        // This runs inside the routine it stops. The coroutine cannot be torn down while its own
        // code is executing, so the end has to be put off until it next suspends.
        element()->SetActive(false);
        after = true;  // still runs: the routine ends at its next wait
        co_await WaitSeconds(0.1f);
        resumedAfterHide = true;
    }
    bool after = false;
    bool resumedAfterHide = false;
};
}  // namespace

TEST(Routines, ARoutineMayHideItsOwnElement) {
    engine::testing::Fixture f;
    auto* s = f.Root().AddChild("s")->AddComponent<SelfHider>();
    s->StartRoutine(s->Run());
    // The two waits come to 0.2 s, so 0.5 s would be ample for the second to end if the routine
    // were still alive.
    f.Advance(0.5f, 0.05f);
    EXPECT_TRUE(s->after);
    EXPECT_FALSE(s->resumedAfterHide);
}
