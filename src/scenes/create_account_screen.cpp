// The create-account and edit-profile screens: a name, a picture, and the save button.
#include <algorithm>

#include "engine/input_field.hpp"
#include "engine/services.hpp"
#include "engine/input.hpp"
#include "localization/languages.hpp"
#include "profiles/create_account.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/edit_account.hpp"
#include "scenes/create_account_screen.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"
#include "shell/game_controller.hpp"

namespace scenes {

namespace {
// Builds one form that serves both for creating a profile and for editing one, with the edit flag
// choosing names, labels, handlers and the way back. The elements and popups are made first, then
// handed to the CreateAccount component, whose methods the save buttons and picture tiles call. An
// orientation callback set up last gives the form and the picture grid their places. Listeners run
// long after the build, so they capture pointers and values by copy.
constexpr size_t kNameLimit = 24;  // characters, in any script
}

// The back element returned is the corner control when editing, and the Cancel button beside the
// further-profile save button when creating. The language control is not returned, although it
// sits in the same corner.
CreateAccountScreen BuildCreateAccountScreen(engine::Element& root, MainScreens& s, bool edit) {
    using engine::Vec2;
    engine::Element* screen = NewScreen(root, edit ? create_account::kEditScreen : create_account::kCreateScreen);
    auto* account = screen->AddComponent<profiles::CreateAccount>();
    account->enableEditAccount = edit;
    if (edit) screen->AddComponent<profiles::EditAccount>();
    engine::Element* back = edit ? BackButton(screen, create_account::kBack) : nullptr;
    // With no profile yet there is nothing to go back to but the choice of language.
    engine::Element* toLanguage = edit ? nullptr : BackButton(screen, "btn_chooseLanguage");
    // Title looks for a back control among the screen's children at the moment it is called, so
    // the corner control must exist by now. Made later, it would leave the title with its plain
    // side margins of 300.
    Title(screen, edit ? "account_edit_title" : "account_create_title");

    engine::Element* form = Node(screen, create_account::kForm);
    Panel(form, style::kCardPanel);

    // The picture: a big round button that opens the choice of pictures.
    // A round frame; the button inside it shows the chosen avatar (pictures are discs too).
    engine::Element* avatar = Node(form, "frame_selectAvatar");
    auto* frame = avatar->AddComponent<engine::Image>();
    frame->sprite = engine::Resources().LoadSprite("ui/circle");
    frame->color = style::kQuiet;
    engine::Element* avatarControl = Node(avatar, "btn_selectAvatar");
    // The control spans 0.854 - 0.146 = 0.708 of the frame, about 1/√2, which makes it the largest
    // square that fits inside the circle. In a frame of 440 that is about 311.
    avatarControl->SetAnchors({0.146f, 0.146f}, {0.854f, 0.854f});
    auto* avatarImage = avatarControl->AddComponent<engine::Image>();
    avatarImage->color = style::kQuiet;
    avatarImage->preserveAspect = true;
    auto* avatarButton = avatarControl->AddComponent<engine::Button>();
    avatarButton->targetGraphic = avatarImage;
    engine::Element* avatarText = Node(avatarControl, "btn_selectAvatar_text");
    avatarText->Stretch(20, 20, 20, 20);
    KeyLabel(avatarText, "account_chooseAvatar", style::kSmall, style::kInk)->wrap = true;

    engine::Element* nameLabel = Node(form, "label_name");
    KeyLabel(nameLabel, "account_nameLabel", style::kBody, style::kInk, engine::TextAlign::Left)->bold = true;
    engine::Element* name = Node(form, "txt_username");
    Panel(name, style::kFieldPanel);
    engine::InputField* field = TextField(name, "account_namePlaceholder", style::kHeading, 32, kNameLimit);

    // The save buttons: the first profile of the device, or a further one; the edit screen has one.
    engine::Element* firstGroup = Node(form, "group_btnFirstCreate");
    engine::Element* moreGroup = Node(form, create_account::kMoreButtons);
    engine::Element* saveFirst = Node(firstGroup, edit ? "btn_EditAccount" : "btn_SaveAccount");
    engine::Element* saveMore = Node(moreGroup, edit ? "btn_EditAccount" : "btn_SaveAccount");
    for (engine::Element* b : {saveFirst, saveMore}) {
        // Each save button fills its group at first. On the create screen the layout below narrows
        // saveMore to make room for Cancel, while saveFirst keeps the full width.
        b->Stretch();
        MakeButton(b, ButtonLook::Primary, edit ? "account_btn_save" : "account_btn_create", "check")
            ->AddListener([account, edit] { edit ? account->ClickToEditAccount() : account->ClickToSaveAccount(); });
    }
    if (!edit) {
        // A further profile can be given up: back to where the player came from.
        engine::Element* cancel = Node(moreGroup, create_account::kBack);
        cancel->Stretch();
        // From here this Cancel is the screen's back control; it carries the same element name as
        // the one on the edit screen.
        back = cancel;
        MakeButton(cancel, ButtonLook::Secondary, "common_btn_cancel");
    }

    // The choice of pictures: every picture of avatar/, under its own name. Cancel, a press
    // beside the card or Back close it and keep the picture chosen before.
    engine::Element* choices = Popup(screen, "group_selectAvatar", {1500, 900});
    // Popup returns the card, but the element to show and hide is its parent layer, which also
    // holds the button that catches presses beside the card.
    engine::Element* choicesLayer = choices->Parent();
    engine::Element* cancelChoice = Node(choices, "btn_DisableElement_group_selectAvatar");
    MakeButton(cancelChoice, ButtonLook::Secondary, "common_btn_cancel")->AddListener([choicesLayer] {
        choicesLayer->SetActive(false);
    });
    choicesLayer->GetComponent<engine::Button>()->AddListener([choicesLayer, choices] {
        const engine::Vec2 p = engine::InputState().PointerPosition();
        const engine::Rect r = choices->WorldRect();
        // The layer's listener also has to allow for a press on the card, so the pointer is
        // compared with the card's rectangle. A point exactly on an edge counts as inside: with a
        // right edge at 1600, x = 1600 keeps the popup open and x = 1601 closes it.
        if (p.x < r.x || p.y < r.y || p.x > r.Right() || p.y > r.Bottom()) choicesLayer->SetActive(false);
    });
    OnBack(choicesLayer, [choicesLayer] { choicesLayer->SetActive(false); });
    engine::Element* choiceTitle = Node(choices, "label_title");
    choiceTitle->SetAnchors({0, 0}, {1, 0});
    choiceTitle->SetOffsetMin({60, 30});
    choiceTitle->SetOffsetMax({-60, 130});
    KeyLabel(choiceTitle, "account_selectAvatar_title", style::kHeading, style::kInk)->bold = true;
    engine::Element* grid = Node(choices, "grid");
    std::vector<engine::Element*> tiles;
    for (const auto& sprite : engine::Resources().LoadAllSprites("avatar")) {
        engine::Element* tile = Node(grid, "btn_SelectAvatar_" + sprite->name);
        auto* img = tile->AddComponent<engine::Image>();  // the choice's picture is on the control itself
        img->sprite = sprite;
        img->preserveAspect = true;
        // Every tile gets the same listener without an argument, so the call itself does not say
        // which picture was pressed.
        tile->AddComponent<engine::Button>()->AddListener([account] { account->ClickToSelectAvatar(); });
        tiles.push_back(tile);
    }
    avatarButton->AddListener([choicesLayer] { choicesLayer->SetActive(true); });

    // Warnings, closed by their OK button.
    auto warning = [&](const std::string& name, const std::string& key) {
        engine::Element* card = Popup(screen, name, {1100, 560});
        engine::Element* text = Node(card, "label_message");
        text->Stretch(60, 60, 60, 230);
        KeyLabel(text, key, style::kBody, style::kInk)->wrap = true;
        engine::Element* ok = Node(card, "btn_DisableElement_" + name);
        ok->Place({0.5f, 1}, {0, -48}, {420, style::kButtonHeight});
        engine::Element* layer = card->Parent();
        MakeButton(ok, ButtonLook::Primary, "common_btn_ok")->AddListener([layer] { layer->SetActive(false); });
        return layer;
    };
    if (toLanguage) {
        // The same choice as at the first start, each language in its own words. The form
        // keeps what was typed: the screen is relabelled where it stands.
        const auto& languages = localization::Languages();
        const float step = style::kButtonHeight + 32;
        engine::Element* langCard = Popup(screen, "popup_language",
                                          {1000, 900 + step * (static_cast<float>(languages.size()) - 2)});
        engine::Element* langLayer = langCard->Parent();
        engine::Element* prompt = Node(langCard, "label_title");
        prompt->Place({0.5f, 0}, {0, 40}, {900, 200});
        engine::Text* promptText = Label(prompt, style::kHeading, style::kInk);
        promptText->text = "Choose your language\nเลือกภาษาที่ต้องการ";
        promptText->wrap = true;
        for (size_t i = 0; i < languages.size(); ++i) {
            const localization::Language& c = languages[i];
            engine::Element* b = Node(langCard, "btn_ChangeLanguage_" + std::string(c.code));
            b->Place({0.5f, 0}, {0, 270 + step * static_cast<float>(i)}, {760, style::kButtonHeight});
            engine::Button* button = LanguageButton(b, std::string(c.ownName).c_str());
            // Relies on LanguageButton having made a child named "icon"; renaming it there breaks
            // this line.
            b->FindChild("icon")->Place({0, 0.5f}, {32, 0}, {90, 90});
            std::string code(c.code);
            // The form's labels follow the change themselves (OnLanguageChanged).
            button->AddListener([gc = s.controller, code, langLayer] {
                if (gc) gc->ClickToChangeLanguage(code);
                langLayer->SetActive(false);
            });
        }
        engine::Element* keep = Node(langCard, "btn_DisableElement_popup_language");
        keep->Place({0.5f, 1}, {0, -44}, {420, style::kButtonHeight});
        MakeButton(keep, ButtonLook::Secondary, "common_btn_cancel")->AddListener([langLayer] {
            langLayer->SetActive(false);
        });
        OnBack(langLayer, [langLayer] { langLayer->SetActive(false); });
        toLanguage->GetComponent<engine::Button>()->AddListener([langLayer] { langLayer->SetActive(true); });
        // Back on this screen opens the language popup just as the control does; the handler on
        // the popup's layer closes it again.
        OnBack(toLanguage, [langLayer] { langLayer->SetActive(true); });
        // Decided at each show, since profiles may have been added or deleted since the build: the
        // language control appears only while the store is empty. A popup left open earlier is
        // closed too.
        screen->AddComponent<OnShowAction>()->action = [toLanguage, langLayer] {
            toLanguage->SetActive(profiles::DataController::list_data.Empty());
            langLayer->SetActive(false);
        };
    }
    // CreateAccount reaches the form through these pointers. The popups are passed as layers, so
    // switching one takes its card along.
    account->group_popupWarning = warning("group_popupWarning", "account_warning_emptyName");
    account->group_popupWarning_account = warning("group_popupWarning_account", "account_warning_storeFull");
    account->group_selectAvatar = choicesLayer;
    account->btn_selectAvatar = avatarControl;
    account->btn_selectAvatar_text = avatarText;
    account->txt_username = field;
    account->group_btnFirstCreate = firstGroup;
    account->group_btnCreate = moreGroup;

    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        const float m = style::kMargin;
        // Upright, the name field ends at 60 + 420 + 130 + 150 = 760 of the form's 1100, leaving
        // 340 for the save row. Sideways, the picture is the lowest piece, ending at 60 + 440 =
        // 500 of 780.
        Vec2 formSize = portrait ? Vec2{size.x - 2 * m, 1100} : Vec2{1500, 780};
        form->Place({0.5f, 0}, {0, portrait ? 260.0f : 220.0f}, formSize);
        float side = portrait ? 420 : 440;
        float pad = 60;
        if (portrait) {
            avatar->Place({0.5f, 0}, {0, pad}, {side, side});
            nameLabel->Place({0, 0}, {pad, pad + side + 40}, {formSize.x - 2 * pad, 80});
            name->Place({0, 0}, {pad, pad + side + 130}, {formSize.x - 2 * pad, 150});
        } else {
            avatar->Place({0, 0}, {pad, pad}, {side, side});
            // Sideways, the name stands right of the picture: x = 60 + 440 + 60 = 560, which
            // leaves the field 1500 - 560 - 60 = 880 wide.
            float x = pad + side + 60;
            nameLabel->Place({0, 0}, {x, pad + 60}, {formSize.x - x - pad, 80});
            name->Place({0, 0}, {x, pad + 150}, {formSize.x - x - pad, 150});
        }
        // Both groups take the same place at the foot of the form, so showing them together would
        // lay one over the other.
        for (engine::Element* g : {firstGroup, moreGroup})
            g->Place({0.5f, 1}, {0, -pad}, {formSize.x - 2 * pad, style::kButtonHeight});
        float w = formSize.x - 2 * pad;
        // Only the create screen has a Cancel in this group; when editing, the lookup would find
        // none and saveMore keeps the full width.
        if (!edit) {
            saveMore->Place({1, 0.5f}, {0, 0}, {(w - style::kGap) / 2, style::kButtonHeight});
            moreGroup->FindChild(create_account::kBack)
                ->Place({0, 0.5f}, {0, 0}, {(w - style::kGap) / 2, style::kButtonHeight});
        }
        // Avatar choices: a grid that fits the card, however many pictures there are.
        Vec2 card = portrait ? Vec2{size.x - 2 * m, std::min(size.y - 2 * m, 1600.0f)} : Vec2{1600, size.y - 2 * m};
        int columns = portrait ? 4 : 6;
        // Rounds up: 13 pictures in 6 columns give (13 + 5) / 6 = 3 rows. At least one row is
        // counted, so that an empty folder does not make the gap term (rows - 1) negative.
        int rows = std::max(1, (static_cast<int>(tiles.size()) + columns - 1) / columns);
        float byWidth = (card.x - 120 - style::kGap * (columns - 1)) / columns;
        // The height left for tiles is the card less 160 for the title, the cancel button with 40
        // above and below it, and the gaps between rows. The tile takes the smaller of the two
        // fits, capped at 230, so it stays square and inside the card both ways.
        float byHeight = (card.y - 160 - 2 * 40 - style::kButtonHeight - style::kGap * (rows - 1)) / rows;
        float tile = std::min({byWidth, byHeight, 230.0f});
        float gridW = columns * tile + (columns - 1) * style::kGap;
        // The card is as tall as its pictures and the cancel control need.
        card.y = std::min(card.y, 160 + rows * tile + (rows - 1) * style::kGap + 2 * 40 + style::kButtonHeight);
        // The press test on the layer reads the card's rectangle at each press, so it follows this
        // size without further work.
        SetPopupCardSize(choices, card);
        grid->Place({0.5f, 0}, {0, 160}, {gridW, rows * tile + (rows - 1) * style::kGap});
        cancelChoice->Place({0.5f, 1}, {0, -40}, {420, style::kButtonHeight});
        for (size_t i = 0; i < tiles.size(); ++i) {
            // Tiles fill row by row in loading order: with 6 columns, index 7 lands in column 1 of
            // row 1, both counted from 0.
            int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
            tiles[i]->Place({0, 0}, {c * (tile + style::kGap), r * (tile + style::kGap)}, {tile, tile});
        }
    });
    return {screen, back};
}

}  // namespace scenes
