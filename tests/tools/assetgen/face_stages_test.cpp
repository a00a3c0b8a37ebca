// Stage tables: stable names, no two faces of a stage alike, and stages that grow harder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "face_painter.hpp"
#include "face_stages.hpp"

namespace assetgen {
namespace {

// Faces are numbered from 1 with two digits while the vector counts from 0: index 2 of stage 2
// must be face_2_03. A stage past the last gives an empty list, not an error.
TEST(StageFaces, TenFacesPerStageUnderStableNames) {
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const std::vector<FaceParams> faces = StageFaces(stage);
        ASSERT_EQ(faces.size(), static_cast<std::size_t>(kFacesPerStage)) << "stage " << stage;
        for (int i = 0; i < kFacesPerStage; ++i) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "face_%d_%02d", stage, i + 1);
            EXPECT_EQ(faces[i].name, expected);
        }
    }
    EXPECT_TRUE(StageFaces(kStageCount + 1).empty());
}

// Compares each pair once by starting j after i; an empty list of differences would mean two faces
// that a player cannot tell apart.
TEST(StageFaces, NoTwoFacesOfAStageAreAlike) {
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const std::vector<FaceParams> faces = StageFaces(stage);
        for (std::size_t i = 0; i < faces.size(); ++i)
            for (std::size_t j = i + 1; j < faces.size(); ++j)
                EXPECT_FALSE(DifferingFeatures(faces[i], faces[j]).empty()) << faces[i].name << " vs " << faces[j].name;
    }
}

// Averages the number of differing features over all unordered pairs, 45 of them for ten faces. A
// stage needs at least two faces: with no pairs the result is 0.0 / 0, not a number, and the
// comparisons below would fail.
double MeanDifferences(int stage) {
    const std::vector<FaceParams> faces = StageFaces(stage);
    double sum = 0.0;
    int pairs = 0;
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t j = i + 1; j < faces.size(); ++j, ++pairs) sum += DifferingFeatures(faces[i], faces[j]).size();
    return sum / pairs;
}

// Fewer differences mean a harder stage, so the mean must fall strictly from each stage to the
// next. The two bounds also fix the ends: at least 8 features apart in the first stage, at most 3
// in the last.
TEST(StageFaces, EachStageSharesMoreFeaturesThanTheOneBefore) {
    for (int stage = 2; stage <= kStageCount; ++stage)
        EXPECT_LT(MeanDifferences(stage), MeanDifferences(stage - 1)) << "stage " << stage;
    EXPECT_GE(MeanDifferences(1), 8.0);
    EXPECT_LE(MeanDifferences(kStageCount), 3.0);
}

TEST(StageFaces, LastStageChangesOnlySmallFeatures) {
    // These names are matched as text against what DifferingFeatures returns, so they must be
    // spelled exactly as it spells them.
    const std::set<std::string> big = {"age",         "head shape", "skin", "background", "hair style",
                                       "hair colour", "clothing",   "hat",  "glasses",    "facial hair"};
    const std::vector<FaceParams> faces = StageFaces(kStageCount);
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t j = i + 1; j < faces.size(); ++j) {
            const std::vector<std::string> d = DifferingFeatures(faces[i], faces[j]);
            // The limit holds for each pair, which is stricter than the mean checked above.
            EXPECT_LE(d.size(), 4u) << faces[i].name << " vs " << faces[j].name;
            for (const std::string& feature : d) EXPECT_EQ(big.count(feature), 0u) << feature;
        }
}

// Draws at a quarter of full size, so 512 drawing units fill the 128 pixels, and returns bytes
// that can be compared exactly.
std::vector<unsigned char> Render(const FaceParams& f) {
    Canvas c(128, 128);
    FacePainter(f).Draw(Painter(c, Affine::Scaling(0.25, 0.25)));
    return c.ToRgba8();
}

TEST(FacePainter, SameFaceGivesTheSamePixelsAndNeighboursDiffer) {
    const std::vector<FaceParams> faces = StageFaces(kStageCount);
    // The face is painted twice from scratch, so anything random or carried over between paintings
    // would show here.
    EXPECT_EQ(Render(faces[0]), Render(faces[0]));
    EXPECT_NE(Render(faces[0]), Render(faces[1]));
}

}  // namespace
}  // namespace assetgen
