// An account form built the way the screens build it, with the avatar pictures of avatar/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/image.hpp"
#include "engine/input_field.hpp"
#include "engine/services.hpp"
#include "engine/testing/fixture.hpp"
#include "profiles/create_account.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/edit_account.hpp"
#include "shell/effects/navigation_facts.hpp"

namespace profiles::testing {

inline const engine::Color kAvatarBackdrop = engine::Color::Hex(0xE4DFD3);

// Stands in for the navigation controller's flag; registered for its lifetime.
struct FirstRun : shell::NavigationFacts {
    explicit FirstRun(bool first) : value(first) { Provide(this); }
    bool IsTablet() const override { return false; }
    bool FirstTimeExist() const override { return value; }
    bool value;
};

// The packaged avatars, a store as at start-up, and the two screens a save leads to.
struct AccountFixture {
    AccountFixture() {
        profiles::DataController::ResetForTests();
        for (const char* name : {"bear", "cat", "dog", "owl"}) f.Resources().AddSprite(std::string("avatar/") + name);
        nextScene = f.AddScreen("canvas_selectDevice", false);
        skipScene = f.AddScreen("canvas_mainMenu", false);
    }
    ~AccountFixture() { profiles::DataController::ResetForTests(); }

    engine::testing::Fixture f;
    engine::Element* nextScene;
    engine::Element* skipScene;
};

// One account screen: its form controls, the choice of every picture of avatar/ (each a
// button whose own image shows the picture), the warnings and both button groups.
struct AccountScreen {
    AccountScreen(AccountFixture& fixture, bool edit) : f(fixture.f) {
        screen = f.AddScreen(edit ? "canvas_editProfile" : "canvas_createAccount", false);
        account = screen->AddComponent<CreateAccount>();
        account->enableEditAccount = edit;
        if (edit) screen->AddComponent<EditAccount>();
        account->canvas_nextScene = fixture.nextScene;
        account->canvas_nextScene_skipBTE = fixture.skipScene;

        avatarButton = screen->AddChild("btn_selectAvatar");
        avatarButton->Place({0.25f, 0.25f}, {0, 0}, {300, 300});
        avatarImage = avatarButton->AddComponent<engine::Image>();
        avatarImage->color = kAvatarBackdrop.WithAlpha(0.5f);
        avatarButton->AddComponent<engine::Button>();
        account->btn_selectAvatar = avatarButton;
        account->btn_selectAvatar_text = avatarButton->AddChild("btn_selectAvatar_text");

        engine::Element* name = screen->AddChild("txt_username");
        name->Place({0.75f, 0.25f}, {0, 0}, {600, 120});
        field = name->AddComponent<engine::InputField>();
        account->txt_username = field;

        account->group_selectAvatar = screen->AddChild("group_selectAvatar");
        account->group_selectAvatar->Stretch();
        float x = 200;
        for (const auto& sprite : engine::Resources().LoadAllSprites("avatar")) {
            engine::Element* choice = account->group_selectAvatar->AddChild("btn_SelectAvatar_" + sprite->name);
            choice->Place({0, 0.75f}, {x, 0}, {200, 200});
            choice->AddComponent<engine::Image>()->sprite = sprite;
            CreateAccount* a = account;
            choice->AddComponent<engine::Button>()->AddListener([a] { a->ClickToSelectAvatar(); });
            x += 300;
        }

        account->group_popupWarning = screen->AddChild("group_popupWarning");
        account->group_popupWarning_account = screen->AddChild("group_popupWarning_account");
        account->group_btnFirstCreate = screen->AddChild("group_btnFirstCreate");
        account->group_btnCreate = screen->AddChild("group_btnCreate");
    }

    void Show() { screen->SetActive(true); }
    void ShowAgain() {
        screen->SetActive(false);
        screen->SetActive(true);
    }

    // What a player does: opens the choice and presses one picture.
    void ChooseAvatar(const std::string& name) {
        account->group_selectAvatar->SetActive(true);
        f.Click(account->group_selectAvatar->FindChild("btn_SelectAvatar_" + name));
    }
    // Focuses the name field, clears it and types.
    void TypeName(const std::string& utf8) {
        f.Click(field->element());
        field->SetText("");
        f.TypeText(utf8);
    }
    std::string AvatarShown() const { return avatarImage->sprite ? avatarImage->sprite->name : std::string(); }
    bool Shown(const char* child) const { return screen->FindDescendant(child)->IsShown(); }

    engine::testing::Fixture& f;
    engine::Element* screen;
    CreateAccount* account;
    engine::Element* avatarButton;
    engine::Image* avatarImage;
    engine::InputField* field;
};

}  // namespace profiles::testing
