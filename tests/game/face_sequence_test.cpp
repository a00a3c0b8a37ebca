// The face sequence: forced repeats follow the falling threshold, the first face repeats the
// reference face only by chance; checked over many seeded sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/default_random.hpp"
#include "game_screen.hpp"

namespace {

struct Case {
    int32_t faces;
    int32_t rounds;
    float percent;
};

TEST(FaceSequence, ForcedRepeatsFollowTheFallingThreshold) {
    constexpr int kSequences = 100000;
    const Case cases[] = {{4, 10, 0.5f}, {2, 12, 1.15f}, {7, 8, 0.8f}, {1, 5, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.faces << " faces, " << c.rounds << " rounds, percent " << c.percent);
        engine::DefaultRandom random(20240601);
        std::vector<int> repeats(static_cast<size_t>(c.rounds), 0);
        for (int s = 0; s < kSequences; ++s) {
            int32_t reference = random.Range(0, c.faces);  // as the game draws it just before
            std::vector<int32_t> seq = game::GameLogit::DrawFaceSequence(random, c.faces, c.rounds, c.percent);
            ASSERT_EQ(seq.size(), static_cast<size_t>(c.rounds));
            for (size_t i = 0; i < seq.size(); ++i) {
                ASSERT_GE(seq[i], 0);
                ASSERT_LT(seq[i], c.faces);
                if (seq[i] == (i == 0 ? reference : seq[i - 1])) ++repeats[i];
            }
        }
        const double chance = 1.0 / c.faces;
        for (size_t i = 0; i < repeats.size(); ++i) {
            // Position 0 is never forced; position i is forced with the threshold's chance,
            // and otherwise repeats by chance like any draw.
            double forced = i == 0 ? 0.0 : std::clamp(c.percent - 0.1 * static_cast<double>(i), 0.0, 1.0);
            double expected = forced + (1.0 - forced) * chance;
            double observed = static_cast<double>(repeats[i]) / kSequences;
            double se = std::sqrt(expected * (1.0 - expected) / kSequences);
            if (se == 0.0) {
                EXPECT_EQ(observed, expected) << "position " << i;
            } else {
                EXPECT_LE(std::abs(observed - expected), 3.0 * se)
                    << "position " << i << ": observed " << observed << ", expected " << expected;
            }
        }
    }
}

TEST(FaceSequence, TheGameDrawsItsReferenceThenItsSequenceFromTheSharedGenerator) {
    engine::testing::FixtureOptions options;
    options.seed = 77;
    engine::testing::Fixture f(options);
    gametest::GameScreen s(f);
    f.Frame();
    s.Start();
    engine::DefaultRandom same(77);
    EXPECT_EQ(s.game->randInit_face, same.Range(0, 3));
    EXPECT_EQ(s.game->list_randomFace, game::GameLogit::DrawFaceSequence(same, 3, 10, 0.5f));
    EXPECT_EQ(s.face->sprite->name, s.FaceNames()[static_cast<size_t>(s.game->randInit_face)])
        << "the reference face is on screen during the countdown";
}

}  // namespace

// The result's picture by the share of right answers: below half, below four in five, the rest.
TEST(ResultKind, ThreeKindsByTheShareOfRightAnswers) {
    struct Case {
        int32_t correct, rounds;
        int kind;
    } cases[] = {{0, 10, 0},  {4, 10, 0}, {5, 10, 1}, {7, 10, 1}, {8, 10, 2},
                 {10, 10, 2}, {0, 1, 0},  {1, 1, 2},  {1, 2, 1},  {3, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(game::GameLogit::ResultKind(c.correct, c.rounds), c.kind) << c.correct << " of " << c.rounds;
}
