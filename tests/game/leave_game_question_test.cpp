// LeaveGameQuestion: asks only while a game is under way, holds time and answers while it asks,
// and gives both back as they were, even when the time scale is set under it.
#include <gtest/gtest.h>

#include "engine/services.hpp"
#include "engine/testing/fixture.hpp"
#include "game/game_logit.hpp"
#include "game/leave_game_question.hpp"

namespace {

struct QuestionScreen {
    explicit QuestionScreen(engine::testing::Fixture& f) {
        engine::Element* screen = f.AddScreen("canvas_gamePlay");
        game = screen->AddComponent<game::GameLogit>();
        layer = screen->AddChild("popup_leaveGame", false);
        question = layer->AddComponent<game::LeaveGameQuestion>();
        question->game = game;
        question->onLeave = [this] { ++left; };
        f.Frame();
    }
    game::GameLogit* game;
    engine::Element* layer;
    game::LeaveGameQuestion* question;
    int left = 0;
};

TEST(LeaveGameQuestion, LeavesAtOnceWhenNoGameIsUnderWay) {
    engine::testing::Fixture f;
    QuestionScreen q(f);
    q.question->ClickToAsk();
    EXPECT_FALSE(q.layer->ActiveSelf());
    EXPECT_EQ(q.left, 1);
}

TEST(LeaveGameQuestion, HoldsTimeAndAnswersWhileItAsks) {
    engine::testing::Fixture f;
    QuestionScreen q(f);
    q.game->playExist = true;
    q.question->ClickToAsk();
    EXPECT_TRUE(q.layer->ActiveSelf());
    EXPECT_EQ(q.left, 0);
    EXPECT_EQ(engine::TimeScale(), 0.0f);
    EXPECT_TRUE(q.game->flag_answersHeld);

    // A time scale set under the question waits until the question lets time go.
    engine::SetTimeScale(1.0f);
    f.Frame();
    EXPECT_EQ(engine::TimeScale(), 0.0f);

    q.question->ClickToStay();
    EXPECT_FALSE(q.layer->ActiveSelf());
    EXPECT_EQ(engine::TimeScale(), 1.0f);
    EXPECT_FALSE(q.game->flag_answersHeld);
    EXPECT_EQ(q.left, 0);

    q.question->ClickToAsk();
    q.question->ClickToLeave();
    EXPECT_FALSE(q.layer->ActiveSelf());
    EXPECT_EQ(engine::TimeScale(), 1.0f);
    EXPECT_FALSE(q.game->flag_answersHeld);
    EXPECT_EQ(q.left, 1);
}

// Asked over a paused game (time already at 0), it gives the pause back, not time.
TEST(LeaveGameQuestion, GivesBackTheTimeScaleItFound) {
    engine::testing::Fixture f;
    QuestionScreen q(f);
    q.game->playExist = true;
    engine::SetTimeScale(0.0f);
    q.question->ClickToAsk();
    q.question->ClickToStay();
    EXPECT_EQ(engine::TimeScale(), 0.0f);
    engine::SetTimeScale(1.0f);
}

}  // namespace
