// The localized label, picture, dropdown and language popup follow the language when shown and
// when it changes.
#include <gtest/gtest.h>

#include "engine/button.hpp"
#include "engine/dropdown.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "localization/localized_dropdownlist.hpp"
#include "localization/localized_image.hpp"
#include "localization/localized_text.hpp"
#include "localization/set_popup_change_language.hpp"
#include "localization_test_tables.hpp"

namespace localization {
namespace {

using testing::LocalizationFixture;

// A label on a screen of its own, so that the screen can be shown and hidden.
engine::Text* AddLabel(LocalizationFixture& fx, const std::string& screen, const std::string& key, bool shown = true) {
    // The label is a child of the screen, so callers show and hide it through
    // label->element()->Parent().
    engine::Element* e = fx.AddScreen(screen, shown)->AddChild("label");
    auto* label = e->AddComponent<engine::Text>();
    // The key is set before the attach steps are flushed, so a label on a shown screen already has
    // its text when this function returns.
    e->AddComponent<LocalizedText>()->key = key;
    engine::FlushAttachSteps();
    return label;
}

TEST(LocalizedText, AddedUnderAShownScreenWithItsKeySetAfterwardsShowsThatKeysText) {
    LocalizationFixture fx;
    fx.AddManager()->LoadLocalizedText("english");
    engine::Element* screen = fx.AddScreen("menu");
    fx.Frame();
    ASSERT_TRUE(screen->IsShown());
    // Built the way a screen builds at run time: component first, its fields after.
    engine::Element* e = screen->AddChild("title");
    auto* label = e->AddComponent<engine::Text>();
    auto* localized = e->AddComponent<LocalizedText>();
    // The key arrives after the component was added under a visible screen. The look-up has to
    // wait for the attach step run by the next frame; done inside AddComponent it would use a key
    // that isn't set yet.
    localized->key = "menu_title";
    fx.Frame();
    EXPECT_EQ(label->text, "Choose a stage");
    EXPECT_TRUE(fx.LogLines().empty() || fx.LogLines().back() != "Text not found");
}

TEST(LocalizedText, ShowsTheTextOfTheLanguageCurrentWhenItWasLastShown) {
    LocalizationFixture fx;
    LocalizationManager* manager = fx.AddManager();
    manager->LoadLocalizedText("english");
    engine::Text* visible = AddLabel(fx, "menu", "menu_title");
    engine::Text* later = AddLabel(fx, "graph", "menu_title", /*shown=*/false);
    EXPECT_EQ(visible->text, "Choose a stage");

    manager->LoadLocalizedText("thai");
    // No frame has run since the load, so the label hasn't been told of the change yet.
    // Activation, in contrast, looks the text up at once, as the next lines show.
    EXPECT_EQ(visible->text, "Choose a stage") << "a label that stays visible keeps its text";
    later->element()->Parent()->SetActive(true);
    EXPECT_EQ(later->text, "เลือกด่าน");

    visible->element()->Parent()->SetActive(false);
    visible->element()->Parent()->SetActive(true);
    EXPECT_EQ(visible->text, "เลือกด่าน");
}

TEST(LocalizedText, AMissingKeyOrNoTableShowsTextNotFound) {
    LocalizationFixture fx;
    // Made before AddManager, so there is no manager to ask; the label must show the same text as
    // for a missing key.
    engine::Text* noManager = AddLabel(fx, "a", "menu_title");
    EXPECT_EQ(noManager->text, "Text not found");

    LocalizationManager* manager = fx.AddManager();
    engine::Text* noTable = AddLabel(fx, "b", "menu_title");
    EXPECT_EQ(noTable->text, "Text not found");

    manager->LoadLocalizedText("thai");
    engine::Text* missing = AddLabel(fx, "c", "only_in_english");
    EXPECT_EQ(missing->text, "Text not found");
    engine::Text* empty = AddLabel(fx, "d", "empty_text");
    EXPECT_EQ(empty->text, "");
}

// One language name to put into a table, and whether the Thai picture must follow from it. The
// cases vary what the table calls itself, because that is the value the picture depends on.
struct ImageCase {
    const char* language;  // the table's own code; nullptr for no table
    bool thai;
};

TEST(LocalizedImage, ShowsTheThaiPictureOnlyForExactlyThai) {
    const ImageCase cases[] = {{"thai", true},  {"english", false}, {"Thai", false},
                               {"THAI", false}, {"", false},        {nullptr, false}};
    for (const auto& c : cases) {
        LocalizationFixture fx;
        LocalizationManager* manager = fx.AddManager();
        if (c.language) {
            // Gives the English file a table that names itself c.language. For "THAI" the load
            // below asks for "english", reads this table and ends with currentLanguage "THAI", a
            // value that the fixture's own tables never produce. The "thai" case uses the
            // fixture's Thai table instead.
            fx.Resources().AddText("localizedText_en", testing::TableJson(c.language, {}));
            manager->LoadLocalizedText(std::string(c.language) == "thai" ? "thai" : "english");
            // Stops here if the set-up failed, since the picture check would say nothing without
            // the intended language.
            ASSERT_EQ(manager->currentLanguage, c.language);
        }
        fx.Resources().AddSprite("ui/title_en");
        fx.Resources().AddSprite("ui/title_th");
        // Hidden until both sprites are assigned, so that the activation has two pictures to
        // choose from.
        engine::Element* e = fx.AddScreen("menu", false)->AddChild("title");
        auto* image = e->AddComponent<engine::Image>();
        auto* localized = e->AddComponent<LocalizedImage>();
        localized->sprite_en = fx.Resources().LoadSprite("ui/title_en");
        localized->sprite_th = fx.Resources().LoadSprite("ui/title_th");
        e->Parent()->SetActive(true);
        ASSERT_NE(image->sprite, nullptr);
        // The sprite's name is the last part of its resource path: "ui/title_th" becomes
        // "title_th".
        EXPECT_EQ(image->sprite->name, c.thai ? "title_th" : "title_en") << (c.language ? c.language : "no table");
    }
}

// Holds an English manager and a hidden screen with a dropdown and its caption. A test sets
// list_key and then calls Show, because the options are filled on activation. The pointers refer
// to components on elements of fx and are valid as long as it lives.
class LocalizedDropdownlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = fx.AddManager();
        manager->LoadLocalizedText("english");
        screen = fx.AddScreen("graph", false);
        engine::Element* e = screen->AddChild("range");
        dropdown = e->AddComponent<engine::Dropdown>();
        caption = e->AddChild("caption")->AddComponent<engine::Text>();
        dropdown->captionText = caption;
        // A leftover option shows whether filling replaces the list; if new texts were appended,
        // "stale" would remain in front and shift each index.
        dropdown->options = {"stale"};
        localized = e->AddComponent<LocalizedDropdownlist>();
    }
    void Show() {
        // Hiding first makes the next line a real activation even if the screen is already shown,
        // so Show can be called again after a language change.
        screen->SetActive(false);
        screen->SetActive(true);
    }

    LocalizationFixture fx;
    LocalizationManager* manager = nullptr;
    engine::Element* screen = nullptr;
    engine::Dropdown* dropdown = nullptr;
    engine::Text* caption = nullptr;
    LocalizedDropdownlist* localized = nullptr;
};

TEST_F(LocalizedDropdownlistTest, FillsTheOptionsInKeyOrderAndKeepsTheChoiceAcrossLanguages) {
    localized->list_key = {"menu_title", "only_in_english", "game1_gamePlay_ready"};
    Show();
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"Choose a stage", "English only", "Get ready!"}));
    // Picks the last option, since an index reset to 0 by the refill would then be noticed.
    dropdown->SetValue(2);
    EXPECT_EQ(caption->text, "Get ready!");

    manager->LoadLocalizedText("thai");
    Show();
    // The Thai table lacks the middle key, yet the key keeps its place with "Text not found".
    // Dropping it would move the third text to index 1 and leave the choice of 2 pointing past the
    // end.
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"เลือกด่าน", "Text not found", "เตรียมตัวให้พร้อม!"}));
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->text, "เตรียมตัวให้พร้อม!");
}

TEST_F(LocalizedDropdownlistTest, AnEmptyKeyListLeavesNoOptions) {
    // With list_key left empty, both the old option and this old caption must go, so no text stays
    // for an option that is gone.
    caption->text = "stale";
    Show();
    EXPECT_TRUE(dropdown->options.empty());
    EXPECT_EQ(caption->text, "");
}

struct PopupCase {
    const char* load;  // code passed to LoadLocalizedText; nullptr for no table
    bool thaiMarked;
};

TEST(setPopupChangeLanguage, MarksTheButtonOfTheCurrentLanguage) {
    // With no table loaded, the English button is the marked one: anything other than Thai counts
    // as English here.
    for (const auto& c : {PopupCase{"thai", true}, PopupCase{"english", false}, PopupCase{nullptr, false}}) {
        LocalizationFixture fx;
        LocalizationManager* manager = fx.AddManager();
        if (c.load) manager->LoadLocalizedText(c.load);
        fx.Resources().AddSprite("ui/selected");
        fx.Resources().AddSprite("ui/unselected");

        engine::Element* popup = fx.AddScreen("popup_language", false);
        auto addButton = [&](const char* name) {
            engine::Element* b = popup->AddChild(name);
            b->AddComponent<engine::Image>();
            return b->AddComponent<engine::Button>();
        };
        engine::Button* thai = addButton("btn_thai");
        engine::Button* eng = addButton("btn_eng");
        auto* marker = popup->AddComponent<setPopupChangeLanguage>();
        // Buttons and sprites are assigned while the popup is hidden, because showing it is what
        // puts the sprites on the buttons.
        marker->btn_thai = thai;
        marker->btn_eng = eng;
        marker->sprite_select = fx.Resources().LoadSprite("ui/selected");
        marker->sprite_unselect = fx.Resources().LoadSprite("ui/unselected");
        popup->SetActive(true);

        auto picture = [](engine::Button* b) { return b->GetComponent<engine::Image>()->sprite->name; };
        EXPECT_EQ(picture(thai), c.thaiMarked ? "selected" : "unselected") << (c.load ? c.load : "none");
        // Checked as well as the Thai button, because the two must always differ: marking one has
        // to unmark the other.
        EXPECT_EQ(picture(eng), c.thaiMarked ? "unselected" : "selected") << (c.load ? c.load : "none");
    }
}

// After a change, at the end of the frame, each localized widget shows the new language where it
// stands, whether it is shown or hidden; the dropdown keeps its choice.
TEST(LocalizedWidgets, FollowAChangeOfLanguageShownOrHidden) {
    LocalizationFixture fx;
    LocalizationManager* manager = fx.AddManager();
    manager->LoadLocalizedText("english");
    fx.Resources().AddSprite("ui/en");
    fx.Resources().AddSprite("ui/th");
    fx.Resources().AddSprite("ui/selected");
    fx.Resources().AddSprite("ui/unselected");
    engine::Text* visible = AddLabel(fx, "menu", "menu_title");
    // Shown once before it is hidden, so it already carries the English text; the later check then
    // proves that a hidden label is rewritten and not just filled for the first time.
    engine::Text* hidden = AddLabel(fx, "graph", "menu_title");
    hidden->element()->Parent()->SetActive(false);

    engine::Element* menu = visible->element()->Parent();
    engine::Element* title = menu->AddChild("title");
    auto* image = title->AddComponent<engine::Image>();
    auto* localizedImage = title->AddComponent<LocalizedImage>();
    // The menu is already visible, so the fields of the picture, dropdown and popup components
    // must all be set before the frame below runs their attach steps.
    localizedImage->sprite_en = fx.Resources().LoadSprite("ui/en");
    localizedImage->sprite_th = fx.Resources().LoadSprite("ui/th");
    engine::Element* range = menu->AddChild("range");
    auto* dropdown = range->AddComponent<engine::Dropdown>();
    range->AddComponent<LocalizedDropdownlist>()->list_key = {"menu_title", "game1_gamePlay_ready"};
    auto* popup = menu->AddComponent<setPopupChangeLanguage>();
    popup->btn_thai = menu->AddChild("btn_thai")->AddComponent<engine::Button>();
    popup->btn_eng = menu->AddChild("btn_eng")->AddComponent<engine::Button>();
    popup->btn_thai->element()->AddComponent<engine::Image>();
    popup->btn_eng->element()->AddComponent<engine::Image>();
    popup->sprite_select = fx.Resources().LoadSprite("ui/selected");
    popup->sprite_unselect = fx.Resources().LoadSprite("ui/unselected");
    // This frame fills the dropdown's options, so the choice of index 1 below refers to an
    // existing entry.
    fx.Frame();
    dropdown->SetValue(1);

    manager->LoadLocalizedText("thai");
    // The change reaches the widgets during this frame. No screen is shown or hidden in between,
    // so new texts and pictures can come only from the notification.
    fx.Frame();
    EXPECT_EQ(visible->text, "เลือกด่าน");
    EXPECT_EQ(hidden->text, "เลือกด่าน");
    EXPECT_EQ(image->sprite->name, "th");
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"เลือกด่าน", "เตรียมตัวให้พร้อม!"}));
    // The refill replaced both texts but must keep index 1, which still stands for
    // game1_gamePlay_ready.
    EXPECT_EQ(dropdown->Value(), 1);
    auto picture = [](engine::Button* b) { return b->GetComponent<engine::Image>()->sprite->name; };
    EXPECT_EQ(picture(popup->btn_thai), "selected");
    EXPECT_EQ(picture(popup->btn_eng), "unselected");
}

}  // namespace
}  // namespace localization
