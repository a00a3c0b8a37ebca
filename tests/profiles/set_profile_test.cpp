// SetProfile: the player panel, the way to the chooser and deleting the default player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/set_profile.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

using profiles::DataController;

// The menu with its panel, plus the two screens the panel can lead to, all hidden at first so that
// a test decides when the panel is shown. DataController keeps its state outside the fixture, so
// it is reset on both construction and destruction to keep one test's profiles out of the next.
struct PanelFixture {
    PanelFixture() {
        DataController::ResetForTests();
        // Registered so that the "cat" avatar given to every profile has a sprite to show.
        f.Resources().AddSprite("avatar/cat");
        createAccount = f.AddScreen("canvas_createAccount", false);
        chooser = f.AddScreen("canvas_changeProfile", false);
        menu = f.AddScreen("canvas_mainMenu", false);
        panel = menu->AddComponent<profiles::SetProfile>();
        panel->popup_deleteUser = menu->AddChild("popup_deleteUser", false);
        panel->popup_cannotChangeProfile = menu->AddChild("popup_cannotChangeProfile", false);
        panel->lb_username = menu->AddChild("lb_username")->AddComponent<engine::Text>();
        panel->img_avatar = menu->AddChild("img_avatar")->AddComponent<engine::Image>();
        panel->canvas_createAccount = createAccount;
        panel->canvas_changeProfile = chooser;
    }
    ~PanelFixture() { DataController::ResetForTests(); }
    void AddProfiles(int n) {
        // The profile saved last becomes the default, so after n calls the default player is "P"
        // followed by n.
        for (int i = 1; i <= n; ++i) DataController::SaveUsername("P" + std::to_string(i), "cat");
    }
    // The ids the save file holds now.
    std::vector<int32_t> SavedIds() const {
        std::vector<int32_t> ids;
        auto bytes = profiles::SaveFile::Read(DataController::SavePath());
        // A file that cannot be read or decoded gives an empty list, just as one without profiles
        // does.
        if (auto decoded = bytes ? profiles::SaveFileCodec::Decode(*bytes) : std::nullopt)
            for (const auto& p : *decoded) ids.push_back(p.id);
        return ids;
    }
    engine::testing::Fixture f;
    engine::Element* createAccount;
    engine::Element* chooser;
    engine::Element* menu;
    profiles::SetProfile* panel;
};

TEST(SetProfile, ShowsTheDefaultPlayerAndClosesItsPopups) {
    PanelFixture fx;
    fx.AddProfiles(2);
    // Opened while the menu is still hidden, so showing the menu is what has to close it.
    fx.panel->popup_deleteUser->SetActive(true);
    fx.menu->SetActive(true);
    EXPECT_EQ(fx.panel->lb_username->text, "P2");
    ASSERT_NE(fx.panel->img_avatar->sprite, nullptr);
    EXPECT_FALSE(fx.panel->popup_deleteUser->IsShown());
}

TEST(SetProfile, ChangingNeedsAnotherProfile) {
    for (int profiles : {0, 1, 2}) {
        PanelFixture fx;
        fx.AddProfiles(profiles);
        fx.menu->SetActive(true);
        fx.panel->ClickToMoveToChangeProfilePage();
        // With 0 or 1 profiles the popup opens and the menu stays; with 2 the chooser replaces the
        // menu and no popup appears.
        EXPECT_EQ(fx.panel->popup_cannotChangeProfile->IsShown(), profiles < 2) << profiles;
        EXPECT_EQ(fx.chooser->IsShown(), profiles >= 2) << profiles;
        EXPECT_EQ(fx.menu->IsShown(), profiles < 2) << profiles;
    }
}

TEST(SetProfile, DeletingTheDefaultPlayerLeadsByWhatIsLeft) {
    // The number of profiles before the deletion, the one screen shown after it and the default id
    // then, where -1 means no default. With two left there is none until the player chooses.
    struct Case {
        int before;
        bool menuShown, chooserShown, createShown;
        int32_t defaultId;
    };
    // 3 profiles leave 2: the chooser; 2 leave 1: it becomes the default; 1 leaves none.
    for (const Case& c : {Case{3, false, true, false, -1}, Case{2, true, false, false, 1}, Case{1, false, false, true, -1}}) {
        PanelFixture fx;
        fx.AddProfiles(c.before);
        fx.menu->SetActive(true);
        fx.panel->popup_deleteUser->SetActive(true);
        fx.panel->ClickToDeleteProfile();
        EXPECT_EQ(fx.menu->IsShown(), c.menuShown) << c.before;
        EXPECT_EQ(fx.chooser->IsShown(), c.chooserShown) << c.before;
        EXPECT_EQ(fx.createAccount->IsShown(), c.createShown) << c.before;
        EXPECT_EQ(DataController::GetDefaultUserID(), c.defaultId) << c.before;
        // Read back from the save file, so the deletion must have reached the disk and not just
        // memory.
        EXPECT_EQ(fx.SavedIds().size(), static_cast<size_t>(c.before - 1));
        // Only the case of two profiles stays on the menu. P2 was the default and is gone, so the
        // panel must already show P1 with its popup closed, without the menu being reopened.
        if (c.menuShown) {
            EXPECT_EQ(fx.panel->lb_username->text, "P1");
            EXPECT_FALSE(fx.panel->popup_deleteUser->IsShown());
        }
    }
}

}  // namespace
