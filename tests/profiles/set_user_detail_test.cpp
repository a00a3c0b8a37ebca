// SetUserDetail: the default player's name and picture, each time the panel is shown.
#include <gtest/gtest.h>

#include "account_test_support.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/set_user_detail.hpp"

namespace {

// Checks what a SetUserDetail panel shows of the default player stored through DataController.
// Panel builds the component on a bare screen with one label and one picture; the tests save or
// edit the player, hide and show the panel, then read the label and the sprite. Stored changes
// reach the label only at a showing, so each check of new data needs ShowAgain first.
struct Panel {
    explicit Panel(engine::testing::Fixture& f) {
        element = f.AddScreen("group_player", false);
        detail = element->AddComponent<profiles::SetUserDetail>();
        detail->lb_username = element->AddChild("lb_username")->AddComponent<engine::Text>();
        detail->img_avatar = element->AddChild("img_avatar")->AddComponent<engine::Image>();
        // A text no test stores as a name: while it is still there, the component has not written
        // to the label.
        detail->lb_username->text = "as built";
    }
    // Off first, so that the second call is a real change even when the panel is already on.
    void ShowAgain() {
        element->SetActive(false);
        element->SetActive(true);
    }
    engine::Element* element;
    profiles::SetUserDetail* detail;
};

TEST(SetUserDetail, ShowsTheDefaultPlayerAsItIsWhenShown) {
    profiles::testing::AccountFixture fx;
    Panel p(fx.f);
    p.ShowAgain();
    EXPECT_EQ(p.detail->lb_username->text, "as built");
    EXPECT_EQ(p.detail->img_avatar->sprite, nullptr);

    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    p.ShowAgain();
    EXPECT_EQ(p.detail->lb_username->text, "Ann");
    ASSERT_NE(p.detail->img_avatar->sprite, nullptr);
    EXPECT_EQ(p.detail->img_avatar->sprite->path, "avatar/cat");

    // Changes reach the panel when it is next shown, not before.
    profiles::DataController::EditUsername(1, "Anne", "owl");
    EXPECT_EQ(p.detail->lb_username->text, "Ann");
    p.ShowAgain();
    EXPECT_EQ(p.detail->lb_username->text, "Anne");
    EXPECT_EQ(p.detail->img_avatar->sprite->name, "owl");
}

TEST(SetUserDetail, ANameIsShownOnOneLineCutToTheBoxWithControlCharactersAsSpaces) {
    profiles::testing::AccountFixture fx;
    Panel p(fx.f);
    // The literal is split after \x7f and \x85 because a hex escape takes every hex digit that
    // follows: "\x7fC" would be read as one escape, not as a byte and the letter C.
    const std::string stored = std::string(
                                   "Ann\tB\x01\x7f"
                                   "C\xc2\x85"
                                   "D\n<color=red>E</color>") +
                               std::string(5000, 'x');
    ASSERT_TRUE(profiles::DataController::SaveUsername(stored, "cat"));
    p.ShowAgain();
    const engine::Text& label = *p.detail->lb_username;
    // Each control character becomes one space: the tab one, \x01 and \x7f two, the two bytes
    // \xc2\x85 a single one as they are one character, the newline one. The 5000 letters stay in
    // the text; the ellipsis setting does the cutting.
    EXPECT_EQ(label.text, "Ann B  C D <color=red>E</color>" + std::string(5000, 'x'));
    EXPECT_EQ(label.PlainText(), label.text) << "a name is no markup";
    EXPECT_TRUE(label.ellipsis);
    EXPECT_FALSE(label.wrap);
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), stored) << "the store keeps the name as it is";
}

}  // namespace
