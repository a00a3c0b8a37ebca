// The result screen's plain words and its stage offer, after games played through the fixture.
#include "game/result_insight.hpp"

#include <gtest/gtest.h>

#include "game_screen.hpp"
#include "profiles/data_controller.hpp"

namespace {

using gametest::GameScreen;

// Wires the insight line and the stage offer to a game screen's result group by hand. The
// GameScreen member is built in the initializer list, before the body, so the insight can take its
// game and result group from it.
struct InsightScreen {
    explicit InsightScreen(engine::testing::Fixture& f, int32_t stage) : s(f, Options(stage)) {
        // The player store is reached through static calls and outlasts a fixture, so each screen
        // clears it and saves a user of its own; the destructor clears it again for whatever test
        // follows.
        profiles::DataController::ResetForTests();
        EXPECT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
        // The stages around this one have pictures too, so an offered stage can start.
        for (int32_t other : {stage - 1, stage + 1})
            for (int i = 0; i < 4; ++i)
                f.Resources().AddSprite("Game images/group" + std::to_string(other) + "/face_" + std::to_string(other) + "_" +
                                        std::to_string(i));
        insight = s.groupResult->AddComponent<game::ResultInsight>();
        insight->game = s.game;
        insight->label_insight = s.groupResult->AddChild("label_insight")->AddComponent<engine::Text>();
        insight->btn_offerStage = s.groupResult->AddChild("btn_offerStage");
        insight->label_offerStage = insight->btn_offerStage->AddComponent<engine::Text>();
        f.Frame(0.05f);
    }
    // Static because it runs in the initializer list, before the GameScreen it configures exists.
    // The ten rounds must match the loop in Play, which expects the result after its tenth answer.
    static gametest::GameScreenOptions Options(int32_t stage) {
        gametest::GameScreenOptions o;
        o.stage = stage;
        o.pictures = 4;
        o.rounds = 10;
        return o;
    }
    // Plays a game to its result, `right` of its answers right (the first ones).
    void Play(int right, bool start = true) {
        if (start) s.Start();
        s.f.Advance(6.0f, 0.05f);
        for (int round = 0; round < 10; ++round) {
            ASSERT_TRUE(s.game->clickable) << round;
            // A answers "same" and S "different". The comparison keeps the correct key while round
            // < right and swaps it afterwards: with right = 7, rounds 0 to 6 are answered
            // correctly and 7 to 9 wrongly.
            s.FrameWithKeys({s.FaceIsSame() == (round < right) ? engine::Key::A : engine::Key::S});
            // The lock after an answer lasts 0.45 s, nine frames of 0.05 s, so the next round is
            // open again just in time for the clickable check.
            s.f.Advance(0.45f, 0.05f);
        }
        ASSERT_TRUE(s.groupResult->IsShown());
    }
    ~InsightScreen() { profiles::DataController::ResetForTests(); }
    GameScreen s;
    game::ResultInsight* insight = nullptr;
};

TEST(ResultInsight, SaysInPlainWordsWhatTheGameShowed) {
    engine::testing::Fixture f;
    InsightScreen screen(f, 1);
    screen.Play(7);
    const profiles::PlayerRecords* record = screen.s.game->LastRecord();
    ASSERT_NE(record, nullptr);
    const std::string line = screen.insight->label_insight->text;
    EXPECT_EQ(line, game::ResultInsight::InsightLine(*record, screen.s.game->CountdownFace()));
    EXPECT_NE(line.find("You spotted"), std::string::npos) << line;
    EXPECT_NE(line.find("usual answer time"), std::string::npos) << line;
    EXPECT_EQ(line.find("d\u2032"), std::string::npos) << "no jargon on the player's screen";
    EXPECT_FALSE(screen.insight->btn_offerStage->ActiveSelf()) << "one game offers nothing";
}

TEST(ResultInsight, TheLinesCountsAddUpToTheScore) {
    for (int right : {0, 3, 7, 10}) {
        SCOPED_TRACE(right);
        engine::testing::Fixture f;
        InsightScreen screen(f, 1);
        screen.Play(right);
        // "You spotted A of B repeated faces · C of D new faces · ...": every answered round counts,
        // the first one (judged against the countdown's face) too.
        int a = 0, b = 0, c = 0, d = 0;
        const std::string line = screen.insight->label_insight->text;
        std::vector<int> numbers;
        for (size_t at = 0; at < line.size();) {
            // The cast matters because the separator dots are not ASCII: their bytes can be
            // negative as plain char, which isdigit does not accept.
            if (std::isdigit(static_cast<unsigned char>(line[at]))) {
                size_t end = at;
                while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
                numbers.push_back(std::stoi(line.substr(at, end - at)));
                at = end;
            } else {
                ++at;
            }
        }
        // Either part may be missing from the line, so pairs are taken in order only for the parts
        // found: with "new faces" alone, its pair is numbers 0 and 1. Numbers after the pairs are
        // ignored.
        const bool spottedShown = line.find("You spotted") != std::string::npos;
        const bool newShown = line.find("new faces") != std::string::npos;
        size_t k = 0;
        if (spottedShown) a = numbers.at(k++), b = numbers.at(k++);
        if (newShown) c = numbers.at(k++), d = numbers.at(k++);
        // With seven right, 3 of 4 repeated and 4 of 6 new would pass: 3 + 4 = 7 and 4 + 6 = 10.
        EXPECT_EQ(a + c, screen.s.game->count_correct) << line;
        EXPECT_EQ(b + d, 10) << line;
    }
}

TEST(ResultInsight, OffersTheNextStageAfterThreeGoodGamesAndTheEasierAfterTwoHardOnes) {
    struct Case {
        const char* what;
        int32_t stage;
        std::vector<int> rights;
        // 0 means that no stage is offered.
        int32_t offered;
    };
    // Each game has ten rounds, so 9, 10, 10 are 90, 100 and 100 %, and 5, 3 are 50 and 30 %: both
    // limits count as reached. In the last case the 40 % game breaks the good run, and one poor
    // game is not yet two.
    for (const Case& c : {Case{"three at 90 % or more", 2, {9, 10, 10}, 3}, Case{"two at 50 % or less", 2, {5, 3}, 1},
                          Case{"good, then one poor", 2, {10, 10, 4}, 0}}) {
        SCOPED_TRACE(c.what);
        engine::testing::Fixture f;
        InsightScreen screen(f, c.stage);
        for (size_t g = 0; g < c.rights.size(); ++g) {
            if (g > 0) screen.s.game->ResetGame();
            screen.Play(c.rights[g]);
        }
        EXPECT_EQ(screen.insight->OfferedStage(), c.offered);
        EXPECT_EQ(screen.insight->btn_offerStage->ActiveSelf(), c.offered > 0);
        if (c.offered == 0) continue;
        EXPECT_NE(screen.insight->label_offerStage->text.find(std::to_string(c.offered)), std::string::npos);
        // The offer is only an offer: taking it starts the other stage's game.
        screen.insight->ClickToPlayOfferedStage();
        EXPECT_EQ(screen.s.game->indexStage, c.offered);
        EXPECT_FALSE(screen.s.groupResult->ActiveSelf());
    }
}

}  // namespace
