// A profile chooser built the way the screens build it, on a device that can be turned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/image.hpp"
#include "engine/input_field.hpp"
#include "engine/linear_layout.hpp"
#include "engine/services.hpp"
#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"
#include "profiles/change_profile.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/page_button_properties.hpp"
#include "profiles/scroll_rect_paging.hpp"
#include "profiles/user_properties.hpp"
#include "shell/effects/navigation_facts.hpp"

namespace profiles::testing {

// A screen that reports an orientation of its own, upside-down portrait included.
class TurnableDisplay final : public engine::DisplayService {
public:
    // Picks the orientation through Turn, in the body, when the size members are already set and
    // the default of orientation can no longer overwrite it. A square screen counts as Upright
    // because the test is strictly greater.
    TurnableDisplay(int w, int h, float dpi) : width(w), height(h), dpi(dpi) { Turn(w > h ? Landscape : Upright); }
    // Short names for the orientations the tests use; both landscape directions would give the
    // same size, so one is enough here.
    static constexpr engine::Orientation Upright = engine::Orientation::Portrait;
    static constexpr engine::Orientation UpsideDown = engine::Orientation::PortraitUpsideDown;
    static constexpr engine::Orientation Landscape = engine::Orientation::LandscapeLeft;
    int Width() const override { return width; }
    int Height() const override { return height; }
    float Dpi() const override { return dpi; }
    engine::Orientation CurrentOrientation() const override { return orientation; }
    // Turns the device: the long side follows the orientation.
    void Turn(engine::Orientation o) {
        orientation = o;
        // Upside down counts as tall for the size, although the chooser lays a phone out with five
        // to a row in that orientation.
        bool tall = o == Upright || o == UpsideDown;
        // Sorting the two sides instead of swapping them makes a repeated turn harmless: 1080 by
        // 1920 turned to Landscape is 1920 by 1080, and a second turn to Landscape leaves it so.
        int a = std::max(width, height), b = std::min(width, height);
        width = tall ? b : a;
        height = tall ? a : b;
    }
    int width, height;
    float dpi;
    engine::Orientation orientation = Upright;
};

// Stands in for the navigation controller's device class; registered for its lifetime.
struct Device : shell::NavigationFacts {
    // Makes this object the one that answers for the device class; a test can withdraw it again by
    // providing null.
    explicit Device(bool isTablet) : tablet(isTablet) { Provide(this); }
    bool IsTablet() const override { return tablet; }
    bool FirstTimeExist() const override { return false; }
    bool tablet;
};

// The two tints differ, so a selected page button can be told from the others by its colour.
inline const engine::Color kPageDefault = engine::Color::Hex(0xCCCCCC);
inline const engine::Color kPageSelected = engine::Color::Hex(0x005A8C);

// A page button as the screens build one: a picture, the properties, and its click.
inline engine::Element* BuildPageButton(engine::Element* parent) {
    engine::Element* b = parent->AddChild("btn_page");
    // With the spacing of 10 in the page row, this width decides how many buttons fit; the test
    // with a hundred pages counts on it.
    b->SetSize({40, 40});
    b->AddComponent<engine::Image>();
    auto* props = b->AddComponent<PageButtonProperties>();
    props->color_default = kPageDefault;
    props->color_selected = kPageSelected;
    // Captures the properties by pointer, which holds because they and the button are components
    // of the same element.
    b->AddComponent<engine::Button>()->AddListener([props] { props->ClickToMovePage(); });
    return b;
}

// A paged view 1000 wide, its content at home, page buttons under it.
struct PagedView {
    explicit PagedView(engine::Element* parent, float width = 1000, float height = 600) {
        view = parent->AddChild("scrollView");
        view->Place({0.5f, 0.5f}, {0, 0}, {width, height});
        view->clipChildren = true;
        content = view->AddChild("content");
        // Fills the view, so its local x is 0 at home and minus one view width for each page
        // further on.
        content->Stretch();
        pages = parent->AddChild("panel_page");
        pages->Place({0.5f, 1}, {0, -20}, {600, 60});
        pages->AddComponent<engine::HorizontalLayout>()->spacing = 10;
        paging = view->AddComponent<ScrollRect_paging>();
        paging->scroll_content = content;
        paging->panel_page = pages;
        // Hands over the function itself; the paging calls it when it needs a button, with the
        // parent to build it under.
        paging->prefab_btnPage = BuildPageButton;
    }
    // The argument is a place in the button list, which equals the page counted from 0 as long as
    // there is a button per page. Past the end, or for an entry that is gone, the result is null.
    PageButtonProperties* Button(size_t page) const {
        auto& list = paging->list_pageButton;
        return page < list.size() && list[page] ? list[page]->GetComponent<PageButtonProperties>() : nullptr;
    }
    // Which page buttons carry the selected tint, by page counted from 0.
    std::vector<bool> SelectedButtons() const {
        std::vector<bool> out;
        // Button gives null for an entry that is gone, and such an entry is reported as not
        // selected, so the result keeps the length of the button list.
        for (size_t i = 0; i < paging->list_pageButton.size(); ++i) out.push_back(Button(i) && Button(i)->IsSelected());
        return out;
    }
    engine::Element* view;
    engine::Element* content;
    engine::Element* pages;
    ScrollRect_paging* paging;
};

// The chooser on a device of the given size and class, with its store as at start-up.
struct ChooserFixture {
    ChooserFixture(int w, int h, bool tablet) : device(tablet) {
        // The store is static and shared by all tests in the program, so it is emptied before
        // anything reads it.
        DataController::ResetForTests();
        auto screen = std::make_unique<TurnableDisplay>(w, h, 400.0f);
        // Keeps a plain pointer before ownership moves to the engine's services; the tests turn
        // the device through it.
        display = screen.get();
        f.GetEngine().Services().display = std::move(screen);
        // The same four names that AddProfiles hands out, so those profiles have a picture to
        // show.
        for (const char* name : {"bear", "cat", "dog", "owl"}) f.Resources().AddSprite(std::string("avatar/") + name);
        profileScreen = f.AddScreen("canvas_mainMenu", false);
        chooserScreen = f.AddScreen("canvas_changeProfile", false);

        engine::Element* search = chooserScreen->AddChild("txt_search");
        search->Place({0.5f, 0}, {0, 40}, {800, 100});
        field = search->AddComponent<engine::InputField>();

        view = std::make_unique<PagedView>(chooserScreen);
        // Replaces the fixed size from PagedView: the view now follows the width of the screen
        // less 40 on either side, 1000 on a canvas 1080 wide, so a turn changes the page width.
        view->view->SetAnchors({0, 0.5f}, {1, 0.5f});
        view->view->SetOffsetMin({40, -400});
        view->view->SetOffsetMax({-40, 400});
        row1 = view->content->AddChild("panel_row1");
        row1->SetAnchors({0, 0}, {1, 0.5f});
        row2 = view->content->AddChild("panel_row2");
        row2->SetAnchors({0, 0.5f}, {1, 1});
        for (engine::Element* row : {row1, row2}) {
            auto* layout = row->AddComponent<engine::HorizontalLayout>();
            layout->spacing = kSpacing;
            // Half a gap before the first tile and, by the tile width, half a gap after the last
            // make a page exactly one view wide, so tiles of the next page start on its edge.
            layout->paddingLeft = kSpacing / 2;
        }

        // After the scroll view, so that the view's reset runs before the chooser fills it.
        engine::Element* holder = chooserScreen->AddChild("group_chooser");
        holder->Stretch();
        chooser = holder->AddComponent<ChangeProfile>();
        chooser->scrollView = view->view;
        chooser->panel_row1 = row1;
        chooser->panel_row2 = row2;
        // The number of tiles in a tablet row; on phones the grid tests expect 3 or 5 with the
        // same setting.
        chooser->contentEachRow = 4;
        chooser->txt_search = field;
        chooser->popup_warning = chooserScreen->AddChild("popup_warning", false);
        chooser->btn_forceToSelectUser = chooserScreen->AddChild("btn_forceToSelectUser");
        chooser->btn_selectUser = chooserScreen->AddChild("btn_selectUser");
        chooser->canvas_profile = profileScreen;
        // Builds one tile in the row it is given. The chooser sets the width that the layout
        // needs, so the 100 here is a starting value.
        chooser->prefab_btnProfile = [](engine::Element* row) {
            engine::Element* tile = row->AddChild("btn_profile");
            tile->SetSize({100, 300});
            auto* props = tile->AddComponent<UserProperties>();
            props->img_avatar = tile->AddChild("img_avatar")->AddComponent<engine::Image>();
            props->lb_username = tile->AddChild("lb_username")->AddComponent<engine::Text>();
            // The mark of the selected tile; Marked reads whether it is shown.
            props->anim_flow = tile->AddChild("anim_flow");
            tile->AddComponent<engine::Button>()->AddListener([props] { props->ClickToSelectAvatar(); });
            return tile;
        };
        // A local copy of the pointer, so the listener below captures the chooser and not the
        // fixture.
        ChangeProfile* c = chooser;
        // Does the job of the search box's wiring: without it Search would change the text and
        // leave the grid as it was.
        field->onValueChanged.push_back([c](const std::string&) { c->SearchingProfileByName(); });
        f.Frame();  // the canvas takes the device's size
    }
    // Leaves an empty store for the next test, which may not use this fixture.
    ~ChooserFixture() { DataController::ResetForTests(); }

    // Profiles by name (avatars in turn); the last one saved is the default player.
    void AddProfiles(const std::vector<std::string>& names) {
        const char* avatars[] = {"bear", "cat", "dog", "owl"};
        // Each successful save also makes that profile the default player, which is why the last
        // name ends up in that role.
        for (size_t i = 0; i < names.size(); ++i) DataController::SaveUsername(names[i], avatars[i % 4]);
    }
    // n profiles named P01.. and a default player named Zed, who is never offered.
    void AddOthersAndDefault(int n) {
        std::vector<std::string> names;
        // The zero in front keeps P09 before P10. Use n up to 99: the store takes 100 profiles, so
        // with more the default player would be refused.
        for (int i = 1; i <= n; ++i) names.push_back((i < 10 ? "P0" : "P") + std::to_string(i));
        names.push_back("Zed");
        AddProfiles(names);
    }
    void Open() {
        // Hiding comes first so that showing is a real change even when the chooser is already
        // open; the tests use this to open it afresh.
        chooserScreen->SetActive(false);
        chooserScreen->SetActive(true);
        f.Frame();
    }
    void Turn(engine::Orientation o) {
        display->Turn(o);
        // Runs frames after the turn, unlike a bare display->Turn, so a caller can check the new
        // layout straight away.
        f.RunFrames(2);
    }
    // Names on the tiles of a row, in the row's order.
    std::vector<std::string> Row(engine::Element* row) const {
        std::vector<std::string> names;
        for (size_t i = 0; i < row->ChildCount(); ++i) {
            engine::Element* t = row->Child(i);
            // A destroyed element can still be among the row's children, and its name would show
            // up as an extra tile.
            if (t->IsDestroyed()) continue;
            names.push_back(t->GetComponent<UserProperties>()->lb_username->text);
        }
        return names;
    }
    // Lists the players that have tiles, in tile order. In a large store that is fewer than the
    // chooser offers. An id without an entry in the store would break the lookup, so entries must
    // not be removed while tiles show them.
    std::vector<std::string> Offered() const {
        std::vector<std::string> names;
        for (const auto& [id, tile] : chooser->Tiles()) names.push_back(*DataController::list_data.Find(id)->name);
        return names;
    }
    engine::Element* TileOf(const std::string& name) const {
        for (const auto& [id, tile] : chooser->Tiles())
            if (*DataController::list_data.Find(id)->name == name) return tile.Get();
        // Null also for a player who is offered but whose page has no tiles at the moment, so go
        // to that page before clicking.
        return nullptr;
    }
    // False both for an unmarked tile and for no tile at all; a test that expects false should
    // know that the player is shown.
    bool Marked(const std::string& name) const {
        engine::Element* t = TileOf(name);
        return t && t->GetComponent<UserProperties>()->anim_flow->IsShown();
    }
    // Gives the first entry with that name, so names in a test should differ; -1 when there is
    // none.
    int32_t IdOf(const std::string& name) const {
        for (const auto& e : DataController::list_data)
            if (e.value->name == name) return e.key;
        return -1;
    }
    void Search(const std::string& text) { field->SetText(text); }

    static constexpr float kSpacing = 20.0f;
    // Declared before the other members and so destroyed after them: the pointers below lead into
    // the engine and the element tree it holds.
    engine::testing::Fixture f;
    Device device;
    TurnableDisplay* display;
    engine::Element* profileScreen;
    engine::Element* chooserScreen;
    engine::InputField* field;
    std::unique_ptr<PagedView> view;
    engine::Element* row1;
    engine::Element* row2;
    ChangeProfile* chooser;
};

}  // namespace profiles::testing
