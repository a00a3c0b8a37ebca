// The face game's timetable: countdown, first face, answer lock and face change, and how a
// tutorial pause of any length moves every later event by exactly its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game_screen.hpp"

namespace {

using gametest::GameScreen;
using gametest::TutorialScreen;

constexpr float kDt = 0.05f;

// Something the player could see or do, at a real time in frames of kDt since StartGame.
struct Event {
    long frame;
    std::string what;
    bool operator==(const Event&) const = default;
    // Spelt out: libc++ 14's std::string has no three-way comparison to default to.
    bool operator<(const Event& o) const { return frame != o.frame ? frame < o.frame : what < o.what; }
};

std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.frame * kDt << "s " << e.what; }

// Watches the screen after every frame and notes each change as an event.
class Watcher {
public:
    explicit Watcher(GameScreen& s) : s_(s), start_(s.f.GetEngine().UnscaledTime()) {}

    void Look() {
        game::GameLogit& g = *s_.game;
        auto note = [&](std::string what) {
            double t = s_.f.GetEngine().UnscaledTime() - start_;
            events.push_back({std::lround(t / kDt), std::move(what)});
        };
        // The countdown digits; the running answer time has a decimal point and is left out.
        if (s_.timeCount->text != count_ && s_.timeCount->text.find('.') == std::string::npos) note(s_.timeCount->text);
        count_ = s_.timeCount->text;
        if (s_.imgCount->text != label_) note("label " + s_.imgCount->text);
        label_ = s_.imgCount->text;
        for (const auto& p : s_.f.Audio().played)
            if (p.id > sounds_) note("sound " + p.clip), sounds_ = p.id;
        bool buttons = s_.btnSame->element()->ActiveSelf() && s_.btnDifferent->element()->ActiveSelf();
        if (buttons != buttons_) note(buttons ? "buttons shown" : "buttons hidden");
        buttons_ = buttons;
        if (g.clickable != open_) note(g.clickable ? "open" : "locked");
        open_ = g.clickable;
        if (g.playExist != answering_) note(g.playExist ? "answers open" : "answers closed");
        answering_ = g.playExist;
        float opacity = s_.face->DisplayOpacity();
        if (opacity >= 0.999f && !opaque_) note("opaque");
        if (opacity <= 0.001f && !transparent_) note("transparent");
        opaque_ = opacity >= 0.999f;
        transparent_ = opacity <= 0.001f;
        used_.resize(g.imgUsed.size());
        for (size_t k = 0; k < g.imgUsed.size(); ++k) {
            if (g.imgUsed[k] == used_[k]) continue;
            note("face " + std::to_string(k));
            used_[k] = g.imgUsed[k];
            EXPECT_EQ(s_.face->sprite->name, g.imgUsed[k]) << "the judged face is the one on screen";
            if (k > 0) {
                EXPECT_LE(opacity, 0.001f) << "the picture changes while the face is transparent";
            }
        }
    }

    std::vector<Event> events;

private:
    GameScreen& s_;
    double start_;
    std::string count_, label_;
    uint64_t sounds_ = 0;
    bool buttons_ = false, open_ = false, answering_ = false, opaque_ = true, transparent_ = false;
    std::vector<std::string> used_;
};

struct Pause {
    float at;       // game time at which the tutorial page comes up
    float seconds;  // real time it stays up
};

// Starts a game at t = 0, answers correctly by key at 6.5 s of game time and plays on to 7.5 s
// of game time, with an optional tutorial pause; gives the events in real time.
std::vector<Event> Play(std::optional<Pause> pause, float* timeSpent0 = nullptr) {
    engine::testing::Fixture f;
    GameScreen s(f);
    TutorialScreen t(f, 1, false);
    f.Frame(kDt);
    auto& eng = f.GetEngine();
    const double scaled0 = eng.ScaledTime();
    Watcher w(s);
    s.Start();
    w.Look();
    bool answered = false, paused = false, resumed = false;
    double resumeAt = 0;
    while (paused || eng.ScaledTime() - scaled0 < 7.5 - 1e-6) {
        double now = eng.ScaledTime() - scaled0;
        if (pause && !paused && !resumed && now >= pause->at - 1e-6) {
            t.screen->SetActive(true);
            EXPECT_EQ(engine::TimeScale(), 0.0f);
            paused = true;
            resumeAt = eng.UnscaledTime() + pause->seconds;
        }
        if (paused && eng.UnscaledTime() >= resumeAt - 1e-6) {
            t.tutorial->ResumeGame();
            paused = false;
            resumed = true;
        }
        if (!answered && !paused && now + kDt >= 6.5 - 1e-6) {
            s.FrameWithKeys({s.FaceIsSame() ? engine::Key::A : engine::Key::S}, kDt);
            answered = true;
            EXPECT_EQ(s.timeCount->text, "0.50") << "the answer time as the player last saw it";
        } else {
            f.Frame(kDt);
        }
        w.Look();
    }
    if (timeSpent0) *timeSpent0 = s.game->timeSpent.at(0);
    return w.events;
}

// The timetable without a pause, in game time.
std::vector<Event> Timetable() {
    auto at = [](double seconds, std::string what) { return Event{std::lround(seconds / kDt), std::move(what)}; };
    return {
        at(0, "5"),
        at(0, "label Ready"),
        at(0, "open"),
        at(1, "sound countdown"),
        at(2, "4"),
        at(3, "3"),
        at(4, "2"),
        at(5, "1"),
        at(6, "0"),
        at(6, "buttons shown"),
        at(6, "answers open"),
        at(6, "face 0"),
        at(6, "label Round 1"),
        at(6, "transparent"),  // the fade-in starts from nothing
        at(6.3, "opaque"),
        at(6.5, "sound correct"),
        at(6.5, "locked"),
        at(6.8, "transparent"),
        at(6.8, "face 1"),
        at(6.8, "label Round 2"),
        at(6.9, "opaque"),
        at(6.95, "open"),
    };
}

std::vector<Event> Sorted(std::vector<Event> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(GameTiming, CountdownFirstFaceAnswerLockAndFaceChangeKeepTheirTimes) {
    float spent = 0;
    EXPECT_EQ(Sorted(Play(std::nullopt, &spent)), Sorted(Timetable()));
    EXPECT_NEAR(spent, 0.5f, 1e-5);
}

TEST(GameTiming, APauseMovesEveryLaterEventByItsLength) {
    const Pause pauses[] = {
        {3.2f, 2.0f},   // during the countdown
        {6.1f, 0.75f},  // while the first face is being answered
        {6.6f, 10.0f},  // in the middle of the face change
    };
    for (const Pause& p : pauses) {
        SCOPED_TRACE(::testing::Message() << "pause at " << p.at << " s for " << p.seconds << " s");
        std::vector<Event> expected = Timetable();
        const long shift = std::lround(p.seconds / kDt);
        for (Event& e : expected)
            if (e.frame * kDt >= p.at) e.frame += shift;
        float spent = 0;
        EXPECT_EQ(Sorted(Play(p, &spent)), Sorted(expected));
        EXPECT_NEAR(spent, 0.5f, 1e-5) << "the answer timer stands still during the pause";
    }
}

}  // namespace
