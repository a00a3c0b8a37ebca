// CreateAccount: the form's reset, the avatar choice, the warnings, the save and where it leads.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "account_test_support.hpp"
#include "engine/input_field.hpp"
#include "profiles/data_controller.hpp"

namespace {

using profiles::CreateAccount;
using profiles::testing::AccountFixture;
using profiles::testing::AccountScreen;
using profiles::testing::FirstRun;
using profiles::testing::kAvatarBackdrop;

// Expected in the log when the name or the picture is missing, and expected to be absent after a
// successful save.
constexpr const char* kFillWarning = "fill username please and avatar image";

// Fills the form, opens the groups and shows the screen a second time, so each check after that
// sees a value that had to be reset.
TEST(CreateAccount, ShowingTheScreenAgainStartsAnEmptyForm) {
    AccountFixture fx;
    AccountScreen s(fx, /*edit=*/false);
    s.Show();
    s.TypeName("Ann");
    s.ChooseAvatar("owl");
    ASSERT_EQ(s.AvatarShown(), "owl");
    // White leaves the picture's own colours unchanged; the tint of the empty button must not
    // colour a chosen avatar.
    EXPECT_EQ(s.avatarImage->color, engine::kWhite);
    EXPECT_FALSE(s.Shown("btn_selectAvatar_text"));
    EXPECT_FALSE(s.Shown("group_selectAvatar"));
    EXPECT_TRUE(s.account->SelectAvatarExist());
    // The three groups are opened by hand, since a reset of groups that are already closed would
    // prove nothing.
    s.account->group_popupWarning->SetActive(true);
    s.account->group_popupWarning_account->SetActive(true);
    s.account->group_selectAvatar->SetActive(true);

    s.ShowAgain();
    EXPECT_EQ(s.field->text, "");
    EXPECT_EQ(s.AvatarShown(), "");
    // The tint is the one the button was built with, at full opacity.
    EXPECT_EQ(s.avatarImage->color, kAvatarBackdrop);
    EXPECT_TRUE(s.Shown("btn_selectAvatar_text"));
    EXPECT_FALSE(s.account->SelectAvatarExist());
    for (const char* group : {"group_selectAvatar", "group_popupWarning", "group_popupWarning_account"})
        EXPECT_FALSE(s.Shown(group)) << group;
}

// The choice between the two groups is made when the screen is shown, so the test saves a profile
// and then shows the same screen again.
TEST(CreateAccount, TheButtonGroupFollowsWhetherTheStoreHoldsAProfile) {
    AccountFixture fx;
    AccountScreen s(fx, /*edit=*/false);
    s.Show();
    EXPECT_TRUE(s.Shown("group_btnFirstCreate"));
    EXPECT_FALSE(s.Shown("group_btnCreate"));
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
    s.ShowAgain();
    EXPECT_FALSE(s.Shown("group_btnFirstCreate"));
    EXPECT_TRUE(s.Shown("group_btnCreate"));
}

// Covers a missing name, a missing picture and both, and looks for traces in all places a save
// would touch: the list, the file and the setting.
TEST(CreateAccount, AMissingNameOrAvatarWarnsAndStoresNothing) {
    struct Case {
        const char* name;
        const char* avatar;  // empty: none chosen
    };
    for (Case c : {Case{"", "cat"}, Case{"Ann", ""}, Case{"", ""}}) {
        SCOPED_TRACE(std::string("name '") + c.name + "', avatar '" + c.avatar + "'");
        // A fixture for each case, so a log line or a file from one case cannot decide the next.
        AccountFixture fx;
        AccountScreen s(fx, /*edit=*/false);
        s.Show();
        if (*c.name) s.TypeName(c.name);
        if (*c.avatar) s.ChooseAvatar(c.avatar);
        s.account->ClickToSaveAccount();
        EXPECT_TRUE(fx.f.Logged(kFillWarning));
        EXPECT_TRUE(s.Shown("group_popupWarning"));
        EXPECT_TRUE(s.screen->IsShown());
        EXPECT_TRUE(profiles::DataController::list_data.Empty());
        // The file must not even be created: a refused save stops before anything is written.
        EXPECT_FALSE(std::filesystem::exists(profiles::DataController::SavePath()));
        EXPECT_FALSE(fx.f.Settings().HasKey("id"));
    }
}

// Saves the same profile in three situations and checks which screen follows. The stored result
// must not depend on that route.
TEST(CreateAccount, ASaveStoresTheNameAndThePictureNameAndLeadsOn) {
    struct Case {
        const char* what;
        // False leaves out the FirstRun object altogether, which is different from one that
        // answers no; both must lead to the same screen.
        bool registered;  // a navigation controller is there
        bool firstRun;
        bool toNextScene;
    };
    for (Case c : {Case{"first run", true, true, true}, Case{"later", true, false, false},
                   Case{"no navigation controller", false, false, false}}) {
        SCOPED_TRACE(c.what);
        AccountFixture fx;
        std::optional<FirstRun> flag;
        // Built before the account screen and destroyed after it, so the answer is there as long
        // as the screen may ask for it.
        if (c.registered) flag.emplace(c.firstRun);
        AccountScreen s(fx, /*edit=*/false);
        s.Show();
        s.TypeName("Ann");
        s.ChooseAvatar("dog");
        s.account->ClickToSaveAccount();

        EXPECT_FALSE(fx.f.Logged(kFillWarning));
        // With the line below, this checks that exactly one of the two screens opens.
        EXPECT_EQ(fx.nextScene->IsShown(), c.toNextScene);
        EXPECT_EQ(fx.skipScene->IsShown(), !c.toNextScene);
        EXPECT_FALSE(s.screen->IsShown());
        profiles::PlayerData* player = profiles::DataController::GetDefaultPlayerData();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->name, "Ann");
        EXPECT_EQ(player->avatarName, "dog");
        // The first profile of an empty store gets id 1 and becomes the default player.
        EXPECT_EQ(fx.f.Settings().GetInt("id"), 1);
        EXPECT_TRUE(std::filesystem::exists(profiles::DataController::SavePath()));
    }
}

// The form asks for a name that is not empty; spaces pass and are stored as typed, without
// trimming.
TEST(CreateAccount, ANameOfSpacesIsAName) {
    AccountFixture fx;
    AccountScreen s(fx, /*edit=*/false);
    s.Show();
    s.TypeName("   ");
    s.ChooseAvatar("cat");
    s.account->ClickToSaveAccount();
    ASSERT_NE(profiles::DataController::GetDefaultPlayerData(), nullptr);
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), "   ");
}

// Brings the store to its limit of 100 and tries one more. The refusal has its own popup, apart
// from the one for an incomplete form.
TEST(CreateAccount, AFullStoreWarnsAndKeepsTheForm) {
    AccountFixture fx;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(profiles::DataController::SaveUsername("player " + std::to_string(i), "cat"));
    // Read after the last successful save; an equal time at the end shows that the refused save
    // did not write the file again.
    auto written = std::filesystem::last_write_time(profiles::DataController::SavePath());
    AccountScreen s(fx, /*edit=*/false);
    s.Show();
    s.TypeName("One more");
    s.ChooseAvatar("owl");
    s.account->ClickToSaveAccount();

    EXPECT_TRUE(s.Shown("group_popupWarning_account"));
    EXPECT_FALSE(s.Shown("group_popupWarning"));
    EXPECT_TRUE(fx.f.Logged("Cannot add more user"));
    EXPECT_TRUE(s.screen->IsShown());
    EXPECT_FALSE(fx.nextScene->IsShown());
    EXPECT_FALSE(fx.skipScene->IsShown());
    // The form is kept as it was, unlike after a new showing of the screen, which would empty it.
    EXPECT_EQ(s.field->text, "One more");
    EXPECT_EQ(s.AvatarShown(), "owl");
    EXPECT_EQ(profiles::DataController::list_data.Count(), 100u);
    // Still the id of the last profile that was accepted.
    EXPECT_EQ(fx.f.Settings().GetInt("id"), 100);
    EXPECT_EQ(std::filesystem::last_write_time(profiles::DataController::SavePath()), written);
}

// Takes a name into the field in three ways, by typing, by the account's setter and through to the
// store, and expects the same limit of whole characters each time.
TEST(CreateAccount, TheNameTakesTwentyFourCharactersOfAnyScript) {
    // 30 Thai characters of three bytes each; the first 24 are kept, whole.
    const std::string thai30 = "สวัสดีครับผมชื่อสมชายใจดีมากๆๆ";
    ASSERT_EQ(engine::InputField::CountCharacters(thai30), 30u);
    const std::string thai24 = engine::InputField::TruncateCharacters(thai30, 24);
    // 24 characters of three bytes are 72 bytes. A limit counted in bytes would stop after eight
    // characters.
    ASSERT_EQ(thai24.size(), 72u);

    AccountFixture fx;
    AccountScreen s(fx, /*edit=*/false);
    s.Show();
    EXPECT_EQ(s.field->characterLimit, CreateAccount::kUsernameCharacterLimit);
    // 45 bytes are 15 whole characters, so the cut falls between two characters and both halves
    // stay valid text.
    s.TypeName(thai30.substr(0, 45));  // 15 characters
    s.f.TypeText(thai30.substr(45));   // 15 more, of which 9 fit
    EXPECT_EQ(s.field->text, thai24);

    // Text set by code is cut as well, so a longer name cannot get past the limit by this way.
    s.account->SetUsernameInInputfield(std::string(30, 'a'));
    EXPECT_EQ(s.field->text, std::string(24, 'a'));

    s.account->SetUsernameInInputfield(thai30);
    s.ChooseAvatar("bear");
    s.account->ClickToSaveAccount();
    ASSERT_NE(profiles::DataController::GetDefaultPlayerData(), nullptr);
    EXPECT_EQ(profiles::DataController::GetDefaultUsername(), thai24);
}

// ClickToSelectAvatar relies on a picture having been pressed before. Without one it writes to the
// log and leaves the form as it was, with the prompt on the button still showing.
TEST(CreateAccount, AnAvatarChoiceNeedsAPressedPicture) {
    AccountFixture fx;
    AccountScreen s(fx, /*edit=*/false);
    s.Show();
    s.account->ClickToSelectAvatar();  // called without a press: nothing is selected
    EXPECT_TRUE(fx.f.Logged("No avatar choice selected"));
    EXPECT_FALSE(s.account->SelectAvatarExist());
    EXPECT_TRUE(s.Shown("btn_selectAvatar_text"));
}

}  // namespace
