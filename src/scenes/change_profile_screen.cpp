// The profile chooser: search by name, the other profiles as tiles on pages, and the choice.
#include <algorithm>

#include "engine/input_field.hpp"
#include "engine/linear_layout.hpp"
#include "localization/localization_manager.hpp"
#include "profiles/change_profile.hpp"
#include "profiles/page_button_properties.hpp"
#include "profiles/scroll_rect_paging.hpp"
#include "profiles/user_properties.hpp"
#include "scenes/change_profile_screen.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"
#include "shell/effects/navigation_facts.hpp"
#include "shell/effects/screen_orientation.hpp"
#include "shell/effects/set_spacing_by_screen_orientation.hpp"

namespace scenes {

namespace {

constexpr size_t kSearchLimit = 24;  // as long as a name
constexpr float kPageButton = 120.0f;
constexpr float kPageSpacing = 24.0f;  // doubled on a phone held sideways

// One tile: the player's avatar and name on a card; a blue ring and a check while selected.
engine::Element* BuildProfileTile(engine::Element* row) {
    engine::Element* tile = Node(row, "btn_profile");
    tile->SetSize({200, 200});  // the width comes from the chooser, the height from the row
    engine::Image* card = Panel(tile, style::kTilePanel);
    auto* props = tile->AddComponent<profiles::UserProperties>();

    engine::Element* mark = Node(tile, "anim_flow");
    mark->Stretch();
    Panel(mark, style::kTileMarkPanel)->raycastTarget = false;
    engine::Element* inner = Node(mark, "inner");
    inner->Stretch(10, 10, 10, 10);
    Panel(inner, style::kTileMarkInner)->raycastTarget = false;
    engine::Element* check = Node(mark, "img_check");
    check->Place({1, 0}, {-14, 14}, {80, 80});
    Panel(check, style::kCheckBadgePanel)->raycastTarget = false;
    engine::Element* checkIcon = Node(check, "icon");
    checkIcon->Stretch(14, 14, 14, 14);
    Icon(checkIcon, "check", style::kOnDark);
    props->anim_flow = mark;

    engine::Element* avatar = Node(tile, "img_avatar");
    avatar->Stretch(24, 24, 24, 172);
    props->img_avatar = avatar->AddComponent<engine::Image>();
    props->img_avatar->preserveAspect = true;
    props->img_avatar->raycastTarget = false;
    engine::Element* name = Node(tile, "lb_username");
    name->SetAnchors({0, 1}, {1, 1});
    // Two lines of body text: a whole name where it fits, its start and end where it does not.
    name->SetOffsetMin({12, -168});
    name->SetOffsetMax({-12, -6});
    props->lb_username = Label(name, style::kBody, style::kInk);
    props->lb_username->bold = true;
    props->lb_username->lineSpacing = 0.9f;
    props->lb_username->shrinkToFit = false;  // body size at the least: cut rather than smaller

    auto* button = tile->AddComponent<engine::Button>();
    button->targetGraphic = card;
    button->AddListener([props] { props->ClickToSelectAvatar(); });
    return tile;
}

// One page button: the page's number in a circle, its colour telling whether it is current.
engine::Element* BuildPageButton(engine::Element* parent) {
    engine::Element* b = Node(parent, "btn_page");
    b->SetSize({kPageButton, kPageButton});
    Panel(b, style::kPageButtonPanel);
    auto* props = b->AddComponent<profiles::PageButtonProperties>();
    props->color_default = style::kPageButtonPanel.color;
    props->color_selected = style::kPageCurrent;
    engine::Element* number = Node(b, "label");
    number->Stretch();
    engine::Text* label = Label(number, style::kBody, style::kInk);
    label->bold = true;
    // The page's number is the button's place in the row (buttons of a reset go at the frame's end).
    size_t place = 0;
    for (size_t i = 0; i < parent->ChildCount(); ++i) place += parent->Child(i)->IsDestroyed() ? 0 : 1;
    label->text = std::to_string(place);
    props->label_page = label;  // renumbered where the row holds fewer buttons than pages
    b->AddComponent<engine::Button>()->AddListener([props] { props->ClickToMovePage(); });
    return b;
}

}  // namespace

ChangeProfileScreen BuildChangeProfileScreen(engine::Element& root, MainScreens&) {
    using engine::Vec2;
    engine::Element* screen = NewScreen(root, change_profile::kScreen);
    engine::Element* title = Title(screen, "changeProfile_title");

    engine::Element* search = Node(screen, "txt_search");
    Panel(search, style::kSearchPanel);
    engine::InputField* field = TextField(search, "changeProfile_searchPlaceholder", style::kBody, 120, kSearchLimit);
    engine::Element* icon = Node(search, "icon");
    icon->Place({0, 0.5f}, {24, 0}, {70, 70});
    Icon(icon, "search", style::kInkSoft);

    // The paged grid: two rows of tiles (one on a phone held sideways) moved a page at a time.
    engine::Element* view = Node(screen, "scrollView");
    Panel(view, style::kListPanel);
    view->clipChildren = true;
    engine::Element* content = Node(view, "content");
    content->Stretch();
    // The view rests its content at the local origin: the content's pivot is the view's own
    // (top centre, where the screen places the view).
    content->SetPivot({0.5f, 0});
    engine::Element* row1 = Node(content, "panel_row1");
    engine::Element* row2 = Node(content, "panel_row2");
    for (engine::Element* row : {row1, row2}) {
        auto* layout = row->AddComponent<engine::HorizontalLayout>();
        layout->spacing = style::kGap;
        layout->paddingLeft = style::kGap / 2;  // half a spacing each side: pages are one view wide
        layout->paddingTop = layout->paddingBottom = style::kGap / 2;
        layout->childControlCross = true;
    }
    engine::Element* pages = Node(screen, "panel_page");
    auto* pageRow = pages->AddComponent<engine::HorizontalLayout>();
    pageRow->childAlignment = {0.5f, 0.5f};
    pageRow->spacing = kPageSpacing;  // a tablet keeps it; a phone doubles it sideways
    pages->AddComponent<shell::SetSpacingByScreenOrientation>()->space = kPageSpacing;
    auto* paging = view->AddComponent<profiles::ScrollRect_paging>();
    paging->scroll_content = content;
    paging->panel_page = pages;
    paging->prefab_btnPage = BuildPageButton;

    // The chooser sits after the grid, so that the grid's own reset runs first when both show.
    engine::Element* holder = Node(screen, "group_chooser");
    holder->Stretch();
    auto* chooser = holder->AddComponent<profiles::ChangeProfile>();
    chooser->scrollView = view;
    chooser->panel_row1 = row1;
    chooser->panel_row2 = row2;
    chooser->prefab_btnProfile = BuildProfileTile;
    chooser->contentEachRow = 4;
    chooser->txt_search = field;
    field->onValueChanged.push_back([chooser](const std::string&) { chooser->SearchingProfileByName(); });

    // A search that matches nobody says so over the empty grid, with a way back to everyone.
    engine::Element* noMatch = Node(view, "group_noMatch", false);
    noMatch->Stretch(40, 40, 40, 40);
    engine::Element* noMatchText = Node(noMatch, "label_noMatch");
    noMatchText->SetAnchors({0, 0}, {1, 0.5f});
    noMatchText->SetOffsetMin({0, 0});
    noMatchText->SetOffsetMax({0, -20});
    engine::Text* noMatchLabel = Label(noMatchText, style::kBody, style::kInk);
    noMatchLabel->wrap = true;
    noMatchLabel->richText = false;  // the search as typed
    engine::Element* clear = Node(noMatch, "btn_clearSearch");
    clear->Place({0.5f, 0.5f}, {0, style::kButtonHeight / 2 + 20}, {560, style::kButtonHeight});
    MakeButton(clear, ButtonLook::Secondary, "changeProfile_btn_clearSearch", "cross")->AddListener([chooser] {
        chooser->ClearSearch();
    });
    chooser->group_noMatch = noMatch;
    chooser->label_noMatch = noMatchLabel;
    chooser->text_noMatch = [](const std::string& search) {
        std::string text = localization::LocalizationManager::LocalizedValue("changeProfile_noMatch");
        const std::string::size_type at = text.find("{0}");
        return at == std::string::npos ? text : text.replace(at, 3, search);
    };

    // The controls: with a default player the player may go back; without one (after a
    // deletion) a profile must be chosen.
    engine::Element* add = Node(screen, change_profile::kNewProfile);
    MakeButton(add, ButtonLook::Secondary, "profile_btn_new", "plus");
    engine::Element* selectGroup = Node(screen, change_profile::kSelectButtons);
    selectGroup->Stretch();
    engine::Element* back = BackButton(selectGroup, change_profile::kBack);
    engine::Element* forceGroup = Node(screen, "group_btnForceSelectUser");
    forceGroup->Stretch();
    std::vector<engine::Element*> confirms;
    for (engine::Element* group : {selectGroup, forceGroup}) {
        engine::Element* choose = Node(group, "btn_ChangeDefaultUser");
        MakeButton(choose, ButtonLook::Primary, "changeProfile_btn_select", "check")->AddListener([chooser] {
            chooser->ClickToChangeDefaultUser();
        });
        confirms.push_back(choose);
    }
    chooser->btn_selectUser = selectGroup;
    chooser->btn_forceToSelectUser = forceGroup;

    engine::Element* warning = Popup(screen, "popup_warning", {1000, 520});
    engine::Element* warningLayer = warning->Parent();
    engine::Element* message = Node(warning, "label_message");
    message->Stretch(60, 60, 60, 230);
    KeyLabel(message, "changeProfile_warning_noSelection", style::kBody, style::kInk)->wrap = true;
    engine::Element* ok = Node(warning, "btn_DisableElement_popup_warning");
    ok->Place({0.5f, 1}, {0, -48}, {420, style::kButtonHeight});
    MakeButton(ok, ButtonLook::Primary, "common_btn_ok")->AddListener([warningLayer] { warningLayer->SetActive(false); });
    chooser->popup_warning = warningLayer;

    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        const float m = style::kMargin;
        const float g = style::kGap;
        const float h = style::kButtonHeight;
        // Upright the search has a line of its own; sideways it sits beside the title, leaving
        // the height to the grid.
        float top;
        if (portrait) {
            search->Place({0.5f, 0}, {0, 220}, {size.x - 2 * m, 140});
            float left = m + 260 + g;
            title->Place({0, 0}, {left, 50}, {size.x - left - m, 130});
            top = 400;
        } else {
            float searchW = std::min(760.0f, size.x * 0.36f);
            search->Place({1, 0}, {-m, 40}, {searchW, 140});
            float left = m + 260 + g;
            title->Place({0, 0}, {left, 45}, {size.x - left - searchW - m - g, 130});
            top = 40 + 140 + g;
        }
        float bw = portrait ? (size.x - 2 * m - g) / 2 : 560;
        add->Place({0, 1}, {m, -m}, {bw, h});
        for (engine::Element* choose : confirms) choose->Place({1, 1}, {-m, -m}, {bw, h});
        float bottom;
        if (portrait) {
            // The page buttons have a band of their own above the controls.
            pages->Place({0.5f, 1}, {0, -m - h - g}, {size.x - 2 * m, kPageButton});
            bottom = size.y - m - h - g - kPageButton - g;
        } else {
            // Sideways the page buttons sit between the two controls.
            pages->Place({0.5f, 1}, {0, -m - (h - kPageButton) / 2}, {size.x - 2 * m - 2 * bw - 2 * g, kPageButton});
            bottom = size.y - m - h - g;
        }
        view->Place({0.5f, 0}, {0, top}, {size.x - 2 * m, bottom - top});
        // Two rows on a tablet and on a phone held upright, as the chooser lays its tiles out.
        const shell::NavigationFacts* facts = shell::NavigationFacts::Current();
        bool twoRows = (facts && facts->IsTablet()) || shell::IsUprightPortrait();
        row1->SetAnchors({0, 0}, {1, twoRows ? 0.5f : 1.0f});
        row2->SetAnchors({0, 0.5f}, {1, 1});
    });
    return {screen, chooser, add, back};
}

}  // namespace scenes
