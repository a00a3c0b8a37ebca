// The language choices on the real screens: a third language added by a table row alone, and a
// change of language that relabels the menu where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/dropdown.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "localization/localization_manager.hpp"
#include "profiles/data_controller.hpp"
#include "shell/game_controller.hpp"
#include "scene_game.hpp"
#include "../localization/pseudo_language.hpp"

namespace {

using localization::testing::kPseudo;

// Every text shown under an element, in tree order.
std::vector<std::string> ShownTexts(engine::Element* root) {
    std::vector<engine::Text*> labels;
    root->GetComponentsInChildren(labels);
    std::vector<std::string> texts;
    for (engine::Text* t : labels)
        if (t->IsShown()) texts.push_back(t->text);
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A returning player with two games in March 2026, on the menu.
void ReturningPlayerOnTheMenu(Game& g) {
    ASSERT_TRUE(profiles::DataController::SaveUsername("Ada", "cat"));
    for (const char* date : {"03/04/2026 10:00:00", "03/09/2026 09:00:00"})
        profiles::DataController::SaveRecordOfCurrentUser(
            profiles::PlayerRecords(date, "face_1_01", 7, 3, std::vector<float>(10, 1.0f), std::vector<bool>(10, true),
                                    std::vector<std::string>(10, "face_1_01")));
    shell::GameController::gameController->MoveToNextStage(g.Find("canvas_mainMenu"));
    g.f.Frame();
}

// The made-up language has a row and a strings file, nothing else: the first start offers it in
// its own words, the menu speaks it, the menu's popup offers it and marks it, and My results
// writes its dates with its month names and its years.
TEST(Languages, AThirdLanguageFromItsTableRowAloneReachesTheScreens) {
    localization::ScopedLanguage row(kPseudo);
    Game g(Options(1920, 1080, 96));
    g.f.Resources().AddText("localizedText_pseudo", localization::testing::PseudoStrings());
    const std::string choice = "canvas_chooseLanguage/btn_LoadLocalizedText_pseudo";
    ASSERT_TRUE(g.Shown(choice));
    EXPECT_TRUE(Has(ShownTexts(g.Find(choice)), "Pšéûðö"));
    g.Press(choice);
    ASSERT_TRUE(g.WaitForMainScene());
    EXPECT_EQ(localization::LocalizationManager::instance->currentLanguage, "pseudo");

    ReturningPlayerOnTheMenu(g);
    EXPECT_EQ(g.Find("canvas_mainMenu/label_selectStage")->GetComponent<engine::Text>()->text, "[Ćĥööšé ã šţãĝé]");
    g.Press("canvas_mainMenu/group_tools/btn_EnableElement_popup_language");
    const std::string popup = "canvas_mainMenu/popup_language/card/";
    for (const char* code : {"english", "thai", "pseudo"}) ASSERT_TRUE(g.Shown(popup + "btn_ChangeLanguage_" + code)) << code;
    EXPECT_TRUE(Has(ShownTexts(g.Find(popup + "btn_ChangeLanguage_pseudo")), "Pšéûðö"));
    EXPECT_TRUE(Has(ShownTexts(g.Find(popup + "btn_ChangeLanguage_english")), "[Éñĝĺíšĥ]"));
    auto mark = [&](const char* code) {
        return g.Find(popup + "btn_ChangeLanguage_" + code + "/img_mark")->GetComponent<engine::Image>()->sprite->path;
    };
    EXPECT_EQ(mark("pseudo"), "ui/icon_check");
    EXPECT_EQ(mark("english"), "ui/circle");
    EXPECT_EQ(mark("thai"), "ui/circle");
    g.Press(popup + "btn_DisableElement_popup_language");

    g.Press("canvas_mainMenu/group_tools/btn_MoveToNextStage_canvas_graph");
    g.f.RunFrames(3);
    const std::string strip = "canvas_graph/group_graph/group_timeline/scroll_strip/contentPanel/object_content";
    EXPECT_TRUE(Has(ShownTexts(g.Find(strip)), "4 Ḿãŕ 2126"));
    g.Find("canvas_graph/dp_selectTimeRange")->GetComponent<engine::Dropdown>()->SetValue(2);
    g.f.Frame();
    EXPECT_TRUE(Has(ShownTexts(g.Find(strip)), "Ḿãŕçĥ 2126"));
}

// A change from the menu's popup leaves the menu reading as it would when shown afresh in the
// new language, without being hidden and shown again; My results, shown later, follows too.
TEST(Languages, AChangeFromTheMenuRelabelsItAsShowingItAfreshWould) {
    Game g(Options(1080, 1920));
    g.Press("canvas_chooseLanguage/btn_LoadLocalizedText_english");
    ASSERT_TRUE(g.WaitForMainScene());
    ReturningPlayerOnTheMenu(g);
    engine::Element* menu = g.Find("canvas_mainMenu");
    const std::vector<std::string> english = ShownTexts(menu);

    struct Shows : engine::Component {
        void OnShow() override { ++count; }
        int count = 0;
    };
    auto* shows = menu->AddComponent<Shows>();
    g.f.Frame();
    shows->count = 0;
    g.Press("canvas_mainMenu/group_tools/btn_EnableElement_popup_language");
    g.Press("canvas_mainMenu/popup_language/card/btn_ChangeLanguage_thai");
    EXPECT_EQ(shows->count, 0) << "the menu stays where it stands";
    const std::vector<std::string> relabelled = ShownTexts(menu);
    EXPECT_NE(relabelled, english);
    menu->SetActive(false);
    menu->SetActive(true);
    const std::vector<std::string> afresh = ShownTexts(menu);
    ASSERT_EQ(relabelled.size(), afresh.size());
    for (size_t i = 0; i < afresh.size(); ++i) EXPECT_EQ(relabelled[i], afresh[i]) << "text " << i;

    g.Press("canvas_mainMenu/group_tools/btn_MoveToNextStage_canvas_graph");
    g.f.RunFrames(3);
    EXPECT_TRUE(Has(ShownTexts(g.Find("canvas_graph")), "4 มี.ค. 2569"));
}

}  // namespace
