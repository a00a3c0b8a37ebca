// Measures of finished games worked out by hand: the four counts, d', the usual answer time,
// the stage a game was played on and the stage the result screen offers.
#include "graphs/record_stats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace graphs {
namespace {

// A game with one face and one answer (right or wrong) and time per round.
profiles::PlayerRecords Game(std::vector<std::string> faces, std::vector<bool> right, std::vector<float> seconds) {
    int correct = 0;
    for (bool r : right) correct += r ? 1 : 0;
    const int incorrect = static_cast<int>(right.size()) - correct;
    std::string last = faces.empty() ? std::string() : faces.back();
    return profiles::PlayerRecords("12/01/2026 10:00:00", last, correct, incorrect, std::move(seconds), std::move(right),
                                   std::move(faces));
}

TEST(RecordStats, CountsRepeatsAndNewFacesFromTheSecondRoundOn) {
    struct Case {
        const char* what;
        profiles::PlayerRecords game;
        int spotted, missed, falseRepeats, newAsNew;
        double dPrime;
        std::optional<double> median;
    };
    const Case cases[] = {
        // Round 2 A->A said same (spotted), 3 A->B said same (taken for a repeat), 4 B->B said
        // same (spotted), 5 B->C said different (seen as new). Right answers took 1, 2, 1.5, 1.2 s.
        {"mixed", Game({"A", "A", "B", "B", "C"}, {true, true, false, true, true}, {1.0f, 2.0f, 9.0f, 1.5f, 1.2f}), 2, 0, 1, 1,
         0.967422 - 0.0, 1.35},
        // Always "same": right on the repeats, wrong on the new face.
        {"all same", Game({"A", "A", "A", "B"}, {true, true, true, false}, {1, 1, 1, 1}), 2, 0, 1, 0, 0.967422 - 0.674490,
         1.0},
        // Always "different": right on the new faces, wrong on the repeat.
        {"all different", Game({"A", "B", "C", "C"}, {true, true, true, false}, {3, 1, 2, 5}), 0, 1, 0, 2,
         -0.674490 - -0.967422, 2.0},
        {"no answers", Game({}, {}, {}), 0, 0, 0, 0, 0.0, std::nullopt},
        {"nothing right", Game({"A", "A"}, {false, false}, {1, 1}), 0, 1, 0, 0, -0.674490 - 0.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameMeasures m = MeasureGame(c.game);
        EXPECT_EQ(m.spottedRepeats, c.spotted);
        EXPECT_EQ(m.missedRepeats, c.missed);
        EXPECT_EQ(m.falseRepeats, c.falseRepeats);
        EXPECT_EQ(m.newSeenAsNew, c.newAsNew);
        EXPECT_NEAR(m.dPrime, c.dPrime, 1e-5);
        ASSERT_EQ(m.medianRightSeconds.has_value(), c.median.has_value());
        if (c.median) {
            EXPECT_NEAR(*m.medianRightSeconds, *c.median, 1e-6);
        }
    }
}

TEST(RecordStats, WithTheCountdownsFaceTheFirstRoundCountsToo) {
    // Round 1 B after the countdown's face: new, said different (right); round 2 B->B said same.
    const profiles::PlayerRecords game = Game({"B", "B"}, {true, true}, {1, 1});
    struct Case {
        const char* countdown;
        int spotted, newAsNew;
    };
    for (const Case& c : {Case{"", 1, 0}, Case{"A", 1, 1}, Case{"B", 2, 0}}) {
        SCOPED_TRACE(c.countdown);
        const GameMeasures m = MeasureGame(game, c.countdown);
        EXPECT_EQ(m.spottedRepeats, c.spotted);
        EXPECT_EQ(m.newSeenAsNew, c.newAsNew);
        EXPECT_EQ(m.Repeats() + m.NewFaces(), c.countdown[0] ? 2 : 1);
    }
}

TEST(RecordStats, APerfectGameStaysFiniteAndAGameWithoutAnswersHasNoAccuracy) {
    std::vector<std::string> faces{"A", "A", "B", "C", "C", "C", "D", "E", "E", "F"};
    GameMeasures perfect = MeasureGame(Game(faces, std::vector<bool>(10, true), std::vector<float>(10, 1.0f)));
    EXPECT_TRUE(std::isfinite(perfect.dPrime));
    EXPECT_GT(perfect.dPrime, 2.0);
    EXPECT_DOUBLE_EQ(*perfect.accuracy, 1.0);
    EXPECT_FALSE(MeasureGame(Game({}, {}, {})).accuracy.has_value());

    // Arrays of other lengths than the counts (a file of another writer): only what is there.
    profiles::PlayerRecords ragged = Game({"A", "A", "B"}, {true}, {});
    ragged.imgUsed.reset();
    GameMeasures m = MeasureGame(ragged);
    EXPECT_EQ(m.Repeats() + m.NewFaces(), 0);
    EXPECT_FALSE(m.medianRightSeconds.has_value());
}

TEST(RecordStats, InverseNormalAndMedian) {
    for (auto [p, z] : std::vector<std::pair<double, double>>{{0.5, 0.0}, {0.975, 1.959964}, {0.158655, -1.0}})
        EXPECT_NEAR(InverseNormal(p), z, 1e-5) << p;
    EXPECT_EQ(Median({}), std::nullopt);
    EXPECT_EQ(Median({3.0}), 3.0);
    EXPECT_EQ(Median({4.0, 1.0, 2.0}), 2.0);
    EXPECT_EQ(Median({4.0, 1.0, 2.0, 3.0}), 2.5);
}

// The inverse normal as it was first written: bisection on the distribution function.
double InverseNormalByBisection(double p) {
    auto cdf = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
    double lo = -40.0, hi = 40.0;
    for (int i = 0; i < 200 && hi - lo > 1e-12; ++i) {
        const double mid = 0.5 * (lo + hi);
        (cdf(mid) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

TEST(RecordStats, TheClosedFormInverseNormalAgreesWithBisectionOverTheWholeRange) {
    std::vector<double> ps;
    // The middle on a fine grid, both tails on a logarithmic one: the lower tail down to the
    // smallest normal doubles, the upper one as far as 1 - p still has a few digits (beyond,
    // neither method can tell the neighbouring doubles apart).
    for (int i = 1; i < 2000; ++i) ps.push_back(i / 2000.0);
    for (double e = -1.0; e >= -307.0; e -= 0.125) ps.push_back(std::pow(10.0, e));
    for (double e = -1.0; e >= -7.0; e -= 0.0625) ps.push_back(1.0 - std::pow(10.0, e));
    // The seams of the approximation's pieces and the rates d' meets: (n + 0.5) / (N + 1).
    for (double p : {0.02425, 0.02425 + 1e-12, 0.97575, 0.97575 - 1e-12, 0.5, 0.5 + 1e-15}) ps.push_back(p);
    for (int n : {0, 1, 9, 10, 1000, 999999}) {
        ps.push_back((0 + 0.5) / (n + 1.0));
        ps.push_back((n + 0.5) / (n + 1.0));
    }
    double worst = 0.0, worstAt = 0.0;
    for (double p : ps) {
        const double d = std::abs(InverseNormal(p) - InverseNormalByBisection(p));
        if (d > worst) worst = d, worstAt = p;
    }
    EXPECT_LT(worst, 1e-9) << "at p = " << worstAt;
    EXPECT_EQ(InverseNormal(0.0), -INFINITY);
    EXPECT_EQ(InverseNormal(1.0), INFINITY);
    EXPECT_EQ(InverseNormal(std::nan("")), -INFINITY);
    EXPECT_LT(InverseNormal(5e-324), -38.0) << "a subnormal probability still has an answer";
}

TEST(RecordStats, TheStageComesFromTheFacesNames) {
    for (auto [name, stage] : std::vector<std::pair<const char*, int>>{
             {"face_3_07", 3}, {"face_12_1", 12}, {"face_x_1", 0}, {"face_3", 0}, {"face_0_1", 0}, {"cat", 0}, {"", 0}})
        EXPECT_EQ(StageOfFace(name), stage) << name;
    EXPECT_EQ(StageOfRecord(Game({"other", "face_4_02"}, {true, true}, {1, 1})), 4);
    EXPECT_EQ(StageOfRecord(Game({}, {}, {})), 0);
}

TEST(RecordStats, TheResultScreenOffersAStageThatFits) {
    auto onStage = [](int stage, int right) {
        std::string face = "face_" + std::to_string(stage) + "_01";
        std::vector<bool> answers(10, false);
        for (int i = 0; i < right; ++i) answers[static_cast<size_t>(i)] = true;
        return Game(std::vector<std::string>(10, face), answers, std::vector<float>(10, 1.0f));
    };
    struct Case {
        const char* what;
        std::vector<profiles::PlayerRecords> games;
        int stage;
        StageOffer offer;
    };
    const Case cases[] = {
        {"three at 90 %", {onStage(2, 9), onStage(2, 10), onStage(2, 9)}, 2, StageOffer::Next},
        {"only two good ones", {onStage(2, 10), onStage(2, 10)}, 2, StageOffer::None},
        {"one below 90 % in the three", {onStage(2, 10), onStage(2, 8), onStage(2, 10)}, 2, StageOffer::None},
        {"another stage in between", {onStage(2, 10), onStage(3, 10), onStage(2, 10), onStage(2, 10)}, 2, StageOffer::None},
        {"no stage above the last", {onStage(6, 10), onStage(6, 10), onStage(6, 10)}, 6, StageOffer::None},
        {"two at 50 %", {onStage(3, 5), onStage(3, 2)}, 3, StageOffer::Easier},
        {"one at 60 %", {onStage(3, 6), onStage(3, 2)}, 3, StageOffer::None},
        {"no stage below the first", {onStage(1, 0), onStage(1, 0)}, 1, StageOffer::None},
    };
    for (const Case& c : cases) {
        std::vector<const profiles::PlayerRecords*> games;
        for (const auto& g : c.games) games.push_back(&g);
        EXPECT_EQ(OfferAfter(games, c.stage, 6), c.offer) << c.what;
    }
}

}  // namespace
}  // namespace graphs
