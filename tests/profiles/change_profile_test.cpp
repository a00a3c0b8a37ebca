// ChangeProfile and its tiles: the grid by device and orientation, the filter, the choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chooser_test_support.hpp"

namespace {

using profiles::DataController;
using profiles::testing::ChooserFixture;
using profiles::testing::TurnableDisplay;
using Names = std::vector<std::string>;

// Tiles per row, rows and pages for contentEachRow 4 and a number of other profiles.
struct GridCase {
    // Becomes the last part of the test's name through the lambda that closes the suite, so it
    // must be unique among the cases and hold only letters, digits and underscores.
    const char* name;
    // Size the device is built with. The turn that follows puts the long side where the
    // orientation wants it, so 2560 by 1600 with Upright is tested as 1600 by 2560.
    int width, height;
    bool tablet;
    engine::Orientation orientation;
    // Number of profiles besides the default player, who is added on top and gets no tile.
    int others;
    // Tiles side by side on one page: 4 on a tablet, 3 on an upright phone, 5 on a phone held
    // sideways or upside down.
    int perRow;
    // Follows the device and orientation and not the number of tiles: NoOthers expects the second
    // row shown although it is empty.
    bool secondRowShown;
    // Others divided by the places on a page, rounded up: 7 over 3 x 2 gives 2, 9 over 4 x 2 gives
    // 2, 7 over one row of 5 gives 2, and 0 gives 0.
    int pages;
    // Names from left to right over all pages. A page fills row 1, then row 2, before the next
    // page starts in row 1 again, which is why P07 follows P03 in row 1 when a page holds six.
    Names row1, row2;
};

// Adds nothing to the base; it gives TEST_P and the instantiation below a suite name and the
// parameter type.
class ChooserGrid : public ::testing::TestWithParam<GridCase> {};

// Builds the device, turns it, fills the store and only then opens the chooser, so the grid
// checked here is the one laid out on opening. A turn with the chooser already open has tests of
// its own further down.
TEST_P(ChooserGrid, LaysTheOtherProfilesOutInRowsAndPages) {
    const GridCase& c = GetParam();
    ChooserFixture fx(c.width, c.height, c.tablet);
    fx.display->Turn(c.orientation);
    fx.f.Frame();
    fx.AddOthersAndDefault(c.others);
    fx.Open();

    EXPECT_EQ(fx.chooser->GetContentEachRowByScreenSize(), c.perRow);
    EXPECT_EQ(fx.row2->IsShown(), c.secondRowShown);
    EXPECT_EQ(fx.view->paging->totalPages, c.pages);
    // Page buttons exist from two pages up: Tablet7 has one page and NoOthers has none, and both
    // expect an empty list.
    EXPECT_EQ(fx.view->paging->list_pageButton.size(), c.pages > 1 ? static_cast<size_t>(c.pages) : 0u);
    // Without this guard the index 0 below would read from an empty vector in the cases that have
    // no page buttons.
    if (c.pages > 1) {
        EXPECT_EQ(fx.view->SelectedButtons()[0], true);
    }
    EXPECT_EQ(fx.Row(fx.row1), c.row1);
    EXPECT_EQ(fx.Row(fx.row2), c.row2);
    // A page is one view wide, so every page starts where the view does.
    float width = fx.view->view->Size().x;
    // The spacing counts once per tile, so a page adds up to the full view: in a view 1000 wide, 3
    // tiles of 313.33 plus 3 gaps of 20 make 1000. The tolerance takes up the rounding of such
    // thirds.
    EXPECT_NEAR(c.perRow * (fx.chooser->TileWidth() + ChooserFixture::kSpacing), width, 0.01f);
}

// The phone and tablet cases come with 7 and 9 others because 7 overflows a page of 5 or 6 but
// fits one of 8, while 9 overflows that one as well.
INSTANTIATE_TEST_SUITE_P(
    ByDevice, ChooserGrid,
    ::testing::Values(GridCase{"PhonePortrait7",
                               1080,
                               1920,
                               false,
                               TurnableDisplay::Upright,
                               7,
                               3,
                               true,
                               2,
                               {"P01", "P02", "P03", "P07"},
                               {"P04", "P05", "P06"}},
                      GridCase{"PhonePortrait9",
                               1080,
                               1920,
                               false,
                               TurnableDisplay::Upright,
                               9,
                               3,
                               true,
                               2,
                               {"P01", "P02", "P03", "P07", "P08", "P09"},
                               {"P04", "P05", "P06"}},
                      GridCase{"PhoneLandscape7",
                               2400,
                               1080,
                               false,
                               TurnableDisplay::Landscape,
                               7,
                               5,
                               false,
                               2,
                               {"P01", "P02", "P03", "P04", "P05", "P06", "P07"},
                               {}},
                      GridCase{"PhoneUpsideDown7",
                               1080,
                               1920,
                               false,
                               TurnableDisplay::UpsideDown,
                               7,
                               5,
                               false,
                               2,
                               {"P01", "P02", "P03", "P04", "P05", "P06", "P07"},
                               {}},
                      GridCase{"Tablet7",
                               2560,
                               1600,
                               true,
                               TurnableDisplay::Landscape,
                               7,
                               4,
                               true,
                               1,
                               {"P01", "P02", "P03", "P04"},
                               {"P05", "P06", "P07"}},
                      GridCase{"Tablet9",
                               2560,
                               1600,
                               true,
                               TurnableDisplay::Landscape,
                               9,
                               4,
                               true,
                               2,
                               {"P01", "P02", "P03", "P04", "P09"},
                               {"P05", "P06", "P07", "P08"}},
                      GridCase{"TabletPortrait9",
                               2560,
                               1600,
                               true,
                               TurnableDisplay::Upright,
                               9,
                               4,
                               true,
                               2,
                               {"P01", "P02", "P03", "P04", "P09"},
                               {"P05", "P06", "P07", "P08"}},
                      GridCase{"NoOthers", 1080, 1920, false, TurnableDisplay::Upright, 0, 3, true, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Saves names out of order and in mixed case, then opens the chooser twice, with and without a
// default player, to compare both the offer and the controls that go with it.
TEST(ChangeProfile, OffersEveryOtherProfileInCaseInsensitiveNameOrder) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddProfiles({"dan", "Bea", "carl", "Ann", "Eve"});  // Eve is the default player
    fx.Open();
    EXPECT_EQ(fx.Offered(), (Names{"Ann", "Bea", "carl", "dan"}));
    EXPECT_FALSE(fx.chooser->btn_forceToSelectUser->IsShown());
    EXPECT_TRUE(fx.chooser->btn_selectUser->IsShown());
    // The store itself is left in name order.
    EXPECT_EQ(*DataController::list_data.ElementAt(0).value->name, "Ann");

    // Without a default player every profile is offered, with the forced-choice controls.
    fx.f.Settings().DeleteKey("id");
    // Deleting the setting alone changes nothing on a chooser that is open; showing the screen
    // again is what makes it choose the offer and the buttons anew.
    fx.Open();
    // This list is the one that proves case is ignored: by plain character codes Eve would come
    // before carl and dan. The four names of the first list have the same order either way.
    EXPECT_EQ(fx.Offered(), (Names{"Ann", "Bea", "carl", "dan", "Eve"}));
    EXPECT_TRUE(fx.chooser->btn_forceToSelectUser->IsShown());
    EXPECT_FALSE(fx.chooser->btn_selectUser->IsShown());
}

// Runs several searches one after another on the same open chooser, so each case also shows that
// the filter starts from all profiles again and not from the previous result.
TEST(ChangeProfile, FiltersByAnyPartOfTheNameInEitherCaseAndScript) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddProfiles({"Alice", "Bob", "Sally", "Hal", "สมศรี", "สมชาย", "Me"});
    fx.Open();
    // The expected names stand in the chooser's order, so a case checks the sorting of the matches
    // along with the filter.
    struct Case {
        const char* text;
        Names shown;
    };
    // The text al matches at the start of Alice, at the end of Hal and in the middle of Sally; zz
    // matches nobody, and the empty text brings back all six others.
    for (const Case& c :
         {Case{"al", {"Alice", "Hal", "Sally"}}, Case{"AL", {"Alice", "Hal", "Sally"}}, Case{"สม", {"สมชาย", "สมศรี"}},
          Case{"ศรี", {"สมศรี"}}, Case{"zz", {}}, Case{"", {"Alice", "Bob", "Hal", "Sally", "สมชาย", "สมศรี"}}}) {
        // Setting the text runs the field's change listener, which calls the chooser's search, so
        // the result can be checked without running a frame.
        fx.Search(c.text);
        EXPECT_EQ(fx.Offered(), c.shown) << "search " << c.text;
    }
    // Opening the chooser again clears the search.
    fx.Search("bob");
    fx.Open();
    EXPECT_EQ(fx.field->text, "");
    // Six of the seven saved profiles: Me was saved last and is the default player.
    EXPECT_EQ(fx.Offered().size(), 6u);
}

// Follows one selection from the tap to the stored setting, including a stretch in which the
// selected player has no tile.
TEST(ChangeProfile, TheSelectionIsKeptThroughASearchAndConfirmed) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddProfiles({"Alice", "Bob", "Hal", "Me"});
    fx.Open();
    fx.f.Click(fx.TileOf("Hal"));
    EXPECT_TRUE(fx.Marked("Hal"));
    // The selection is held as the profile's id and not as a tile position. That is what lets it
    // outlive the removal or rebinding of tiles.
    EXPECT_EQ(fx.chooser->index_selectUser, fx.IdOf("Hal"));
    // Another tile takes the mark.
    fx.f.Click(fx.TileOf("Bob"));
    EXPECT_FALSE(fx.Marked("Hal"));
    EXPECT_TRUE(fx.Marked("Bob"));

    fx.Search("al");  // Bob is filtered out, and still selected
    EXPECT_EQ(fx.chooser->index_selectUser, fx.IdOf("Bob"));
    fx.Search("");
    // The mark returns with the tile because it is derived from the selected id when a tile is
    // bound to a player.
    EXPECT_TRUE(fx.Marked("Bob"));

    // Confirming writes the selected id to the setting that names the default player, then swaps
    // the chooser screen for the profile screen.
    fx.chooser->ClickToChangeDefaultUser();
    EXPECT_EQ(fx.f.Settings().GetInt("id"), fx.IdOf("Bob"));
    EXPECT_TRUE(fx.profileScreen->IsShown());
    EXPECT_FALSE(fx.chooserScreen->IsShown());
}

// Tries the three ways in which there is nothing to confirm: no tap at all, a tap taken back, and
// a selection whose tile is filtered out.
TEST(ChangeProfile, ConfirmingWithoutASelectionOrWithAnEmptyGridWarns) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddProfiles({"Alice", "Bob", "Me"});
    // Taken before any attempt, so the check at the end can tell that none of the refused
    // confirmations changed the default player.
    const int32_t me = fx.IdOf("Me");
    fx.Open();
    fx.chooser->ClickToChangeDefaultUser();
    EXPECT_TRUE(fx.chooser->popup_warning->IsShown());

    // Tapping the selected tile again takes the selection away.
    fx.Open();
    fx.f.Click(fx.TileOf("Alice"));
    fx.f.Click(fx.TileOf("Alice"));
    EXPECT_FALSE(fx.Marked("Alice"));
    // The value -1 stands for no selection.
    EXPECT_EQ(fx.chooser->index_selectUser, -1);
    fx.chooser->ClickToChangeDefaultUser();
    EXPECT_TRUE(fx.chooser->popup_warning->IsShown());

    // A selection with no tile shown is refused too.
    fx.Open();
    fx.f.Click(fx.TileOf("Bob"));
    fx.Search("nobody");
    // Bob is still selected here, since a search leaves the selection alone; the refusal comes
    // from the grid being empty.
    fx.chooser->ClickToChangeDefaultUser();
    EXPECT_TRUE(fx.chooser->popup_warning->IsShown());
    EXPECT_EQ(fx.f.Settings().GetInt("id"), me);
    EXPECT_TRUE(fx.chooserScreen->IsShown());
}

// Turns the phone in the middle of a page move, with the marked tile in the row that is about to
// disappear. Layout, page, position and mark all have to come out right together.
TEST(ChangeProfile, TurningAPhoneReLaysTheGridOnPageOneAndKeepsTheMark) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddOthersAndDefault(7);
    fx.Open();
    fx.f.Click(fx.TileOf("P04"));  // in row 2, which the turn hides
    // The argument counts from 0 while currentPage counts from 1, so index 1 leads to page 2.
    fx.chooser->MovePageAtIndex(1);
    fx.f.Advance(0.2f);  // turned while the move to page 2 still runs
    ASSERT_EQ(fx.view->paging->currentPage, 2);

    fx.Turn(TurnableDisplay::Landscape);
    // Gives a move that survived the turn the time to finish; it would then carry the content away
    // from the home position checked below.
    fx.f.Advance(1.0f);
    // Seven players in one row of five: P01 to P05 are page 1, P06 and P07 are page 2.
    EXPECT_EQ(fx.Row(fx.row1), (Names{"P01", "P02", "P03", "P04", "P05", "P06", "P07"}));
    EXPECT_FALSE(fx.row2->IsShown());
    EXPECT_EQ(fx.view->paging->currentPage, 1);
    EXPECT_EQ(fx.view->paging->totalPages, 2);
    EXPECT_EQ(fx.view->SelectedButtons(), (std::vector<bool>{true, false}));
    EXPECT_NEAR(fx.view->content->LocalPosition().x, 0.0f, 0.001f);
    // P04 has gone from the first place of row 2 to the fourth place of row 1, and the mark went
    // along with the player.
    EXPECT_TRUE(fx.Marked("P04"));
    float width = fx.view->view->Size().x;
    EXPECT_NEAR(5 * (fx.chooser->TileWidth() + ChooserFixture::kSpacing), width, 0.01f);

    // And back upright: two rows of three.
    fx.Turn(TurnableDisplay::Upright);
    EXPECT_EQ(fx.Row(fx.row1), (Names{"P01", "P02", "P03", "P07"}));
    EXPECT_EQ(fx.Row(fx.row2), (Names{"P04", "P05", "P06"}));
    EXPECT_TRUE(fx.Marked("P04"));
}

// Covers a turn during which there are no tiles that could be resized. Tiles made afterwards must
// take their width from the current view and not from one remembered from before the turn.
TEST(ChangeProfile, TilesThatComeBackAfterATurnWithNoMatchFitTheNewOrientation) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddOthersAndDefault(7);
    fx.Open();
    fx.Search("nobody");
    fx.Turn(TurnableDisplay::Landscape);
    fx.Search("");
    // Must stop the test on failure: with no tiles the loop below would check nothing and pass.
    ASSERT_EQ(fx.Offered().size(), 7u);
    float width = fx.view->view->Size().x;
    // Five to a row, so a tile is a fifth of the view less one spacing: 180 in a view 1000 wide.
    for (const auto& [id, tile] : fx.chooser->Tiles())
        EXPECT_NEAR(tile->Size().x, width / 5 - ChooserFixture::kSpacing, 0.01f);
    EXPECT_FALSE(fx.row2->IsShown());
}

// Goes to page 2 first, because staying on that page is what tells an ignored turn from a new
// layout, which would start at page 1.
TEST(ChangeProfile, ATabletIgnoresATurn) {
    ChooserFixture fx(2560, 1600, true);
    fx.AddOthersAndDefault(9);
    fx.Open();
    fx.chooser->MovePageAtIndex(1);
    fx.f.Advance(1.0f);
    // Copies of the names from before the turn. Nine others at 4 x 2 to a page give the second
    // page that the test needs.
    Names row1 = fx.Row(fx.row1), row2 = fx.Row(fx.row2);
    fx.Turn(TurnableDisplay::Upright);
    EXPECT_EQ(fx.Row(fx.row1), row1);
    EXPECT_EQ(fx.Row(fx.row2), row2);
    EXPECT_EQ(fx.view->paging->currentPage, 2);
}

// Without a provider of navigation facts the chooser cannot ask whether the device is a tablet,
// and it must still open and offer players.
TEST(ChangeProfile, WorksBeforeTheNavigationControllerIsThere) {
    ChooserFixture fx(1080, 1920, false);
    shell::NavigationFacts::Provide(nullptr);  // as before the controller is created
    fx.AddOthersAndDefault(4);
    fx.Open();
    EXPECT_EQ(fx.chooser->GetContentEachRowByScreenSize(), 3);  // taken as a phone
    EXPECT_EQ(fx.Offered().size(), 4u);
}

// Clicks the buttons themselves and not the paging call, so the route from button to properties to
// paging is covered too.
TEST(ChangeProfile, APageButtonMovesTheGridToItsPage) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddOthersAndDefault(7);
    fx.Open();
    float width = fx.view->view->Size().x;
    fx.f.Click(fx.view->paging->list_pageButton[0].Get());  // the current page: nothing
    fx.f.Advance(1.0f);
    EXPECT_NEAR(fx.view->content->LocalPosition().x, 0.0f, 0.001f);
    fx.f.Click(fx.view->paging->list_pageButton[1].Get());
    fx.f.Advance(1.0f);
    EXPECT_EQ(fx.view->paging->currentPage, 2);
    // Page 2 is reached by moving the content one view width to the left.
    EXPECT_NEAR(fx.view->content->LocalPosition().x, -width, 0.001f);
    EXPECT_EQ(fx.view->SelectedButtons(), (std::vector<bool>{false, true}));
    // A search goes back to page 1 at once.
    fx.Search("P0");
    // All seven names contain P0, so there are still two pages. The return to page 1 therefore
    // comes from the search itself and not from a page that vanished, and no time is advanced
    // before the check.
    EXPECT_EQ(fx.view->paging->currentPage, 1);
    EXPECT_NEAR(fx.view->content->LocalPosition().x, 0.0f, 0.001f);
}

}  // namespace

namespace {

// n profiles named P001.. and the default player Zed, past the limit of what the screens create:
// a save file may hold any number.
void AddManyOthersAndDefault(int n) {
    // Runs one past n, and that extra entry is the default player; n of 500 gives ids 1 to 501
    // with Zed at 501.
    for (int i = 1; i <= n + 1; ++i) {
        // Three digits keep name order and number order alike up to 999; from P1000 on the two
        // would part and the expected rows would no longer hold.
        char name[8];
        std::snprintf(name, sizeof name, "P%03d", i);
        // Adds to the list directly because SaveUsername refuses a profile once the store holds
        // 100. The key is the number in the name, and entries go in already sorted.
        DataController::list_data.Add(i, std::make_unique<profiles::PlayerData>(i > n ? "Zed" : name, "owl"));
    }
    DataController::SetDefaultUser(n + 1);
}

// A big store: tiles for the pages next to the current one only, bound again as pages turn.
TEST(ChangeProfile, OnlyThePagesNextToTheCurrentOneHaveTiles) {
    ChooserFixture fx(1080, 1920, false);  // upright phone: two rows of 3, 6 to a page
    AddManyOthersAndDefault(500);
    fx.Open();
    const float width = fx.view->view->Size().x;
    // 500 players at 6 to a page are 83 full pages and one with 2 players.
    ASSERT_EQ(fx.view->paging->totalPages, 84);
    // The chooser's own list holds all matches, unlike the fixture's function of the same name,
    // which lists the players that have tiles.
    EXPECT_EQ(fx.chooser->Offered().size(), 500u);
    // Pages 1 and 2 have tiles, 12 in all: P001 to P006 fill the first page and P007 to P012 the
    // second.
    EXPECT_EQ(fx.Row(fx.row1), (Names{"P001", "P002", "P003", "P007", "P008", "P009"}));
    EXPECT_EQ(fx.Row(fx.row2), (Names{"P004", "P005", "P006", "P010", "P011", "P012"}));
    std::vector<engine::Element*> before;
    for (const auto& [id, tile] : fx.chooser->Tiles()) before.push_back(tile.Get());
    // Where the first tile of the current page stands, measured in the view. Later positions are
    // compared with it, so no number for the padding is needed here.
    const float home = fx.view->view->ConvertFrom(*fx.TileOf("P001"), {0, 0}).x;

    fx.chooser->MovePageAtIndex(39);  // page 40: pages 39 to 41 have tiles
    fx.f.Advance(1.0f);
    // Page 39 starts at player 38 x 6 + 1 = 229 and page 41 ends at 246. Three pages of three
    // tiles make nine in this row.
    EXPECT_EQ(fx.Row(fx.row1), (Names{"P229", "P230", "P231", "P235", "P236", "P237", "P241", "P242", "P243"}));
    EXPECT_EQ(fx.Row(fx.row2), (Names{"P232", "P233", "P234", "P238", "P239", "P240", "P244", "P245", "P246"}));
    // The first tile with a picture stands where page 39 begins, and the view shows page 40.
    engine::Element* first = fx.TileOf("P229");
    ASSERT_NE(first, nullptr);
    // One view to the left of home is where the page before the current one belongs; the pages
    // that have no tiles must still take up their width.
    EXPECT_NEAR(fx.view->view->ConvertFrom(*first, {0, 0}).x, home - width, 0.01f);
    EXPECT_NEAR(fx.view->view->ConvertFrom(*fx.TileOf("P235"), {0, 0}).x, home, 0.01f);
    // The tiles of the first pages were kept and given other players.
    for (engine::Element* tile : before) EXPECT_FALSE(tile->IsDestroyed());

    // The last page holds what is left.
    fx.chooser->MovePageAtIndex(83);
    fx.f.Advance(1.0f);
    // Page 83 starts at P493 and page 84 at P499, so the last two names are all that page 84 has.
    EXPECT_EQ(fx.Row(fx.row1), (Names{"P493", "P494", "P495", "P499", "P500"}));
    EXPECT_EQ(fx.Row(fx.row2), (Names{"P496", "P497", "P498"}));
}

// Compares tile elements by address across searches, to show that typing binds existing tiles
// again instead of building new ones.
TEST(ChangeProfile, AKeystrokeBindsTheTilesThereAreAndKeepsTheMark) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddOthersAndDefault(60);
    fx.Open();
    fx.f.Click(fx.TileOf("P02"));
    // The 12 tiles of pages 1 and 2, in player order from P01 to P12; the indexes used below rely
    // on that order.
    std::vector<engine::Element*> before;
    for (const auto& [id, tile] : fx.chooser->Tiles()) before.push_back(tile.Get());
    fx.Search("P");  // every name has a P: the same tiles, the same players
    fx.f.Frame();
    std::vector<engine::Element*> after;
    for (const auto& [id, tile] : fx.chooser->Tiles()) after.push_back(tile.Get());
    // Same elements in the same order, so nothing was rebuilt or shuffled for a search that
    // changes no match.
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fx.Marked("P02"));
    fx.Search("P0");  // nine of the twelve tiles stay, showing the same players
    fx.f.Frame();
    EXPECT_EQ(fx.Offered(), (Names{"P01", "P02", "P03", "P04", "P05", "P06", "P07", "P08", "P09"}));
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(fx.chooser->Tiles()[i].second.Get(), before[i]) << i;
    EXPECT_TRUE(fx.Marked("P02"));
    fx.Search("P2");  // P20..P29: the first tiles show them, unmarked
    fx.f.Frame();
    // The text must match in one piece, so P02 and P12 are not among the ten.
    EXPECT_EQ(fx.Offered(), (Names{"P20", "P21", "P22", "P23", "P24", "P25", "P26", "P27", "P28", "P29"}));
    EXPECT_EQ(fx.chooser->Tiles()[0].second.Get(), before[0]);
    // P21 now stands on the second tile, which showed the marked P02 before. The mark has to
    // follow the player, or the reused tile would pass it on.
    for (const char* name : {"P20", "P21", "P22"}) EXPECT_FALSE(fx.Marked(name)) << name;
}

// Steps through the searches that show, update and remove the notice, then clears it in two ways:
// by ClearSearch and by opening the screen again.
TEST(ChangeProfile, ASearchThatMatchesNobodySaysSoAndCanBeCleared) {
    ChooserFixture fx(1080, 1920, false);
    // The shared fixture leaves the notice unset, so this test builds one and hands it to the
    // chooser before the first Open.
    engine::Element* noMatch = fx.chooserScreen->AddChild("group_noMatch", false);
    auto* label = noMatch->AddChild("label")->AddComponent<engine::Text>();
    fx.chooser->group_noMatch = noMatch;
    fx.chooser->label_noMatch = label;
    // Builds the notice from the search text, which lets the test see whether the label was
    // written again when one failing search follows another.
    fx.chooser->text_noMatch = [](const std::string& s) { return "No one called '" + s + "'"; };
    fx.AddProfiles({"Alice", "Bob", "Me"});
    fx.Open();
    EXPECT_FALSE(noMatch->IsShown());
    fx.Search("xyz");
    EXPECT_TRUE(noMatch->IsShown());
    EXPECT_EQ(label->text, "No one called 'xyz'");
    fx.Search("xy");  // still nobody: the text follows the search
    EXPECT_EQ(label->text, "No one called 'xy'");
    // Of the offered names b matches Bob alone, and one match is enough to hide the notice.
    fx.Search("b");
    EXPECT_FALSE(noMatch->IsShown());
    fx.Search("zz");
    fx.chooser->ClearSearch();
    EXPECT_EQ(fx.field->text, "");
    EXPECT_FALSE(noMatch->IsShown());
    EXPECT_EQ(fx.Offered(), (Names{"Alice", "Bob"}));
    // Opening again starts without the notice.
    fx.Search("zz");
    fx.Open();
    EXPECT_FALSE(noMatch->IsShown());
}

// Hiding the screen must empty both rows and the page row, and opening it must build them again.
TEST(ChangeProfile, AHiddenChooserHoldsNoTilesOrPageButtons) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddOthersAndDefault(40);
    fx.Open();
    // Makes sure there was something to remove, so that the empty checks below mean something.
    ASSERT_FALSE(fx.chooser->Tiles().empty());
    fx.chooserScreen->SetActive(false);
    fx.f.Frame();
    // ChildCount counts whatever is still in the row, whereas the fixture's Row skips destroyed
    // elements, so this is the stricter check of the two.
    EXPECT_EQ(fx.row1->ChildCount() + fx.row2->ChildCount(), 0u);
    EXPECT_EQ(fx.view->pages->ChildCount(), 0u);
    EXPECT_TRUE(fx.chooser->Tiles().empty());
    fx.Open();
    // Forty others upright make several pages; the first two are built, with three tiles each in
    // this row.
    EXPECT_EQ(fx.Row(fx.row1).size(), 6u);
}

// Where the row cannot hold a button per page it holds the first, the last, and a run around
// the current page; every button lies inside the row and turns to its own page.
TEST(ChangeProfile, APageRowOfAHundredPagesFitsAndReachesEveryPage) {
    ChooserFixture fx(2400, 1080, false);  // a phone held sideways: one row of 5
    fx.display->Turn(TurnableDisplay::Landscape);
    fx.f.Frame();
    AddManyOthersAndDefault(500);
    fx.Open();
    auto& paging = *fx.view->paging;
    ASSERT_EQ(paging.totalPages, 100);
    const size_t buttons = paging.list_pageButton.size();
    // Twelve buttons and eleven gaps take 12 x 40 + 11 x 10 = 590 of the 600; a thirteenth would
    // need 640.
    EXPECT_EQ(buttons, 12u);  // 600 wide, 40 a button and 10 between
    fx.f.Frame();
    const engine::Rect row = fx.view->pages->WorldRect();
    // Returns the page numbers on the buttons from left to right and, on the way, checks each
    // button against the edges of the row. Calling it after a move therefore tests the fit again.
    auto pages = [&] {
        std::vector<int> out;
        for (const auto& b : paging.list_pageButton) {
            // The property counts pages from 0, the expected lists from 1.
            out.push_back(b->GetComponent<profiles::PageButtonProperties>()->index_page + 1);
            const engine::Rect r = b->WorldRect();
            EXPECT_GE(r.x, row.x - 0.01f);
            EXPECT_LE(r.Right(), row.Right() + 0.01f);
        }
        return out;
    };
    // On page 1 the run starts at the first page, so eleven places go to pages 1 to 11 and the
    // twelfth to the last page.
    EXPECT_EQ(pages(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100}));
    fx.f.Click(paging.list_pageButton.back().Get());
    fx.f.Advance(1.0f);
    EXPECT_EQ(paging.currentPage, 100);
    // The same at the other end: page 1, then the run of eleven that ends at page 100.
    EXPECT_EQ(pages(), (std::vector<int>{1, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100}));
    EXPECT_EQ(fx.view->SelectedButtons().back(), true);
    // Page 100 has no page after it, so the tiles are those of page 99, P491 to P495, and page
    // 100, P496 to P500.
    EXPECT_EQ(fx.Row(fx.row1), (Names{"P491", "P492", "P493", "P494", "P495", "P496", "P497", "P498", "P499", "P500"}));
    // The sixth button, after 1, 90, 91, 92 and 93. In a shortened row a button's place in the
    // list is not its page number.
    fx.f.Click(paging.list_pageButton[5].Get());  // page 94
    fx.f.Advance(1.0f);
    EXPECT_EQ(paging.currentPage, 94);
    // The run around page 94 comes out the same as before, so the selected button changes while
    // the numbers stay.
    EXPECT_EQ(pages(), (std::vector<int>{1, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100}));
    EXPECT_EQ(fx.view->SelectedButtons()[5], true);
    // Page 94 lies 93 view widths from home, which shows that pages without tiles count in full.
    EXPECT_NEAR(fx.view->content->LocalPosition().x, -93 * fx.view->view->Size().x, 0.01f);
}

}  // namespace
