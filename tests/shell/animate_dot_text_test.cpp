// AnimateDotText: one more dot each second, starting over every four seconds and on each showing.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"
#include "shell/effects/animate_dot_text.hpp"

namespace {

// Drives a dot animation through simulated frames and compares the label's marked-up text with a
// string built here. Dots not yet reached are wrapped in white colour tags rather than left out,
// so the plain text keeps its length. The tests move time on with Advance, hide the element or
// change the time scale.
const std::string kWhiteDot = "<color=white>.</color>";

// Expected(1) gives "Loading." and then two copies of kWhiteDot; Expected(3) has no tags at all.
std::string Expected(int plainDots) {
    std::string s = "Loading";
    for (int k = 0; k < 3; ++k) s += k < plainDots ? "." : kWhiteDot;
    return s;
}

class DotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        label_element = f.AddScreen("screen")->AddChild("label");
        label = label_element->AddComponent<engine::Text>();
        dots = label_element->AddComponent<shell::AnimateDotText>();
        dots->describeText = "Loading";
        // The tests read the label before any frame runs, so this flush must already write the
        // first text, with describeText set beforehand.
        engine::FlushAttachSteps();
    }
    engine::testing::Fixture f;
    engine::Element* label_element = nullptr;
    engine::Text* label = nullptr;
    shell::AnimateDotText* dots = nullptr;
};

TEST_F(DotsTest, OneMoreDotEachSecondAndOverAgainAfterFour) {
    const int plainAt[] = {0, 1, 2, 3, 0, 1, 2, 3, 0};
    for (int second = 0; second < 9; ++second) {
        EXPECT_EQ(label->text, Expected(plainAt[second])) << "at " << second << " s";
        EXPECT_EQ(label->PlainText(), "Loading...") << "the length stays that of three dots";
        f.Advance(0.5f, 0.05f);
        EXPECT_EQ(label->text, Expected(plainAt[second])) << "at " << second << ".5 s";
        f.Advance(0.5f, 0.05f);
    }
}

TEST_F(DotsTest, ShowingAgainStartsOverWithNoPlainDot) {
    f.Advance(2.0f, 0.05f);
    ASSERT_EQ(label->text, Expected(2));
    label_element->SetActive(false);
    f.Advance(3.0f, 0.05f);
    label_element->SetActive(true);
    EXPECT_EQ(label->text, Expected(0));
    // The three hidden seconds do not count: 0.95 s after showing is still short of the first
    // step.
    f.Advance(0.95f, 0.05f);
    EXPECT_EQ(label->text, Expected(0));
    f.Advance(0.05f, 0.05f);
    EXPECT_EQ(label->text, Expected(1));
}

TEST_F(DotsTest, APauseHoldsTheDots) {
    f.Advance(1.0f, 0.05f);
    engine::SetTimeScale(0.0f);
    f.Advance(10.0f, 0.05f);
    EXPECT_EQ(label->text, Expected(1));
    engine::SetTimeScale(1.0f);
    f.Advance(1.0f, 0.05f);
    EXPECT_EQ(label->text, Expected(2));
}

}  // namespace
