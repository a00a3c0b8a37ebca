// EditAccount with CreateAccount on the edit-profile screen: the form starts from the default player.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "account_test_support.hpp"
#include "engine/text.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/set_user_detail.hpp"

namespace {

using profiles::testing::AccountFixture;
using profiles::testing::AccountScreen;
using profiles::testing::FirstRun;

TEST(EditAccount, TheFormShowsTheDefaultPlayerAndSavesChangesToIt) {
    AccountFixture fx;
    FirstRun flag(false);
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    ASSERT_TRUE(profiles::DataController::SaveUsername("Bob", "owl"));
    AccountScreen s(fx, /*edit=*/true);
    s.Show();
    EXPECT_EQ(s.field->text, "Bob");
    EXPECT_EQ(s.AvatarShown(), "owl");
    EXPECT_FALSE(s.Shown("btn_selectAvatar_text"));
    EXPECT_TRUE(s.account->SelectAvatarExist());
    EXPECT_TRUE(s.Shown("group_btnCreate"));

    s.TypeName("Bobby");
    s.ChooseAvatar("bear");
    s.account->ClickToEditAccount();
    profiles::PlayerData* bob = profiles::DataController::list_data.Find(2);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->name, "Bobby");
    EXPECT_EQ(bob->avatarName, "bear");
    EXPECT_EQ(profiles::DataController::list_data.Find(1)->name, "Ann");
    EXPECT_TRUE(fx.skipScene->IsShown());
    EXPECT_FALSE(s.screen->IsShown());

    // Shown again, the form holds the changed profile.
    s.Show();
    EXPECT_EQ(s.field->text, "Bobby");
    EXPECT_EQ(s.AvatarShown(), "bear");
}

TEST(EditAccount, AnEmptyNameWarnsAndChangesNothing) {
    AccountFixture fx;
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    auto written = std::filesystem::last_write_time(profiles::DataController::SavePath());
    AccountScreen s(fx, /*edit=*/true);
    s.Show();
    s.TypeName("");
    s.ChooseAvatar("dog");
    s.account->ClickToEditAccount();
    EXPECT_TRUE(fx.f.Logged("fill username please and avatar image"));
    EXPECT_TRUE(s.Shown("group_popupWarning"));
    EXPECT_TRUE(s.screen->IsShown());
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), "Ann");
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->avatarName, "cat");
    EXPECT_EQ(std::filesystem::last_write_time(profiles::DataController::SavePath()), written);
}

TEST(EditAccount, AStoredAvatarWhosePictureIsGoneIsKeptByASave) {
    AccountFixture fx;
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "retired"));
    AccountScreen s(fx, /*edit=*/true);
    s.Show();
    EXPECT_EQ(s.AvatarShown(), "");
    s.TypeName("Anne");
    s.account->ClickToEditAccount();
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), "Anne");
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->avatarName, "retired");
}

TEST(EditAccount, WithoutADefaultPlayerTheFormIsLeftAsItIs) {
    AccountFixture fx;
    AccountScreen s(fx, /*edit=*/true);
    s.field->text = "as built";
    s.Show();
    EXPECT_EQ(s.field->text, "as built");
    EXPECT_EQ(s.AvatarShown(), "");
    EXPECT_TRUE(s.Shown("group_btnFirstCreate"));
}

// Before the first game (the first-run flag still set) the edit screen's two targets are the
// same menu; saving must leave it shown, with the new name on its player panel.
TEST(EditAccount, SavingBeforeTheFirstGameShowsTheMenuWithTheNewName) {
    AccountFixture fx;
    FirstRun flag(true);
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    engine::Text* panelName = fx.skipScene->AddChild("lb_username")->AddComponent<engine::Text>();
    auto* detail = fx.skipScene->AddComponent<profiles::SetUserDetail>();
    detail->lb_username = panelName;
    AccountScreen s(fx, /*edit=*/true);
    s.account->canvas_nextScene = fx.skipScene;
    s.Show();

    s.TypeName("Anna");
    s.account->ClickToEditAccount();
    EXPECT_TRUE(fx.skipScene->IsShown());
    EXPECT_FALSE(s.screen->IsShown());
    EXPECT_EQ(panelName->text, "Anna");
}

}  // namespace
