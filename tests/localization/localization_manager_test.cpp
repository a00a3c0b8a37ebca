// The localization manager: choosing, loading and remembering tables, look-ups and failures.
#include "localization/localization_manager.hpp"

#include <gtest/gtest.h>

#include "engine/element.hpp"
#include "engine/scene_manager.hpp"
#include "engine/testing/fixture.hpp"
#include "localization_test_tables.hpp"
#include "pseudo_language.hpp"

namespace localization {
namespace {

using testing::LocalizationFixture;
using testing::TableJson;

// Drives the manager through first start, language choice, failed loads and scene changes, against
// small in-memory tables and, at the end, the packaged ones. A code picks a file, the file's table
// names the language, and that name lands in currentLanguage and in the stored "language" setting,
// which a later manager reads at creation. A failed load keeps the current texts if there are some
// and otherwise tries another language's file. Settings and resources must therefore be arranged
// before AddManager or the load that reads them. The manager is also reachable through the static
// instance, and the scene tests follow that pointer from creation to destruction.
struct ShowCounter : engine::Component {
    void OnShow() override { ++shows; }
    int shows = 0;
};

TEST(LocalizationManager, TheCodeChoosesTheTableAndTheTableNamesTheLanguage) {
    struct Case {
        const char* code;
        const char* table;  // the language the loaded table names itself
    };
    // Codes are matched exactly, with case: "thai" alone selects the Thai table, while "Thai" and
    // "THAI" read as English like any unknown code.
    const Case cases[] = {
        {"thai", "thai"}, {"english", "english"}, {"en", "english"}, {"", "english"}, {"THAI", "english"}, {"Thai", "english"},
    };
    for (const auto& c : cases) {
        LocalizationFixture fx;
        LocalizationManager* manager = fx.AddManager();
        manager->LoadLocalizedText(c.code);
        // The expected value is the table's own name, not the code passed in: loading "en" leaves
        // "english" both here and in the settings.
        EXPECT_EQ(manager->currentLanguage, c.table) << "code '" << c.code << "'";
        EXPECT_EQ(fx.Settings().GetString("language"), c.table) << "code '" << c.code << "'";
        EXPECT_TRUE(manager->GetIsReady());
    }
}

// A row added to the language table is all a third language needs: its exact code loads its
// file, other spellings still read as English, and a broken file of it falls back to English.
TEST(LocalizationManager, AThirdLanguageRowIsChosenByItsExactCode) {
    // Declared ahead of the loop so that the extra row covers each case and also the two fixtures
    // used after it.
    localization::ScopedLanguage row(testing::kPseudo);
    struct Case {
        const char* code;
        bool pseudoTable;  // its file holds a readable table
        const char* file;
        const char* table;
    };
    // In the third case the file name is still the pseudo one, because the name depends on the
    // code alone; only the load finds that the file is absent and ends with English.
    const Case cases[] = {
        {"pseudo", true, "localizedText_pseudo.json", "pseudo"},
        {"Pseudo", true, "localizedText_en.json", "english"},
        {"pseudo", false, "localizedText_pseudo.json", "english"},
    };
    for (const auto& c : cases) {
        LocalizationFixture fx;
        if (c.pseudoTable) fx.Resources().AddText("localizedText_pseudo", testing::PseudoStrings());
        LocalizationManager* manager = fx.AddManager();
        EXPECT_EQ(manager->GetFilenameByLanguage(c.code), c.file) << c.code;
        manager->LoadLocalizedText(c.code);
        EXPECT_EQ(manager->currentLanguage, c.table) << c.code;
        // Being something other than English isn't enough to count as Thai, so a third language
        // must give false here too.
        EXPECT_FALSE(LocalizationManager::IsThai());
    }
    LocalizationFixture fx;
    fx.Resources().AddText("localizedText_pseudo", testing::PseudoStrings());
    LocalizationManager* manager = fx.AddManager();
    manager->LoadLocalizedText("pseudo");
    EXPECT_EQ(manager->GetLocalizedValue("menu_selectStage"), "[Ćĥööšé ã šţãĝé]");

    // With only its table in the package, a first choice of English still starts the game.
    LocalizationFixture only;
    // With both standard tables gone, the load walks on through the languages: English fails, Thai
    // is tried and fails, then the pseudo table loads. The log line checked below is the one from
    // the second step.
    only.Resources().RemoveText("localizedText_en");
    only.Resources().RemoveText("localizedText_th");
    only.Resources().AddText("localizedText_pseudo", testing::PseudoStrings());
    LocalizationManager* alone = only.AddManager();
    alone->LoadLocalizedText("english");
    EXPECT_EQ(alone->currentLanguage, "pseudo");
    EXPECT_TRUE(only.Logged(
        "Cannot load localizedText_th.json: there is no such text resource. Loading localizedText_pseudo.json instead."));
}

// Only a load that changes the language tells the components.
TEST(LocalizationManager, TellsTheComponentsWhenTheLanguageChanges) {
    struct Listener : engine::Component {
        void OnLanguageChanged() override { ++told; }
        int told = 0;
    };
    LocalizationFixture fx;
    LocalizationManager* manager = fx.AddManager();
    auto* listener = fx.AddScreen("menu")->AddComponent<Listener>();
    fx.Frame();
    // The numbers are running totals. The first load raises the count to 1, the repeated "english"
    // and the alias "en" end in the same language and leave it there, and "thai" makes it 2. The
    // first element is spelled as a pair so that the type of the whole list can be deduced from
    // it.
    for (const auto& [code, told] : {std::pair{"english", 1}, {"english", 1}, {"en", 1}, {"thai", 2}}) {
        manager->LoadLocalizedText(code);
        // The frame gives the notification time to arrive before the count is read.
        fx.Frame();
        EXPECT_EQ(listener->told, told) << code;
    }
}

TEST(LocalizationManager, LogsEachLoadWithItsFileAndEntryCount) {
    LocalizationFixture fx;
    LocalizationManager* manager = fx.AddManager();
    manager->LoadLocalizedText("thai");
    manager->LoadLocalizedText("english");
    // The counts come from the fixture's tables: kThai has three entries and kEnglish four, so
    // adding an entry there changes these lines.
    EXPECT_TRUE(fx.Logged("Data from localizedText_th.json successfully loaded which contain 3 entries"));
    EXPECT_TRUE(fx.Logged("Data from localizedText_en.json successfully loaded which contain 4 entries"));
}

TEST(LocalizationManager, FileNamesFollowTheConfiguredNames) {
    LocalizationFixture fx;
    LocalizationManager* manager = fx.AddManager();
    // The doubled suffix tells removing each ".json" from removing just one: the resource is
    // registered as "tables/th", and a single removal would look for "tables/th.json".
    manager->filename_th = "tables/th.json.json";
    fx.Resources().AddText("tables/th", TableJson("thai", {{"a", "ก"}}));
    EXPECT_EQ(manager->GetFilenameByLanguage("thai"), "tables/th.json.json");
    EXPECT_EQ(manager->GetFilenameByLanguage("english"), "localizedText_en.json");
    manager->LoadLocalizedText("thai");  // every ".json" goes from the resource path
    EXPECT_EQ(manager->GetLocalizedValue("a"), "ก");
}

TEST(LocalizationManager, LooksUpExactKeysOfTheCurrentTable) {
    LocalizationFixture fx;
    LocalizationManager* manager = fx.AddManager();
    EXPECT_EQ(manager->GetLocalizedValue("menu_title"), "Text not found");  // nothing loaded yet

    manager->LoadLocalizedText("english");
    EXPECT_EQ(manager->GetLocalizedValue("menu_title"), "Choose a stage");
    EXPECT_EQ(manager->GetLocalizedValue("only_in_english"), "English only");
    // Keys are compared with case, so the capital M makes this a different, absent key.
    EXPECT_EQ(manager->GetLocalizedValue("Menu_title"), "Text not found");
    EXPECT_EQ(manager->GetLocalizedValue("empty_text"), "");

    manager->LoadLocalizedText("thai");
    EXPECT_EQ(manager->GetLocalizedValue("menu_title"), "เลือกด่าน");
    // A load replaces the table instead of merging into it; otherwise the English text would still
    // be found under Thai.
    EXPECT_EQ(manager->GetLocalizedValue("only_in_english"), "Text not found");

    manager->LoadLocalizedText("english");
    EXPECT_EQ(manager->GetLocalizedValue("only_in_english"), "English only");
}

TEST(LocalizationManager, ReloadingTheCurrentLanguageGivesTheSameTable) {
    LocalizationFixture fx;
    LocalizationManager* manager = fx.AddManager();
    manager->LoadLocalizedText("thai");
    // Takes a copy, so the comparison below sets the first load's contents against the second's
    // rather than the table against itself.
    auto table = manager->localizedText;
    manager->LoadLocalizedText("thai");
    EXPECT_EQ(manager->localizedText, table);
    EXPECT_EQ(fx.Settings().GetString("language"), "thai");
    // Two lines show that choosing the current language again reads the file once more and isn't
    // skipped.
    EXPECT_EQ(fx.CountLogged("Data from localizedText_th.json successfully loaded which contain 3 entries"), 2);
}

TEST(LocalizationManager, AFirstStartWaitsForALanguageChoice) {
    LocalizationFixture fx;
    engine::Element* chooser = fx.AddScreen("languageChoice");
    LocalizationManager* manager = fx.AddManager();
    // Several frames pass to show that the manager never picks a language by itself when no choice
    // is stored: it stays not ready and the chooser stays up.
    fx.RunFrames(3);
    EXPECT_FALSE(manager->GetIsReady());
    EXPECT_TRUE(chooser->IsShown());
    EXPECT_FALSE(fx.Settings().HasKey("language"));
    EXPECT_EQ(manager->currentLanguage, "");

    manager->LoadLocalizedText("thai");  // what the chooser's Thai button calls
    EXPECT_TRUE(manager->GetIsReady());
    EXPECT_EQ(manager->currentLanguage, "thai");
}

TEST(LocalizationManager, AStoredLanguageIsLoadedAtCreationAndTheChooserHidden) {
    struct Case {
        const char* stored;
        const char* loaded;
    };
    // An unknown stored code such as "klingon" still counts as a choice made: English loads and
    // the chooser is hidden, unlike a start with no stored key.
    for (const Case& c : {Case{"thai", "thai"}, Case{"english", "english"}, Case{"klingon", "english"}, Case{"", "english"}}) {
        LocalizationFixture fx;
        // Must come before AddManager, since the stored language is read while the manager is
        // being created.
        fx.Settings().SetString("language", c.stored);
        // Placed ahead of the chooser on purpose: the manager hides the first screen that is
        // shown, so an already hidden one must be passed over and not taken for the chooser.
        engine::Element* hidden = fx.AddScreen("hidden", false);
        engine::Element* chooser = fx.AddScreen("languageChoice");
        engine::Element* other = fx.AddScreen("other");
        LocalizationManager* manager = fx.AddManager();
        EXPECT_TRUE(manager->GetIsReady()) << c.stored;  // ready before the first frame
        EXPECT_EQ(manager->currentLanguage, c.loaded);
        EXPECT_FALSE(chooser->ActiveSelf()) << "the first shown screen is the chooser";
        EXPECT_TRUE(other->IsShown());
        EXPECT_FALSE(hidden->ActiveSelf());
        EXPECT_TRUE(manager->element()->IsShown()) << "the manager's own element is not hidden";
    }
}

TEST(LocalizationManager, AMissingTableKeepsTheCurrentTexts) {
    LocalizationFixture fx;
    LocalizationManager* manager = fx.AddManager();
    // Loads English first so that the failed load has texts to keep; without them the manager
    // would fall back to another language.
    manager->LoadLocalizedText("english");
    fx.Resources().RemoveText("localizedText_th");
    // Clears the line logged by the English load, so the size check below counts the failed load
    // alone.
    fx.ClearLog();

    manager->LoadLocalizedText("thai");
    EXPECT_EQ(manager->currentLanguage, "english");
    EXPECT_EQ(manager->GetLocalizedValue("menu_title"), "Choose a stage");
    // A failed load must not touch the stored choice, or the next start would ask for the language
    // that couldn't be loaded.
    EXPECT_EQ(fx.Settings().GetString("language"), "english");
    EXPECT_TRUE(manager->GetIsReady());
    ASSERT_EQ(fx.LogLines().size(), 1u);
    EXPECT_EQ(fx.LogLines()[0],
              "Cannot load localizedText_th.json: there is no such text resource. Keeping the current texts.");
}

TEST(LocalizationManager, UnreadableTablesAreRejectedWhole) {
    // The samples fail at different depths: text that doesn't parse, a root that isn't an object,
    // a language that is missing or not text, and items that are missing or not an array. Each
    // must leave the English table whole.
    const char* texts[] = {
        "",
        "not json",
        "{\"language\": \"thai\", \"items\": [",
        "[]",
        "{\"items\": []}",
        "{\"language\": 5, \"items\": []}",
        "{\"language\": \"thai\"}",
        "{\"language\": \"thai\", \"items\": {}}",
    };
    for (const char* text : texts) {
        LocalizationFixture fx;
        LocalizationManager* manager = fx.AddManager();
        manager->LoadLocalizedText("english");
        fx.Resources().AddText("localizedText_th", text);
        fx.ClearLog();
        manager->LoadLocalizedText("thai");
        EXPECT_EQ(manager->currentLanguage, "english") << text;
        EXPECT_EQ(manager->GetLocalizedValue("menu_title"), "Choose a stage") << text;
        ASSERT_EQ(fx.LogLines().size(), 1u) << text;
        // Searching backwards from position 0 can match just at the start, so this is a "begins
        // with" test; the reason after the colon differs from sample to sample.
        EXPECT_EQ(fx.LogLines()[0].rfind("Cannot load localizedText_th.json: ", 0), 0u) << fx.LogLines()[0];
    }
}

TEST(LocalizationManager, WithNoTableYetAnUnreadableChoiceFallsBackToTheOtherLanguage) {
    LocalizationFixture fx;
    // Takes the place of the Thai table that the fixture registered, so the file exists but can't
    // be parsed.
    fx.Resources().AddText("localizedText_th", "{broken");
    LocalizationManager* manager = fx.AddManager();
    manager->LoadLocalizedText("thai");
    EXPECT_TRUE(manager->GetIsReady());
    EXPECT_EQ(manager->currentLanguage, "english");
    // What gets stored is the language that loaded, not the one asked for, so the next start goes
    // straight to the readable table.
    EXPECT_EQ(fx.Settings().GetString("language"), "english");
    EXPECT_TRUE(fx.Logged("Cannot load localizedText_th.json: it is not valid JSON. Loading localizedText_en.json instead."));
}

TEST(LocalizationManager, WithNeitherTableTheManagerStaysNotReady) {
    LocalizationFixture fx;
    fx.Resources().RemoveText("localizedText_th");
    fx.Resources().RemoveText("localizedText_en");
    LocalizationManager* manager = fx.AddManager();
    manager->LoadLocalizedText("english");
    EXPECT_FALSE(manager->GetIsReady());
    // Nothing is stored after a complete failure, so the next start waits for a language choice
    // again.
    EXPECT_FALSE(fx.Settings().HasKey("language"));
    EXPECT_EQ(manager->GetLocalizedValue("menu_title"), "Text not found");
    // One line for each file tried: the English one that was asked for, and the Thai one as the
    // fallback.
    EXPECT_EQ(fx.LogLines().size(), 2u);
}

TEST(LocalizationManager, ARepeatedKeyKeepsItsFirstTextAndABadEntryIsLeftOut) {
    LocalizationFixture fx;
    // Entries are numbered from 1 in the log. Entry 1 gives a, entry 2 is dropped because 7 isn't
    // text, entry 3 repeats a and loses to the first, entry 4 isn't an object, and entry 5 gives c
    // despite its extra member. That leaves a and c, the 2 entries reported.
    fx.Resources().AddText("localizedText_en", R"({"language": "english", "comment": "extra members are ignored",
        "items": [{"key": "a", "value": "first"}, {"key": "b", "value": 7}, {"key": "a", "value": "second"},
                  "stray", {"key": "c", "value": "ok", "note": "ignored"}]})");
    LocalizationManager* manager = fx.AddManager();
    manager->LoadLocalizedText("english");
    EXPECT_EQ(manager->GetLocalizedValue("a"), "first");
    EXPECT_EQ(manager->GetLocalizedValue("b"), "Text not found");
    EXPECT_EQ(manager->GetLocalizedValue("c"), "ok");
    EXPECT_TRUE(fx.Logged("localizedText_en.json: repeated key a; the first text is kept"));
    EXPECT_TRUE(fx.Logged("localizedText_en.json: entry 2 has no \"key\" or \"value\" text and was left out"));
    EXPECT_TRUE(fx.Logged("localizedText_en.json: entry 4 is not an object and was left out"));
    EXPECT_TRUE(fx.Logged("Data from localizedText_en.json successfully loaded which contain 2 entries"));
}

TEST(LocalizationManager, TheFirstManagerStaysRegisteredAndASecondRemovesItself) {
    LocalizationFixture fx;
    LocalizationManager* first = fx.AddManager("first");
    LocalizationManager* second = fx.AddManager("second");
    // The element is fetched before the frame ends, while the second manager can still be used;
    // after fx.Frame() neither pointer may be followed.
    engine::Element* secondElement = second->element();
    EXPECT_EQ(LocalizationManager::instance, first);
    EXPECT_TRUE(secondElement->IsDestroyed());
    fx.Frame();  // removed at the end of the frame
    EXPECT_EQ(LocalizationManager::instance, first);
    // The one persistent child left is the first manager's element, so the second leaves nothing
    // behind.
    EXPECT_EQ(fx.GetEngine().Scenes().Persistent().ChildCount(), 1u);
}

TEST(LocalizationManager, SurvivesTheChangeToTheMainSceneAndClearsItsInstanceWhenGone) {
    LocalizationFixture fx;
    // With a stored language the manager loads during startup and hides the chooser, which is the
    // situation this test needs.
    fx.Settings().SetString("language", "thai");
    auto& scenes = fx.GetEngine().Scenes();
    ShowCounter* loaderShown = nullptr;
    // The order of the children matters: the manager comes first and hides languageChoice, the
    // next shown screen, while the scene is still being brought up. The loader stands last to
    // prove that this doesn't stop the later screens from being shown.
    scenes.Register("startup", {nullptr, [&](engine::Element& root) {
                                    root.AddChild("localization")->AddComponent<LocalizationManager>();
                                    root.AddChild("languageChoice");
                                    loaderShown = root.AddChild("loader")->AddComponent<ShowCounter>();
                                }});
    scenes.Register("main", {nullptr, [](engine::Element& root) { root.AddChild("mainMenu"); }});
    scenes.LoadScene("startup");
    fx.Frame();
    LocalizationManager* manager = LocalizationManager::instance;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->currentLanguage, "thai");
    // This reference belongs to the startup scene and is used only until "main" replaces that
    // scene.
    engine::Element& startup = scenes.Current()->Root();
    EXPECT_FALSE(startup.FindChild("languageChoice")->ActiveSelf());
    EXPECT_TRUE(startup.FindChild("loader")->ActiveSelf());
    EXPECT_EQ(loaderShown->shows, 1) << "the screens after the manager are shown too";

    scenes.LoadScene("main");
    fx.Frame();
    EXPECT_EQ(scenes.Current()->Name(), "main");
    // The same pointer after the scene change means the manager itself was carried over with its
    // loaded table, not built anew.
    EXPECT_EQ(LocalizationManager::instance, manager);
    EXPECT_TRUE(manager->element()->IsShown());
    EXPECT_TRUE(scenes.Current()->Root().FindChild("mainMenu")->ActiveSelf());
    EXPECT_EQ(manager->GetLocalizedValue("menu_title"), "เลือกด่าน");

    // A scene change doesn't remove the manager, so the test destroys it directly; the instance
    // pointer must then be cleared, or later callers would follow it to a dead object.
    manager->element()->Destroy();
    fx.Frame();
    EXPECT_EQ(LocalizationManager::instance, nullptr);
}

TEST(LocalizationManager, OnAFirstStartTheScreensBesideTheManagerAreShown) {
    LocalizationFixture fx;
    auto& scenes = fx.GetEngine().Scenes();
    ShowCounter* chooserShown = nullptr;
    // No language is stored here, so the manager finds nothing to load and the chooser beside it
    // must receive its OnShow exactly once.
    scenes.Register("startup", {nullptr, [&](engine::Element& root) {
                                    root.AddChild("localization")->AddComponent<LocalizationManager>();
                                    chooserShown = root.AddChild("languageChoice")->AddComponent<ShowCounter>();
                                }});
    scenes.LoadScene("startup");
    fx.Frame();
    ASSERT_NE(LocalizationManager::instance, nullptr);
    EXPECT_FALSE(LocalizationManager::instance->GetIsReady());
    EXPECT_EQ(chooserShown->shows, 1);
}

TEST(LocalizationManager, LoadsThePackagedTables) {
    engine::testing::FixtureOptions options;
    options.assetRoot = std::string(FACEMATCH_SOURCE_DIR) + "/assets";
    // Uses the plain engine fixture, since LocalizationFixture would register its small tables
    // under the names of the packaged ones.
    engine::testing::Fixture fx(options);
    LocalizationManager* manager = fx.AddScreen("localization")->AddComponent<LocalizationManager>();
    manager->LoadLocalizedText("thai");
    EXPECT_EQ(manager->currentLanguage, "thai");
    auto thaiCount = manager->localizedText.size();
    manager->LoadLocalizedText("english");
    EXPECT_EQ(manager->currentLanguage, "english");
    // Both packaged tables must have equally many entries, so a text added to one language has to
    // be added to the other as well.
    EXPECT_EQ(manager->localizedText.size(), thaiCount);
    EXPECT_GT(thaiCount, 50u);
    EXPECT_EQ(manager->GetLocalizedValue("game1_gamePlay_round"), "Round");
    // Each line must be a load message; a warning about a repeated key or a dropped entry begins
    // differently and fails the test.
    for (const auto& line : fx.LogLines()) {
        EXPECT_EQ(line.rfind("Data from ", 0), 0u) << line;  // no repeated or bad entries
    }
}

}  // namespace
}  // namespace localization
