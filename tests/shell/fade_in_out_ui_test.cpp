// FadeIn_Out_UI: fade timings in scaled time, the refusal of see-through tints, the messages.
#include <gtest/gtest.h>

#include "engine/image.hpp"
#include "engine/testing/fixture.hpp"
#include "shell/effects/fade_in_out_ui.hpp"

namespace {

// Checks opacity fades on an image by stepping frames of 0.05 s and reading its display opacity at
// chosen moments. Fades are started by message or by direct call, and then Run moves time forward.
// The fade length is 0.3 s throughout, and a fade-out holds zero for a further 0.1 s before full
// opacity returns, so 0.3 s and 0.4 s are the moments that matter.
class FadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        face = f.AddScreen("screen")->AddChild("face");
        image = face->AddComponent<engine::Image>();
        fade = face->AddComponent<shell::FadeIn_Out_UI>();
    }
    // Runs frames of 0.05 s until `seconds` of real time have passed since the last call.
    void Run(float seconds) { f.Advance(seconds, 0.05f); }

    engine::testing::Fixture f;
    engine::Element* face = nullptr;
    engine::Image* image = nullptr;
    shell::FadeIn_Out_UI* fade = nullptr;
};

TEST_F(FadeTest, FadeOutIsTransparentAtItsLengthAndVisibleAgainATenthLater) {
    engine::SendMessage(face, shell::FadeIn_Out_UI::kFadeOut, 0.3f);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 1.0f);
    Run(0.15f);
    EXPECT_NEAR(image->DisplayOpacity(), 0.5f, 1e-4);
    Run(0.15f);
    EXPECT_NEAR(image->DisplayOpacity(), 0.0f, 1e-4) << "0.3 s";
    Run(0.05f);
    EXPECT_NEAR(image->DisplayOpacity(), 0.0f, 1e-4) << "0.35 s: still in the gap";
    Run(0.05f);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 1.0f) << "0.4 s";
    EXPECT_TRUE(f.LogLines().empty());
}

TEST_F(FadeTest, FadeInStartsTransparentAndReachesFullOpacityAtItsLength) {
    engine::SendMessage(face, shell::FadeIn_Out_UI::kFadeIn, 0.3f);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 0.0f);
    Run(0.15f);
    EXPECT_NEAR(image->DisplayOpacity(), 0.5f, 1e-4);
    Run(0.15f);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 1.0f);
}

TEST_F(FadeTest, ASeeThroughTintRefusesBothFadesAndLogsNo) {
    image->color = image->color->WithAlpha(0.5f);
    // 0.7 is neither end of a fade, so a refused call that still touched the opacity would show up
    // below.
    image->SetDisplayOpacity(0.7f);
    fade->FadeIn(0.3f);
    fade->FadeOut(0.3f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 0.7f);
    EXPECT_EQ(f.CountLogged("no"), 2);
}

TEST_F(FadeTest, APauseHoldsTheFadeOutWhereItStands) {
    fade->FadeOut(0.3f);
    Run(0.1f);
    engine::SetTimeScale(0.0f);
    Run(5.0f);
    // A third of the 0.3 s had passed before the pause, which leaves 1 - 0.1 / 0.3 = 2/3.
    EXPECT_NEAR(image->DisplayOpacity(), 2.0f / 3.0f, 1e-4);
    engine::SetTimeScale(1.0f);
    Run(0.2f);
    EXPECT_NEAR(image->DisplayOpacity(), 0.0f, 1e-4);
    Run(0.1f);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 1.0f);
}

TEST_F(FadeTest, AnEarlierFadeOutStillRestoresOpacityAtItsOwnEnd) {
    fade->FadeOut(0.3f);
    Run(0.2f);
    fade->FadeOut(0.3f);  // starts again from fully visible
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 1.0f);
    Run(0.1f);
    EXPECT_NEAR(image->DisplayOpacity(), 2.0f / 3.0f, 1e-4);
    // At 0.4 s in all, the second fade-out is only 0.2 s in and would stand at 1/3 by itself.
    Run(0.1f);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 1.0f) << "the first fade-out ends at 0.4 s and cuts the second short";
    // Goes on to 0.7 s, past the second fade-out's own end at 0.2 + 0.4 = 0.6 s.
    Run(0.3f);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 1.0f);
}

TEST_F(FadeTest, AFadeOutCutShortByHidingComesBackFullyVisible) {
    fade->FadeOut(0.3f);
    Run(0.2f);
    face->SetActive(false);
    Run(1.0f);
    face->SetActive(true);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 1.0f);
    fade->FadeIn(0.3f);
    // Hidden before a frame has run, so the fade-in is still at its transparent start.
    face->SetActive(false);
    face->SetActive(true);
    Run(0.3f);
    EXPECT_FLOAT_EQ(image->DisplayOpacity(), 1.0f) << "a fade-in goes on to full opacity anyway";
}

}  // namespace
