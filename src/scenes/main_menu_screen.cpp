// The main menu: who is playing, the six stages with a face from each, and the way to the rest.
#include <algorithm>

#include "engine/linear_layout.hpp"
#include "engine/services.hpp"
#include "localization/languages.hpp"
#include "localization/set_popup_change_language.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/set_profile.hpp"
#include "scenes/main_menu_screen.hpp"
#include "scenes/scenes.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"
#include "shell/effects/navigation_facts.hpp"
#include "shell/effects/screen_orientation.hpp"
#include "shell/effects/set_button_object_by_screen_orientation.hpp"
#include "shell/effects/set_random_image.hpp"
#include "shell/game_controller.hpp"

namespace scenes {

namespace {
// The layouts below count on six: two columns of three rows upright, three columns of two rows
// otherwise. Changing this number means changing the row counts in the OnOrientation callback too.
constexpr int kStages = 6;
// Stages count from 1, so StageFolder(3) gives "Game images/group3".
std::string StageFolder(int stage) { return "Game images/group" + std::to_string(stage); }
}  // namespace

// Takes the front sprite of each stage folder, the same one BuildMainMenuScreen puts on the card,
// so that PrepareMainScene decodes exactly what the menu first shows. A stage with an empty folder
// is skipped, so the list can be shorter than kStages and its index is not a stage number.
std::vector<std::string> MainMenuFirstPictures() {
    std::vector<std::string> pictures;
    for (int i = 1; i <= kStages; ++i) {
        auto group = engine::Resources().LoadAllSprites(StageFolder(i));
        if (!group.empty()) pictures.push_back(group.front()->path);
    }
    return pictures;
}

namespace {
// Upright, the height of the row under the player's card that the joypad status sits in.
constexpr float kStatusRow = style::kStatusRowHeight + style::kGap;
// Measured down from the panel's top. The name's box starts here; the greeting's box reaches 4
// further down.
constexpr float kGreetingBottom = 54;  // the player panel's greeting line ends here
}  // namespace

// Needs s.controller set beforehand, because the listeners copy that pointer while the screen is
// being built. Elements are created once here; whatever depends on the screen's size is placed in
// the OnOrientation callback near the end.
MainMenuScreen BuildMainMenuScreen(engine::Element& root, MainScreens& s) {
    using engine::Vec2;
    engine::Element* screen = NewScreen(root, kMainMenuScreen);

    // Who is playing, and the way to delete that profile (asked again in a popup).
    engine::Element* player = Node(screen, "group_player");
    Panel(player, style::kCardPanel);
    // It sits on the screen's element, not on the player panel: BuildMainScene looks it up there
    // to give it the account and chooser screens.
    auto* profile = screen->AddComponent<profiles::SetProfile>();
    engine::Element* avatar = Node(player, "img_avatar");
    avatar->Place({0, 0.5f}, {20, 0}, {150, 150});
    profile->img_avatar = avatar->AddComponent<engine::Image>();
    profile->img_avatar->preserveAspect = true;
    profile->img_avatar->raycastTarget = false;
    // The greeting on a line of its own; the name under it in up to two lines, no smaller
    // than body text.
    engine::Element* greeting = Node(player, "label_greeting");
    greeting->SetAnchorMin({0, 0});
    greeting->SetAnchorMax({1, 0});
    // The left edge of 190 clears the avatar, which spans 20 to 170, by 20. The right edge depends
    // on the delete button's width and is set with the layout.
    greeting->SetOffsetMin({190, 4});
    KeyLabel(greeting, "menu_greeting", style::kSmall, style::kInkSoft, engine::TextAlign::Left);
    engine::Element* name = Node(player, "lb_username");
    name->SetAnchorMin({0, 0});
    name->SetAnchorMax({1, 1});
    name->SetOffsetMin({190, kGreetingBottom});
    profile->lb_username = Label(name, style::kHeading, style::kInk, engine::TextAlign::Left);
    profile->lb_username->bold = true;
    profile->lb_username->shrinkToFit = true;
    // A long name shrinks from heading size down to body size and no further.
    profile->lb_username->minFontSize = style::kBody;
    profile->lb_username->lineSpacing = 0.72f;
    // Upright on a phone the panel is wide enough for a caption; otherwise the bin alone.
    engine::Element* deleteWide = Node(player, "btn_deleteProfile_portrait");
    MakeButton(deleteWide, ButtonLook::Quiet, "profile_btn_delete", "trash", style::kSmall);
    engine::Element* deleteNarrow = Node(player, "btn_deleteProfile_landscape");
    MakeButton(deleteNarrow, ButtonLook::Quiet, "", "trash");
    // Both buttons exist all the time and this component is given the pair to choose from, so
    // whatever is wired to one must be wired to the other.
    auto* deleteVariants = player->AddComponent<shell::SetButtonObjectByScreenOrientation>();
    deleteVariants->button_portrait = deleteWide;
    deleteVariants->button_landscape = deleteNarrow;

    // The ways to the other screens: pictures with words under them.
    struct Tool {
        const char* name;
        const char* icon;
        const char* key;
    };
    // The order matters: the first four buttons are returned by index at the end, and the last one
    // is taken with back() to open the language popup. The layout also divides the bar by five.
    const Tool tools[] = {{main_menu::kOpenResults, "chart", "menu_btn_graph"},
                          {main_menu::kOpenEditProfile, "pencil", "menu_btn_profile"},
                          {main_menu::kOpenChangeProfile, "people", "profile_btn_change"},
                          {main_menu::kOpenSelectDevice, "bluetooth", "menu_btn_joypad"},
                          {"btn_EnableElement_popup_language", "globe", "menu_btn_language"}};
    engine::Element* toolbar = Node(screen, main_menu::kTools);
    std::vector<engine::Element*> toolButtons;
    for (const auto& t : tools) {
        engine::Element* b = Node(toolbar, t.name);
        Panel(b, style::kToolPanel);
        // No listener yet: BuildMainScene wires the first four through the returned struct, and
        // the language button gets its own further down.
        b->AddComponent<engine::Button>();
        engine::Element* icon = Node(b, "icon");
        icon->SetAnchorMin({0.5f, 0});
        icon->SetAnchorMax({0.5f, 0});
        icon->SetPivot({0.5f, 0});
        icon->SetOffsetMin({-50, 18});
        icon->SetOffsetMax({50, 118});
        Icon(icon, t.icon, style::kBlue);
        engine::Element* label = Node(b, "label");
        label->SetAnchorMin({0, 1});
        label->SetAnchorMax({1, 1});
        // Pinned to the bottom edge: in a button 180 high the words take 110 to 170.
        label->SetOffsetMin({8, -70});
        label->SetOffsetMax({-8, -10});
        KeyLabel(label, t.key, style::kToolText, style::kInk);
        toolButtons.push_back(b);
    }

    engine::Element* heading = Node(screen, "label_selectStage");
    KeyLabel(heading, "menu_selectStage", style::kTitle, style::kInk)->bold = true;

    // The stages, each a card with one face of its group.
    engine::Element* stages = Node(screen, "group_stages");
    std::vector<engine::Element*> cards;
    for (int i = 1; i <= kStages; ++i) {
        engine::Element* card = Node(stages, "btn_SelectStage_" + std::to_string(i));
        Panel(card, style::kListPanel);
        // The controller pointer and the stage number are copied into the listener. Capturing s by
        // reference would dangle, as it is a local of BuildMainScene and the button outlives it.
        card->AddComponent<engine::Button>()->AddListener([gc = s.controller, i] { gc->ClickToSelectStage(i); });
        engine::Element* preview = Node(card, "img_preview");
        auto* img = preview->AddComponent<engine::Image>();
        img->preserveAspect = true;
        img->raycastTarget = false;
        // The stage's first face until the preview draws one of its own at the next showing.
        auto group = engine::Resources().LoadAllSprites(StageFolder(i));
        // An empty folder leaves the card without a picture instead of failing.
        if (!group.empty()) img->sprite = group.front();
        preview->AddComponent<shell::SetRandomImage>()->indexStage = i;
        engine::Element* badge = Node(card, "label_stage");
        Panel(badge, style::WithColor(style::kBadgePanel, style::StageColor(i)));
        KeyLabel(badge, "menu_stage" + std::to_string(i), style::kBody, style::kOnDark)->bold = true;
        // Harder stages carry more stars, so the order does not rest on colour alone.
        engine::Element* stars = Node(card, "group_stars");
        auto* row = stars->AddComponent<engine::HorizontalLayout>();
        row->spacing = 6;
        row->childAlignment = {0.5f, 0.5f};
        // Integer division gives two stages to each step: stages 1 and 2 get one star, 3 and 4
        // two, 5 and 6 three.
        for (int k = 0; k < (i + 1) / 2; ++k) {
            engine::Element* star = Node(stars, "star" + std::to_string(k));
            star->Place({0, 0}, {0, 0}, {48, 48});
            Icon(star, "star", style::kOrange);
        }
        cards.push_back(card);
    }

    // The language choice.
    const auto& languages = localization::Languages();
    // Two languages give a card 800 high and each further one adds 180, the step between rows, so
    // three give 980. The count is made a float before 2 is taken away, since an unsigned count
    // below 2 would wrap round.
    engine::Element* langCard = Popup(screen, "popup_language",
                                      {1000, 800 + 180.0f * (static_cast<float>(languages.size()) - 2)});
    // Popup returns the card; its parent is the layer that is switched on and off to show or hide
    // the whole popup.
    engine::Element* langLayer = langCard->Parent();
    engine::Element* langTitle = Node(langCard, "label_title");
    langTitle->Place({0.5f, 0}, {0, 40}, {900, 110});
    KeyLabel(langTitle, "popup_language_title", style::kHeading, style::kInk)->bold = true;
    auto* chooser = langCard->AddComponent<localization::setPopupChangeLanguage>();
    for (size_t i = 0; i < languages.size(); ++i) {
        const localization::Language& l = languages[i];
        engine::Element* b = Node(langCard, "btn_ChangeLanguage_" + std::string(l.code));
        b->Place({0.5f, 0}, {0, 190 + 180.0f * static_cast<float>(i)}, {760, style::kButtonHeight});
        Panel(b, style::kLanguagePanel);
        engine::Element* mark = Node(b, "img_mark");
        mark->Place({0, 0.5f}, {30, 0}, {90, 90});
        auto* markImage = mark->AddComponent<engine::Image>();
        markImage->color = style::kBlue;
        markImage->preserveAspect = true;
        markImage->raycastTarget = false;
        auto* button = b->AddComponent<engine::Button>();
        button->targetGraphic = markImage;
        engine::Element* label = Node(b, "label");
        label->Stretch(150, 0, 30, 0);
        // A language without a name key is shown by its own name as fixed text; the others go
        // through the string tables.
        if (l.nameKey.empty())
            Label(label, style::kHeading, style::kInk, engine::TextAlign::Left)->text = std::string(l.ownName);
        else
            KeyLabel(label, std::string(l.nameKey), style::kHeading, style::kInk, engine::TextAlign::Left);
        // The listener needs a string of its own, kept for as long as the button lives.
        std::string code(l.code);
        // The menu's labels follow the change themselves (OnLanguageChanged).
        button->AddListener([gc = s.controller, code, langLayer] {
            gc->ClickToChangeLanguage(code);
            langLayer->SetActive(false);
        });
        // Thai and English have fields of their own in the chooser; any other language goes into a
        // list together with its code, so a new row in the language table needs no change here.
        if (l.code == localization::kThai.code)
            chooser->btn_thai = button;
        else if (l.code == localization::kEnglish.code)
            chooser->btn_eng = button;
        else
            chooser->btn_others.emplace_back(code, button);
    }
    chooser->sprite_select = engine::Resources().LoadSprite("ui/icon_check");
    chooser->sprite_unselect = engine::Resources().LoadSprite("ui/circle");
    engine::Element* close = Node(langCard, "btn_DisableElement_popup_language");
    close->Place({0.5f, 1}, {0, -44}, {420, style::kButtonHeight});
    MakeButton(close, ButtonLook::Secondary, "common_btn_close")->AddListener([langLayer] { langLayer->SetActive(false); });
    // The last tool is the language button, so a tool added after it in the table would take over
    // this listener.
    toolButtons.back()->GetComponent<engine::Button>()->AddListener([langLayer] { langLayer->SetActive(true); });

    // The delete confirmation and the note that there is nobody to change to: popups, so built
    // last, over the rest of the menu.
    engine::Element* confirm = Popup(screen, "popup_deleteUser", {1000, 920});
    engine::Element* confirmLayer = confirm->Parent();
    engine::Element* confirmTitle = Node(confirm, "label_title");
    confirmTitle->SetAnchors({0, 0}, {1, 0});
    confirmTitle->SetOffsetMin({60, 40});
    confirmTitle->SetOffsetMax({-60, 150});
    KeyLabel(confirmTitle, "profile_deleteConfirm_title", style::kHeading, style::kInk)->bold = true;
    // Whose profile goes: the picture and the name, as the player panel shows them.
    engine::Element* whose = Node(confirm, "group_profile");
    whose->SetAnchors({0, 0}, {1, 0});
    whose->SetOffsetMin({60, 170});
    whose->SetOffsetMax({-60, 330});
    Panel(whose, style::kFieldPanel);
    engine::Element* whoseAvatar = Node(whose, "img_avatar");
    whoseAvatar->Place({0, 0.5f}, {16, 0}, {130, 130});
    auto* whoseAvatarImage = whoseAvatar->AddComponent<engine::Image>();
    whoseAvatarImage->preserveAspect = true;
    whoseAvatarImage->raycastTarget = false;
    engine::Element* whoseName = Node(whose, "lb_username");
    whoseName->Stretch(170, 0, 24, 0);
    engine::Text* whoseNameText = Label(whoseName, style::kHeading, style::kInk, engine::TextAlign::Left);
    whoseNameText->bold = true;
    whoseNameText->wrap = false;
    whoseNameText->ellipsis = true;
    // A name is shown letter for letter, even if it contains something that looks like markup.
    whoseNameText->richText = false;
    // The name and picture are read in this action, not while building, because the current
    // profile can change after the menu is built.
    confirmLayer->AddComponent<OnShowAction>()->action = [whoseAvatarImage, whoseNameText] {
        whoseNameText->text = profiles::DataController::GetDefaultUsername();
        whoseAvatarImage->sprite = profiles::DataController::GetDefaultSpriteAvatar();
        // Without an avatar the image turns clear, so no empty block is drawn in its place.
        whoseAvatarImage->color = whoseAvatarImage->sprite ? engine::kWhite : engine::kClear;
    };
    engine::Element* confirmText = Node(confirm, "label_message");
    // The top inset of 350 clears the profile row, which ends at 330, and the bottom one of 240
    // clears the buttons. In a card 920 high that leaves 330 for the message.
    confirmText->Stretch(60, 350, 60, 240);
    KeyLabel(confirmText, "profile_deleteConfirm_message", style::kBody, style::kInk)->wrap = true;
    engine::Element* keep = Node(confirm, "btn_DisableElement_popup_deleteUser");
    // In the card's width of 1000 this button takes 60 to 470 and the delete button 530 to 940.
    keep->Place({0, 1}, {60, -48}, {410, style::kButtonHeight});
    MakeButton(keep, ButtonLook::Secondary, "common_btn_cancel")->AddListener([confirmLayer] {
        confirmLayer->SetActive(false);
    });
    engine::Element* remove = Node(confirm, "btn_DeleteProfile");
    remove->Place({1, 1}, {-60, -48}, {410, style::kButtonHeight});
    // This listener does not hide the popup itself; the profile component holds the layer through
    // popup_deleteUser, set below.
    MakeButton(remove, ButtonLook::Danger, "profile_btn_confirmDelete", "trash")->AddListener([profile] {
        profile->ClickToDeleteProfile();
    });
    for (engine::Element* b : {deleteWide, deleteNarrow})
        b->GetComponent<engine::Button>()->AddListener([confirmLayer] { confirmLayer->SetActive(true); });
    profile->popup_deleteUser = confirmLayer;

    engine::Element* alone = Popup(screen, main_menu::kCannotChangeProfile, {1000, 560});
    engine::Element* aloneLayer = alone->Parent();
    engine::Element* aloneText = Node(alone, "label_message");
    aloneText->Stretch(60, 60, 60, 230);
    KeyLabel(aloneText, "profile_warning_cannotChange", style::kBody, style::kInk)->wrap = true;
    engine::Element* aloneOk = Node(alone, "btn_DisableElement_popup_cannotChangeProfile");
    aloneOk->Place({0, 1}, {60, -48}, {400, style::kButtonHeight});
    MakeButton(aloneOk, ButtonLook::Secondary, "common_btn_ok")->AddListener([aloneLayer] { aloneLayer->SetActive(false); });
    // The message asks for a new profile: the way to make one is right here (wired with the
    // account screen).
    engine::Element* aloneNew = Node(alone, main_menu::kNewProfile);
    aloneNew->Place({1, 1}, {-60, -48}, {440, style::kButtonHeight});
    // Only hides the popup, so that it is not still open when the player comes back to the menu.
    // BuildMainScene adds a second listener that opens the account screen.
    MakeButton(aloneNew, ButtonLook::Primary, "profile_btn_new", "plus")->AddListener([aloneLayer] {
        aloneLayer->SetActive(false);
    });
    profile->popup_cannotChangeProfile = aloneLayer;

    // Captures by value, so the callback keeps its own copies of the element lists after this
    // function returns. It has to come after every element it places has been created.
    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        const float m = style::kMargin;
        float toolW = 200, toolH = 180;
        if (portrait) {
            // Upright, the joypad's status takes a row of its own under the player's card.
            player->Place({0, 0}, {m, 50}, {size.x - 2 * m, 190});
            heading->Place({0.5f, 0}, {0, 280 + kStatusRow}, {size.x - 2 * m, 110});
            float gap = style::kGap;
            float cw = (size.x - 2 * m - gap) / 2;
            // The grid starts at 410 plus the status row, so at its tallest it ends 290 above the
            // screen's bottom, which is 60 clear of the toolbar's top edge at 230.
            float available = size.y - 420 - kStatusRow - toolH - 100;
            // The card is at most slightly taller than wide, and lower if three rows would not
            // fit: a width of 500 allows 525, but with 1500 left for the rows the height is 500.
            float ch = std::min(cw * 1.05f, (available - 2 * gap) / 3);
            stages->Place({0.5f, 0}, {0, 410 + kStatusRow}, {2 * cw + gap, 3 * ch + 2 * gap});
            // Fills row by row: index 3, the fourth stage, lands in the second column of the
            // second row.
            for (int i = 0; i < kStages; ++i) cards[i]->Place({0, 0}, {(i % 2) * (cw + gap), (i / 2) * (ch + gap)}, {cw, ch});
            float tw = (size.x - 2 * m - 4 * 20) / 5;
            toolbar->Place({0.5f, 1}, {0, -50}, {size.x - 2 * m, toolH});
            for (size_t i = 0; i < toolButtons.size(); ++i) toolButtons[i]->Place({0, 0}, {i * (tw + 20), 0}, {tw, toolH});
        } else {
            float tw = toolW;
            // Five buttons of 200 and four gaps of 20 make 1080.
            float barW = tools[0].name ? 5 * tw + 4 * 20 : 0;
            // A wide phone has room beside the tools: the player's name takes it before it is cut.
            float playerW = std::clamp(size.x - 2 * m - barW - 2 * style::kGap, 620.0f, 900.0f);
            player->Place({0, 0}, {m, 40}, {playerW, 180});
            toolbar->Place({1, 0}, {-m, 40}, {barW, toolH});
            for (size_t i = 0; i < toolButtons.size(); ++i) toolButtons[i]->Place({0, 0}, {i * (tw + 20), 0}, {tw, toolH});
            float gap = style::kGap;
            float available = size.y - 390 - m;
            float ch = (available - gap) / 2;
            // Here the height leads: cards 400 high may be 460 wide, or less when three of them
            // would not fit across the screen.
            float cw = std::min(ch * 1.15f, (size.x - 2 * m - 2 * gap) / 3);
            // As wide as the grid it heads, clear of the joypad's status on its left.
            heading->Place({0.5f, 0}, {0, 250}, {3 * cw + 2 * gap, 110});
            stages->Place({0.5f, 0}, {0, 380}, {3 * cw + 2 * gap, 2 * ch + gap});
            for (int i = 0; i < kStages; ++i) cards[i]->Place({0, 0}, {(i % 3) * (cw + gap), (i / 3) * (ch + gap)}, {cw, ch});
        }
        // The name leaves room for the delete control the panel shows.
        const shell::NavigationFacts* facts = shell::NavigationFacts::Current();
        // Asks the device, not the portrait argument, and counts missing facts as not a tablet. It
        // has to agree with the choice deleteVariants makes, or the name would leave room for the
        // wrong button.
        bool wide = !(facts && facts->IsTablet()) && shell::IsUprightPortrait();
        // Read after the branches above have placed the panel: 190 upright, 180 otherwise.
        float panelH = player->Size().y;
        float deleteW = wide ? 420.0f : panelH - 40;
        deleteWide->Place({1, 0.5f}, {-20, 0}, {420, panelH - 40});
        deleteNarrow->Place({1, 0.5f}, {-20, 0}, {panelH - 40, panelH - 40});
        // The 44 is the button's 20 from the edge and a gap of 24. With the narrow button in a
        // panel 180 high, the text ends 184 before the right edge.
        greeting->SetOffsetMax({-deleteW - 44, kGreetingBottom + 4});
        name->SetOffsetMax({-deleteW - 44, -4});
        for (engine::Element* card : cards) {
            Vec2 c = card->Size();
            // A card 400 high gets a badge of 88; from about 455 up it stays at 100.
            float badgeH = std::min(100.0f, c.y * 0.22f);
            // The children are found by the names given when the card was built, with no check for
            // null, so the two must change together. In a card 400 high the preview takes 16 to
            // 218, the stars 242 to 290 and the badge 298 to 386.
            card->FindChild("img_preview")->Place({0.5f, 0}, {0, 16}, {c.x - 32, c.y - badgeH - 110});
            card->FindChild("group_stars")->Place({0.5f, 1}, {0, -badgeH - 22}, {c.x - 32, 48});
            card->FindChild("label_stage")->Place({0.5f, 1}, {0, -14}, {c.x - 28, badgeH});
        }
    });
    // The order follows the fields of MainMenuScreen. The language button is left out, as it is
    // fully wired here.
    return {screen, toolButtons[0], toolButtons[1], toolButtons[2], toolButtons[3], aloneNew};
}

}  // namespace scenes
