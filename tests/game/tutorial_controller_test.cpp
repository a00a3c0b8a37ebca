// TutorialController: pages one at a time, time frozen while one is up, nothing past the last.
#include <gtest/gtest.h>

#include "engine/services.hpp"
#include "game_screen.hpp"

namespace {

using gametest::TutorialScreen;

// Which pages are shown, and whether the overlay holds the game.
struct Seen {
    std::vector<bool> pages;
    bool backdrop;
    bool backButton;
    float timeScale;
    bool paused;
    // Moves on by one at each dismissal and equals the number of pages once none is left.
    int32_t index;
    // Compares all the fields, so one EXPECT_EQ also catches a change in something the step should
    // have left alone.
    bool operator==(const Seen&) const = default;
};

// The initializers follow the order of Seen's fields; the page flags are filled in afterwards, in
// page order.
Seen Look(const TutorialScreen& t) {
    Seen s{{},
           t.backdrop->ActiveSelf(),
           t.backButton->ActiveSelf(),
           engine::TimeScale(),
           t.tutorial->pauseExist,
           t.tutorial->index_scene};
    for (auto* p : t.pages) s.pages.push_back(p->ActiveSelf());
    return s;
}

TEST(TutorialController, PagesComeOneAtATimeAndRunOutAfterTheLast) {
    engine::testing::Fixture f;
    // Two pages, with the overlay still hidden; the tests that pass true start with it shown.
    TutorialScreen t(f, 2, false);
    t.screen->SetActive(true);
    const Seen pausedOnFirst{{true, false}, true, false, 0.0f, true, 0};
    EXPECT_EQ(Look(t), pausedOnFirst) << "showing the overlay pauses on the first page";
    engine::SendMessage(t.screen, game::TutorialController::kPauseGame_showScene);
    EXPECT_EQ(Look(t), pausedOnFirst) << "asking again changes nothing";

    t.tutorial->ResumeGame();
    // Dismissing moves the index on but brings up no page: the second one waits for its own
    // request.
    EXPECT_EQ(Look(t), (Seen{{false, false}, false, true, 1.0f, false, 1}));
    engine::SendMessage(t.screen, game::TutorialController::kPauseGame_showScene);
    EXPECT_EQ(Look(t), (Seen{{false, true}, true, false, 0.0f, true, 1}));
    t.tutorial->ResumeGame();
    const Seen done{{false, false}, false, true, 1.0f, false, 2};
    EXPECT_EQ(Look(t), done);
    EXPECT_TRUE(t.screen->ActiveSelf()) << "the overlay never hides itself";

    // Past the last page neither a request nor a dismissal touches anything.
    t.backdrop->SetActive(true);
    t.backButton->SetActive(false);
    // 0.5 is neither the pause's 0 nor the running game's 1, so a pause or a resume that still
    // acted here would show in the time scale.
    engine::SetTimeScale(0.5f);
    t.tutorial->PauseGame_showScene();
    t.tutorial->ResumeGame();
    EXPECT_EQ(Look(t), (Seen{{false, false}, true, false, 0.5f, false, 2}));
}

TEST(TutorialController, ShowingAgainStartsOverAtTheFirstPage) {
    engine::testing::Fixture f;
    TutorialScreen t(f, 3, true);
    t.tutorial->ResumeGame();
    t.tutorial->PauseGame_showScene();
    ASSERT_EQ(t.tutorial->index_scene, 1);
    // Hiding and showing while page 1 is up must bring back page 0 rather than carry on at the
    // index.
    t.screen->SetActive(false);
    t.screen->SetActive(true);
    EXPECT_EQ(Look(t), (Seen{{true, false, false}, true, false, 0.0f, true, 0}));
}

TEST(TutorialController, HiddenWithAPageUpItLetsTheGameGoAndGivesBackTheBackControl) {
    engine::testing::Fixture f;
    TutorialScreen t(f, 2, true);
    ASSERT_TRUE(t.tutorial->pauseExist);
    t.screen->SetActive(false);
    EXPECT_EQ(engine::TimeScale(), 1.0f);
    EXPECT_FALSE(t.tutorial->pauseExist);
    EXPECT_TRUE(t.backButton->ActiveSelf());
    // Unlike a dismissal, hiding does not count the page as seen.
    EXPECT_EQ(t.tutorial->index_scene, 0);
    t.screen->SetActive(true);
    EXPECT_EQ(Look(t), (Seen{{true, false}, true, false, 0.0f, true, 0})) << "shown again, it starts over";
    t.tutorial->ResumeGame();
    EXPECT_EQ(engine::TimeScale(), 1.0f) << "one dismissal lets go of a page shown twice";
}

TEST(TutorialController, WithoutPagesNothingIsShownOrPaused) {
    engine::testing::Fixture f;
    TutorialScreen t(f, 0, true);
    engine::SendMessage(t.screen, game::TutorialController::kPauseGame_showScene);
    // With no pages, index 0 is already past the last, so showing and asking both leave time
    // running and the back control in place.
    EXPECT_EQ(Look(t), (Seen{{}, false, true, 1.0f, false, 0}));
}

}  // namespace
