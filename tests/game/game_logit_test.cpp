// The face game's rules: locks, scoring, the end of a game, missing stages, restarts, resets
// and the tutorial hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services.hpp"
#include "game_screen.hpp"

namespace {

using gametest::GameScreen;
using gametest::GameScreenOptions;
using gametest::TutorialScreen;

// Stage 1 with `pictures` faces and `rounds` rounds, fades of 0.3 s.
GameScreenOptions Options(int pictures, int32_t rounds, bool localization = true) {
    GameScreenOptions o;
    o.pictures = pictures;
    o.rounds = rounds;
    o.localization = localization;
    return o;
}

// Shows the screen, lets its first frame run and starts the game; returns at the first face.
void RunToFirstFace(GameScreen& s) {
    // The assertion sits in a helper, so a failure leaves only this function: it is recorded, and
    // the calling test runs on.
    s.RunToFirstFace();
    ASSERT_TRUE(s.game->playExist);
}

// Answers and waits until answers are open again.
void Answer(GameScreen& s, bool claim) {
    // Calls the game directly rather than through a key or button. The 0.5 s that follow outlast
    // the lock, which opens 0.45 s after an answer, so the next call is not ignored. After the
    // last answer the time simply runs on behind the result.
    s.game->ClickToCheckCorrectFace(claim);
    s.f.Advance(0.5f, 0.05f);
}

// What an answer may change.
struct Score {
    // The defaulted comparison takes in each of these members. ScoreOf fills them by position, so
    // a new one has to be added there in the same place.
    int32_t round, correct, incorrect;
    std::vector<float> timeSpent;
    std::vector<bool> correctAnswer;
    std::vector<std::string> imgUsed;
    size_t sounds;
    bool operator==(const Score&) const = default;
};

// GoogleTest finds this by the argument's namespace and uses it when a comparison of two scores
// fails. It leaves out timeSpent and correctAnswer, so two scores that differ only there print the
// same text.
void PrintTo(const Score& s, std::ostream* os) {
    *os << "round " << s.round << ", " << s.correct << " correct, " << s.incorrect << " incorrect, " << s.sounds
        << " sounds, faces";
    // The brackets keep a round without a face visible, as "[]".
    for (const auto& n : s.imgUsed) *os << " [" << n << "]";
}

// The vectors are copied, so a score taken before an answer stays as it was while the game goes
// on.
Score ScoreOf(const GameScreen& s) {
    const auto& g = *s.game;
    return {g.count_roundNow, g.count_correct, g.count_incorrect,        g.timeSpent,
            g.correctAnswer,  g.imgUsed,       s.f.Audio().played.size()};
}

TEST(GameLogit, AnswersOutsideTheAnsweringStatesChangeNothing) {
    engine::testing::Fixture f;
    GameScreen s(f, Options(3, 2));
    s.FrameThenStart();
    // Halfway through the 6 s from the start to the first face.
    f.Advance(3.0f, 0.05f);
    Score before = ScoreOf(s);
    s.game->ClickToCheckCorrectFace(true);
    s.btnDifferent->Click();
    // Each key press runs a frame of 0.05 s, so 3.1 s have passed after these two, and the 2.9 s
    // below complete the 6 s.
    s.FrameWithKeys({engine::Key::A});
    s.FrameWithKeys({engine::Key::S});
    EXPECT_EQ(ScoreOf(s), before) << "during the countdown";

    f.Advance(2.9f, 0.05f);  // the first face is up at 6 s
    ASSERT_TRUE(s.game->playExist);
    s.game->ClickToCheckCorrectFace(true);
    Score once = ScoreOf(s);
    // No frame runs between the two answers, so the lock has to be set by the first call itself
    // and not by a later update.
    engine::SendMessage(s.screen, game::GameLogit::kClickToCheckCorrectFace, true);
    EXPECT_EQ(ScoreOf(s), once) << "a second answer to the same face";
    f.Advance(0.35f, 0.05f);  // the new face is up (0.3 s), answers open at 0.45 s
    ASSERT_FALSE(s.game->imgUsed[1].empty());
    // A new snapshot is needed because the face change has filled imgUsed[1], so the score no
    // longer equals the one taken right after the answer.
    Score changed = ScoreOf(s);
    // This frame ends 0.4 s after the answer, just inside the lock. The 0.1 s after it lead to 0.5
    // s, past the opening at 0.45 s, so the last answer counts.
    s.FrameWithKeys({engine::Key::S});
    EXPECT_EQ(ScoreOf(s), changed) << "during the lock after the face change";
    f.Advance(0.1f, 0.05f);

    Answer(s, false);  // the last answer
    ASSERT_FALSE(s.game->playExist);
    Score last = ScoreOf(s);
    s.game->ClickToCheckCorrectFace(true);
    s.FrameWithKeys({engine::Key::A});
    EXPECT_EQ(ScoreOf(s), last) << "after the last answer";
    EXPECT_EQ(last.round, 2);
    // Whether an answer was right depends on the faces drawn, so only the sum is certain.
    EXPECT_EQ(last.correct + last.incorrect, 2);
}

TEST(GameLogit, KeysAAndSInOneFrameGiveOneAnswerTrue) {
    engine::testing::Fixture f;
    GameScreen s(f, Options(1, 3));
    RunToFirstFace(s);
    // S is pushed first, so A does not win merely by coming earlier. If both were taken, the round
    // count would be 2.
    s.FrameWithKeys({engine::Key::S, engine::Key::A});
    EXPECT_EQ(s.game->count_roundNow, 1);
    EXPECT_EQ(s.game->count_correct, 1) << "with one picture every face is the same: true is correct";
    EXPECT_EQ(s.SoundsPlayed().back(), "correct");
}

TEST(GameLogit, TheClaimIsScoredAgainstTheFaceBefore) {
    engine::testing::Fixture f;
    GameScreen s(f, Options(3, 12));
    RunToFirstFace(s);
    for (int round = 0; round < 12; ++round) {
        bool same = s.FaceIsSame();
        bool claim = round % 3 == 0 ? !same : same;  // every third answer is wrong
        size_t sounds = f.Audio().played.size();
        // Read before the answer, because the face change puts a new face in randSecond_face.
        int32_t judged = s.game->randSecond_face;
        Answer(s, claim);
        bool right = round % 3 != 0;
        EXPECT_EQ(s.game->correctAnswer[static_cast<size_t>(round)], right) << "round " << round;
        // Round 0 is wrong and adds no sound, round 1 adds one, and round 11 is right and last, so
        // it adds two.
        EXPECT_EQ(f.Audio().played.size() - sounds, (right ? 1u : 0u) + (round == 11 ? 1u : 0u))
            << "a sound for a correct answer only, and the applause at the end";
        // The count taken before the answer is the index of the first new sound. In the last round
        // the applause comes after it.
        if (right) {
            EXPECT_EQ(s.SoundsPlayed()[sounds], "correct");
        }
        if (round < 11) {
            EXPECT_EQ(s.game->randInit_face, judged) << "the judged face is the next reference";
        }
    }
    // Rounds 0, 3, 6 and 9 are answered wrongly, which leaves 8 of the 12 right.
    EXPECT_EQ(s.game->count_correct, 8);
    EXPECT_EQ(s.game->count_incorrect, 4);
}

TEST(GameLogit, TheEndShowsTheResultWithApplauseAndAlignedCounts) {
    struct Case {
        int32_t rounds;
        int trues;  // with one picture, true is correct and false incorrect
        const char* clap;
        const char* correctLine;
        const char* incorrectLine;
    };
    // The clap does not follow the share of right answers: 5 of 6 gets the small one, 12 of 19 the
    // big one. Numbers are padded to two places, so a single digit has two spaces before it.
    const Case cases[] = {
        {6, 5, "smallClap", "Correct:  5", "Wrong:  1"},
        {6, 6, "bigClap", "Correct:  6", "Wrong:  0"},
        {19, 12, "bigClap", "Correct: 12", "Wrong:  7"},
        {3, 0, "smallClap", "Correct:  0", "Wrong:  3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.correctLine);
        engine::testing::Fixture f;
        GameScreen s(f, Options(1, c.rounds));
        RunToFirstFace(s);
        for (int r = 0; r < c.rounds; ++r) {
            // Checked before answering, since the label moves on with the next face.
            EXPECT_EQ(s.imgCount->text, "Round " + std::to_string(r + 1));
            Answer(s, r < c.trues);
        }
        EXPECT_FALSE(s.groupGame->ActiveSelf());
        EXPECT_TRUE(s.groupResult->ActiveSelf());
        EXPECT_EQ(s.SoundsPlayed().back(), c.clap);
        EXPECT_EQ(s.resultCorrect->text, c.correctLine);
        EXPECT_EQ(s.resultIncorrect->text, c.incorrectLine);
        EXPECT_EQ(f.CountLogged("End Game"), 1);
    }
}

TEST(GameLogit, WithoutAManagerTheTextsAreTextNotFound) {
    engine::testing::Fixture f;
    GameScreen s(f, Options(1, 1, false));
    s.FrameThenStart();
    EXPECT_EQ(s.imgCount->text, "Text not found");
    f.Advance(6.0f, 0.05f);
    // The round label is the same fallback text with the round number added, so it still differs
    // from the ready text.
    EXPECT_EQ(s.imgCount->text, "Text not found 1");
    s.FrameWithKeys({engine::Key::A});
    EXPECT_EQ(s.game->count_roundNow, 1) << "keys are taken once the ready text is gone";
    EXPECT_EQ(s.resultCorrect->text, "Text not found:  1");
}

TEST(GameLogit, AStageWithoutPicturesDoesNotStart) {
    engine::testing::Fixture f;
    GameScreen s(f);
    f.Frame(0.05f);
    f.ClearLog();
    // Sent by hand because Start() would send stage 1, which has pictures.
    engine::SendMessage(s.screen, game::GameLogit::kStartGame, int32_t{7});
    EXPECT_EQ(f.LogLines(), std::vector<std::string>{"Stage 7 has no pictures under Game images/group7"});
    EXPECT_TRUE(s.popup->ActiveSelf());
    // Longer than the 6 s to the first face, so a countdown begun by mistake would show in the
    // checks below.
    f.Advance(8.0f, 0.05f);
    EXPECT_EQ(s.game->indexStage, 0);
    EXPECT_FALSE(s.game->clickable);
    EXPECT_FALSE(s.game->playExist);
    EXPECT_TRUE(s.bgTutorial->ActiveSelf());
    EXPECT_EQ(s.timeCount->text, "");
    EXPECT_EQ(s.imgCount->text, "");
    EXPECT_EQ(s.face->sprite, nullptr);
    EXPECT_TRUE(f.Audio().played.empty());
    EXPECT_EQ(f.LogLines().size(), 1u);
}

TEST(GameLogit, ARoundLimitBelowOnePlaysOneRound) {
    engine::testing::Fixture f;
    GameScreen s(f, Options(3, 0));
    RunToFirstFace(s);
    EXPECT_TRUE(f.Logged("count_roundLimit is 0; a game has 1 round"));
    EXPECT_EQ(s.game->list_randomFace.size(), 1u);
    Answer(s, true);
    EXPECT_TRUE(s.groupResult->ActiveSelf());
    EXPECT_EQ(s.game->imgUsed.size(), 1u);
    // With three pictures the single answer may be right or wrong, so the sum is checked.
    EXPECT_EQ(s.game->count_correct + s.game->count_incorrect, 1);
}

TEST(GameLogit, TheEarlyStartBeforeTheFirstFrameKeepsItsCountdown) {
    engine::testing::Fixture f;
    GameScreen s(f);
    s.Start();  // the navigation controller shows the screen and starts at once
    // No frame has run before the start, so the screen's first frame falls inside the countdown
    // and must not undo it.
    f.Advance(6.0f, 0.05f);
    EXPECT_EQ(s.timeCount->text, "0");
    EXPECT_TRUE(s.btnSame->element()->ActiveSelf());
    // The list has a slot for each round from the start; the later ones stay empty until their
    // face is shown.
    EXPECT_EQ(s.game->imgUsed.size(), 10u);
    EXPECT_EQ(s.game->imgUsed[0], s.face->sprite->name);
}

TEST(GameLogit, ResetStopsTheCountdownAndFadesThePlayingSound) {
    engine::testing::Fixture f;
    GameScreen s(f);
    s.FrameThenStart();
    f.Advance(0.5f, 0.05f);
    s.game->ResetGame();
    EXPECT_FALSE(f.Logged("fadeSound")) << "nothing plays yet";

    // A second reset in a row must do no harm, and a start after it must still work.
    s.game->ResetGame();
    s.Start();
    f.Advance(3.0f, 0.05f);  // the countdown sound plays from 1 s
    s.game->ResetGame();
    EXPECT_EQ(f.CountLogged("fadeSound"), 1);
    f.Advance(0.6f, 0.05f);
    EXPECT_LE(f.Audio().played.back().volume, 0.01f) << "about half a second to fade out";
    f.Advance(5.0f, 0.05f);
    // By now 3 + 0.6 + 5 = 8.6 s have passed since the start, so a countdown still running would
    // have reached the first face.
    EXPECT_EQ(s.timeCount->text, "3") << "the countdown stopped where it was";
    EXPECT_FALSE(s.btnSame->element()->ActiveSelf());
    EXPECT_EQ(s.game->randSecond_face, -1);
    EXPECT_FALSE(s.game->playExist);
}

TEST(GameLogit, ARestartRequestIsTakenOnlyWhileTheResultIsShown) {
    engine::testing::Fixture f;
    GameScreen s(f, Options(3, 1));
    s.FrameThenStart();
    f.Advance(2.0f, 0.05f);
    f.ClearLog();
    engine::SendMessage(s.screen, game::GameLogit::kClickToRestartGame);
    EXPECT_TRUE(f.LogLines().empty()) << "received, and ignored";
    EXPECT_EQ(s.timeCount->text, "4");
    // 2 s and 4 s make up the full countdown. Had the ignored request started it again, the first
    // face would not be up yet.
    f.Advance(4.0f, 0.05f);
    engine::SendMessage(s.screen, game::GameLogit::kClickToRestartGame);
    EXPECT_TRUE(s.game->playExist) << "ignored while answering too";

    s.game->ClickToCheckCorrectFace(true);
    ASSERT_TRUE(s.groupResult->ActiveSelf());
    // Both claps last at least 2 s, so one is still playing when the restart comes.
    f.Advance(1.0f, 0.05f);  // the applause plays on
    engine::SendMessage(s.screen, game::GameLogit::kClickToRestartGame);
    EXPECT_FALSE(s.groupResult->ActiveSelf());
    EXPECT_TRUE(s.groupGame->ActiveSelf());
    EXPECT_EQ(s.game->indexStage, 1);
    EXPECT_EQ(s.game->count_roundNow, 0);
    // Read without a frame in between: the restart itself sets the labels.
    EXPECT_EQ(s.timeCount->text, "5");
    EXPECT_EQ(s.imgCount->text, "Ready");
    EXPECT_TRUE(f.Logged("fadeSound")) << "the applause fades out";
    EXPECT_FLOAT_EQ(s.face->DisplayOpacity(), 1.0f) << "the reference face is visible, though the last fade-out was cut";
    f.Advance(6.0f, 0.05f);
    EXPECT_TRUE(s.game->playExist) << "the new game reaches its first face";
}

TEST(GameLogit, TheTutorialPausesAtTheFirstFaceAndAnAnswerWaitsForTheResume) {
    engine::testing::Fixture f;
    GameScreen s(f);
    TutorialScreen t(f, 2, false);
    s.game->canvas_tutorial = t.screen;
    f.Frame(0.05f);
    // A first run: the stage selection starts the game and opens the overlay.
    s.Start();
    t.screen->SetActive(true);
    engine::SendMessage(t.screen, game::TutorialController::kPauseGame_showScene);
    // Time stands still, so these 3 s do not count towards the countdown.
    f.Advance(3.0f, 0.05f);
    EXPECT_EQ(s.timeCount->text, "5") << "the first page holds the countdown";
    t.tutorial->ResumeGame();
    // The request comes 0.5 s after the first face, at 6.5 s. This stops one frame short of it,
    // and the single frame below reaches it.
    f.Advance(6.45f, 0.05f);
    EXPECT_EQ(engine::TimeScale(), 1.0f);
    f.Frame(0.05f);
    EXPECT_TRUE(t.pages[1]->ActiveSelf()) << "half a second after the first face";
    EXPECT_EQ(engine::TimeScale(), 0.0f);

    // The pause holds time, not input: the answer is scored with the round time frozen.
    s.FrameWithKeys({s.FaceIsSame() ? engine::Key::A : engine::Key::S});
    EXPECT_EQ(s.game->count_correct, 1);
    EXPECT_NEAR(s.game->timeSpent[0], 0.5f, 1e-5);
    // Far longer than the 0.3 s fade, so only the stopped time can hold the face change back.
    f.Advance(2.0f, 0.05f);
    EXPECT_TRUE(s.game->imgUsed[1].empty()) << "the face change waits for the resume";
    t.tutorial->ResumeGame();
    f.Advance(0.3f, 0.05f);
    EXPECT_FALSE(s.game->imgUsed[1].empty());

    // Later games still ask while the overlay stays shown, and find no page.
    s.game->ResetGame();
    s.Start();
    // Covers the 6 s countdown and the half second after it, when the request is sent.
    f.Advance(7.0f, 0.05f);
    EXPECT_EQ(engine::TimeScale(), 1.0f);
    // Equal to the number of pages: both have been used.
    EXPECT_EQ(t.tutorial->index_scene, 2);
}

TEST(GameLogit, AHiddenTutorialScreenIsNotAsked) {
    engine::testing::Fixture f;
    GameScreen s(f);
    TutorialScreen t(f, 2, false);
    s.game->canvas_tutorial = t.screen;
    RunToFirstFace(s);
    // Lines logged on the way to the first face would hide whether a request was made.
    f.ClearLog();
    // Passes the moment, half a second after the first face, when a shown tutorial would be asked.
    f.Advance(1.0f, 0.05f);
    EXPECT_EQ(engine::TimeScale(), 1.0f);
    EXPECT_FALSE(t.tutorial->pauseExist);
    EXPECT_TRUE(f.LogLines().empty()) << "no request was sent";
}

}  // namespace
