// The profile chooser: search by name, the tiles of the other profiles, choose or delete.
#include "engine/input_field.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

// Creates the search box, the tile panel and the two bottom buttons once, then leaves their sizes
// to an orientation callback that works from the screen size it is given. That callback runs after
// this function has returned, so it holds the element pointers by copy.
engine::Element* BuildChangeProfileScreen(engine::Element& root, MainScreens&) {
    using engine::Vec2;
    engine::Element* screen = NewScreen(root, "canvas_changeProfile");
    BackButton(screen, "btn_MoveToPreviousStage");
    Title(screen, "changeProfile_title");

    engine::Element* search = Node(screen, "txt_search");
    Panel(search, style::kSearchPanel);
    TextField(search, "changeProfile_searchPlaceholder", style::kBody, 120, 24);
    engine::Element* icon = Node(search, "icon");
    icon->Place({0, 0.5f}, {24, 0}, {70, 70});
    Icon(icon, "search", style::kInkSoft);

    engine::Element* tiles = Node(screen, "group_profiles");
    Panel(tiles, style::kListPanel);
    tiles->clipChildren = true;

    engine::Element* add = Node(screen, "btn_MoveToNextStage_canvas_createAccount");
    MakeButton(add, ButtonLook::Secondary, "profile_btn_new", "plus");
    engine::Element* choose = Node(screen, "btn_ChangeDefaultUser");
    MakeButton(choose, ButtonLook::Primary, "changeProfile_btn_select", "check");

    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        const float m = style::kMargin;
        search->Place({0.5f, 0}, {0, 220}, {portrait ? size.x - 2 * m : 1100, 140});
        float bottom = style::kButtonHeight + 2 * m;
        // The search box ends at 220 + 140 = 360, so the panel starts 40 below it. It stops one
        // margin above the buttons, which stand one margin off the bottom edge.
        tiles->Place({0, 0}, {m, 400}, {size.x - 2 * m, size.y - 400 - bottom});
        // Upright, the two buttons share the width left by both margins and one gap.
        float bw = portrait ? (size.x - 2 * m - style::kGap) / 2 : 560;
        add->Place({0, 1}, {m, -m}, {bw, style::kButtonHeight});
        choose->Place({1, 1}, {-m, -m}, {bw, style::kButtonHeight});
    });
    return screen;
}

}  // namespace scenes
