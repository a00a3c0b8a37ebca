// Resetting, checking and saving the account form, and the screens that follow a save.
#include "profiles/create_account.hpp"

#include "engine/engine.hpp"
#include "profiles/data_controller.hpp"
#include "shell/effects/navigation_facts.hpp"

namespace profiles {

void CreateAccount::OnCreate() {
    OnMessage(kClickToSaveAccount, &CreateAccount::ClickToSaveAccount);
    OnMessage(kClickToEditAccount, &CreateAccount::ClickToEditAccount);
    OnMessage(kClickToSelectAvatar, &CreateAccount::ClickToSelectAvatar);
    OnMessage(kSetUsernameInInputfield, &CreateAccount::SetUsernameInInputfield);

    if (engine::Image* image = AvatarImage()) defaultColor = image->color->WithAlpha(1.0f);
    if (txt_username) txt_username->characterLimit = kUsernameCharacterLimit;
}

engine::Image* CreateAccount::AvatarImage() const {
    return btn_selectAvatar ? btn_selectAvatar->GetComponent<engine::Image>() : nullptr;
}

std::string CreateAccount::Username() const { return txt_username ? txt_username->text : std::string(); }

void CreateAccount::OnShow() {
    engine::SetShown(group_selectAvatar, false);
    engine::SetShown(group_popupWarning, false);
    engine::SetShown(group_popupWarning_account, false);
    if (enableEditAccount) {
        // The edit screen's second component fills the name and the picture after this step.
        engine::SetShown(btn_selectAvatar_text, false);
        selectAvatarExist = true;
    } else {
        if (engine::Image* image = AvatarImage()) {
            image->color = defaultColor;
            image->sprite = nullptr;
        }
        engine::SetShown(btn_selectAvatar_text, true);
        if (txt_username) txt_username->SetText("");
        selectAvatarExist = false;
    }
    bool hasProfiles = !DataController::list_data.Empty();
    engine::SetShown(group_btnFirstCreate, !hasProfiles);
    engine::SetShown(group_btnCreate, hasProfiles);
}

void CreateAccount::ClickToSelectAvatar() {
    engine::Engine* engine = engine::Engine::Current();
    engine::Element* choice = engine ? engine->SelectedControl() : nullptr;
    engine::Image* picture = choice ? choice->GetComponent<engine::Image>() : nullptr;
    if (!picture) {
        Log("No avatar choice selected");
        return;
    }
    SetAvatarByImageName(picture->sprite);
}

void CreateAccount::SetAvatarByImageName(std::shared_ptr<const engine::Sprite> sprite) {
    if (engine::Image* image = AvatarImage()) {
        image->color = engine::kWhite;
        image->sprite = std::move(sprite);
    }
    engine::SetShown(btn_selectAvatar_text, false);
    engine::SetShown(group_selectAvatar, false);
    selectAvatarExist = true;
}

void CreateAccount::SetUsernameInInputfield(std::string text) {
    if (txt_username) txt_username->SetText(std::move(text));
}

bool CreateAccount::CheckForm() {
    if (!Username().empty() && selectAvatarExist) return true;
    Log("fill username please and avatar image");
    engine::SetShown(group_popupWarning, true);
    return false;
}

void CreateAccount::ShowNextScreen() {
    const shell::NavigationFacts* facts = shell::NavigationFacts::Current();
    bool firstRun = facts && facts->FirstTimeExist();
    engine::Element* next = firstRun ? canvas_nextScene : canvas_nextScene_skipBTE;
    // Both targets may be the same screen (the edit screen leads to the menu either way): the
    // one to show is never hidden again, or no screen would be left on.
    auto set = [next](engine::Element* e, bool shown) { engine::SetShown(e, shown || e == next); };
    set(canvas_nextScene, firstRun);
    set(canvas_nextScene_skipBTE, !firstRun);
    if (element() != next) element()->SetActive(false);
}

void CreateAccount::ClickToSaveAccount() {
    if (!CheckForm()) return;
    engine::Image* image = AvatarImage();
    std::string avatarName = image && image->sprite ? image->sprite->name : std::string();
    if (DataController::SaveUsername(Username(), avatarName)) {
        ShowNextScreen();
        return;
    }
    // The only refusal left once the name is checked: the store is full. The form stays filled.
    engine::SetShown(group_popupWarning_account, true);
    Log("Cannot add more user");
}

void CreateAccount::ClickToEditAccount() {
    if (!CheckForm()) return;
    engine::Image* image = AvatarImage();
    std::string avatarName = image && image->sprite ? image->sprite->name : std::string();
    // A stored avatar whose picture is no longer packaged shows nothing; keep its name rather
    // than blank it.
    if (avatarName.empty())
        if (PlayerData* player = DataController::GetDefaultPlayerData()) avatarName = player->avatarName.value_or("");
    DataController::EditUsername(DataController::GetDefaultUserID(), Username(), avatarName);
    ShowNextScreen();
}

}  // namespace profiles
