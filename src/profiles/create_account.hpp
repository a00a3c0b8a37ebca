// The create-account and edit-profile form: a name, an avatar picture, warnings and the save.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/component.hpp"
#include "engine/image.hpp"
#include "engine/input_field.hpp"
#include "engine/services.hpp"

namespace profiles {

class CreateAccount : public engine::Component {
public:
    // The named messages this component takes.
    static constexpr engine::MessageName kClickToSaveAccount{"ClickToSaveAccount"};
    static constexpr engine::MessageName kClickToEditAccount{"ClickToEditAccount"};
    static constexpr engine::MessageName kClickToSelectAvatar{"ClickToSelectAvatar"};
    static constexpr engine::MessageName kSetUsernameInInputfield{"SetUsernameInInputfield"};

    // Names longer than this are cut; counted in characters, so Thai counts as any script.
    static constexpr size_t kUsernameCharacterLimit = 24;

    // Set when the screen is built. Add the component while its element is inactive: the
    // creation step reads btn_selectAvatar.
    engine::Element* canvas_nextScene = nullptr;          // shown after a save on the first run
    engine::Element* canvas_nextScene_skipBTE = nullptr;  // shown after a save otherwise
    engine::Element* group_selectAvatar = nullptr;        // the avatar choices
    engine::Element* btn_selectAvatar = nullptr;          // carries the Image of the chosen avatar
    engine::Element* btn_selectAvatar_text = nullptr;     // caption while no avatar is chosen
    engine::Element* group_popupWarning = nullptr;        // name or avatar missing
    engine::InputField* txt_username = nullptr;
    engine::Element* group_btnFirstCreate = nullptr;        // shown while the store is empty
    engine::Element* group_btnCreate = nullptr;             // shown while it holds a profile
    engine::Element* group_popupWarning_account = nullptr;  // the store refused a new profile
    bool enableEditAccount = false;                         // true on the edit-profile screen

    void OnCreate() override;
    void OnShow() override;

    // Control handlers.
    void ClickToSaveAccount();
    void ClickToEditAccount();
    // Takes the picture of the Image on the control pressed last (the avatar choice).
    void ClickToSelectAvatar();
    void SetAvatarByImageName(std::shared_ptr<const engine::Sprite> sprite);
    void SetUsernameInInputfield(std::string text);

    bool SelectAvatarExist() const { return selectAvatarExist; }

private:
    engine::Image* AvatarImage() const;
    std::string Username() const;
    // Logs and warns when the name or the avatar is missing.
    bool CheckForm();
    void ShowNextScreen();

    bool selectAvatarExist = false;
    engine::Color defaultColor = engine::kWhite;
};

}  // namespace profiles
