// ChangeProfile and its tiles: the grid by device and orientation, the filter, the choice.
#include <gtest/gtest.h>

#include <cmath>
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
    const char* name;
    int width, height;
    bool tablet;
    engine::Orientation orientation;
    int others;
    int perRow;
    bool secondRowShown;
    int pages;
    Names row1, row2;
};

class ChooserGrid : public ::testing::TestWithParam<GridCase> {};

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
    EXPECT_EQ(fx.view->paging->list_pageButton.size(), c.pages > 1 ? static_cast<size_t>(c.pages) : 0u);
    if (c.pages > 1) {
        EXPECT_EQ(fx.view->SelectedButtons()[0], true);
    }
    EXPECT_EQ(fx.Row(fx.row1), c.row1);
    EXPECT_EQ(fx.Row(fx.row2), c.row2);
    // A page is one view wide, so every page starts where the view does.
    float width = fx.view->view->Size().x;
    EXPECT_NEAR(c.perRow * (fx.chooser->TileWidth() + ChooserFixture::kSpacing), width, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    ByDevice, ChooserGrid,
    ::testing::Values(
        GridCase{"PhonePortrait7", 1080, 1920, false, TurnableDisplay::Upright, 7, 3, true, 2,
                 {"P01", "P02", "P03", "P07"}, {"P04", "P05", "P06"}},
        GridCase{"PhonePortrait9", 1080, 1920, false, TurnableDisplay::Upright, 9, 3, true, 2,
                 {"P01", "P02", "P03", "P07", "P08", "P09"}, {"P04", "P05", "P06"}},
        GridCase{"PhoneLandscape7", 2400, 1080, false, TurnableDisplay::Landscape, 7, 5, false, 2,
                 {"P01", "P02", "P03", "P04", "P05", "P06", "P07"}, {}},
        GridCase{"PhoneUpsideDown7", 1080, 1920, false, TurnableDisplay::UpsideDown, 7, 5, false, 2,
                 {"P01", "P02", "P03", "P04", "P05", "P06", "P07"}, {}},
        GridCase{"Tablet7", 2560, 1600, true, TurnableDisplay::Landscape, 7, 4, true, 1,
                 {"P01", "P02", "P03", "P04"}, {"P05", "P06", "P07"}},
        GridCase{"Tablet9", 2560, 1600, true, TurnableDisplay::Landscape, 9, 4, true, 2,
                 {"P01", "P02", "P03", "P04", "P09"}, {"P05", "P06", "P07", "P08"}},
        GridCase{"TabletPortrait9", 2560, 1600, true, TurnableDisplay::Upright, 9, 4, true, 2,
                 {"P01", "P02", "P03", "P04", "P09"}, {"P05", "P06", "P07", "P08"}},
        GridCase{"NoOthers", 1080, 1920, false, TurnableDisplay::Upright, 0, 3, true, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    fx.Open();
    EXPECT_EQ(fx.Offered(), (Names{"Ann", "Bea", "carl", "dan", "Eve"}));
    EXPECT_TRUE(fx.chooser->btn_forceToSelectUser->IsShown());
    EXPECT_FALSE(fx.chooser->btn_selectUser->IsShown());
}

TEST(ChangeProfile, FiltersByAnyPartOfTheNameInEitherCaseAndScript) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddProfiles({"Alice", "Bob", "Sally", "Hal", "สมศรี", "สมชาย", "Me"});
    fx.Open();
    struct Case {
        const char* text;
        Names shown;
    };
    for (const Case& c : {Case{"al", {"Alice", "Hal", "Sally"}}, Case{"AL", {"Alice", "Hal", "Sally"}},
                          Case{"สม", {"สมชาย", "สมศรี"}}, Case{"ศรี", {"สมศรี"}}, Case{"zz", {}},
                          Case{"", {"Alice", "Bob", "Hal", "Sally", "สมชาย", "สมศรี"}}}) {
        fx.Search(c.text);
        EXPECT_EQ(fx.Offered(), c.shown) << "search " << c.text;
    }
    // Opening the chooser again clears the search.
    fx.Search("bob");
    fx.Open();
    EXPECT_EQ(fx.field->text, "");
    EXPECT_EQ(fx.Offered().size(), 6u);
}

TEST(ChangeProfile, TheSelectionIsKeptThroughASearchAndConfirmed) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddProfiles({"Alice", "Bob", "Hal", "Me"});
    fx.Open();
    fx.f.Click(fx.TileOf("Hal"));
    EXPECT_TRUE(fx.Marked("Hal"));
    EXPECT_EQ(fx.chooser->index_selectUser, fx.IdOf("Hal"));
    // Another tile takes the mark.
    fx.f.Click(fx.TileOf("Bob"));
    EXPECT_FALSE(fx.Marked("Hal"));
    EXPECT_TRUE(fx.Marked("Bob"));

    fx.Search("al");  // Bob is filtered out, and still selected
    EXPECT_EQ(fx.chooser->index_selectUser, fx.IdOf("Bob"));
    fx.Search("");
    EXPECT_TRUE(fx.Marked("Bob"));

    fx.chooser->ClickToChangeDefaultUser();
    EXPECT_EQ(fx.f.Settings().GetInt("id"), fx.IdOf("Bob"));
    EXPECT_TRUE(fx.profileScreen->IsShown());
    EXPECT_FALSE(fx.chooserScreen->IsShown());
}

TEST(ChangeProfile, ConfirmingWithoutASelectionOrWithAnEmptyGridWarns) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddProfiles({"Alice", "Bob", "Me"});
    const int32_t me = fx.IdOf("Me");
    fx.Open();
    fx.chooser->ClickToChangeDefaultUser();
    EXPECT_TRUE(fx.chooser->popup_warning->IsShown());

    // Tapping the selected tile again takes the selection away.
    fx.Open();
    fx.f.Click(fx.TileOf("Alice"));
    fx.f.Click(fx.TileOf("Alice"));
    EXPECT_FALSE(fx.Marked("Alice"));
    EXPECT_EQ(fx.chooser->index_selectUser, -1);
    fx.chooser->ClickToChangeDefaultUser();
    EXPECT_TRUE(fx.chooser->popup_warning->IsShown());

    // A selection with no tile shown is refused too.
    fx.Open();
    fx.f.Click(fx.TileOf("Bob"));
    fx.Search("nobody");
    fx.chooser->ClickToChangeDefaultUser();
    EXPECT_TRUE(fx.chooser->popup_warning->IsShown());
    EXPECT_EQ(fx.f.Settings().GetInt("id"), me);
    EXPECT_TRUE(fx.chooserScreen->IsShown());
}

TEST(ChangeProfile, TurningAPhoneReLaysTheGridOnPageOneAndKeepsTheMark) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddOthersAndDefault(7);
    fx.Open();
    fx.f.Click(fx.TileOf("P04"));  // in row 2, which the turn hides
    fx.chooser->MovePageAtIndex(1);
    fx.f.Advance(0.2f);  // turned while the move to page 2 still runs
    ASSERT_EQ(fx.view->paging->currentPage, 2);

    fx.Turn(TurnableDisplay::Landscape);
    fx.f.Advance(1.0f);
    EXPECT_EQ(fx.Row(fx.row1), (Names{"P01", "P02", "P03", "P04", "P05", "P06", "P07"}));
    EXPECT_FALSE(fx.row2->IsShown());
    EXPECT_EQ(fx.view->paging->currentPage, 1);
    EXPECT_EQ(fx.view->paging->totalPages, 2);
    EXPECT_EQ(fx.view->SelectedButtons(), (std::vector<bool>{true, false}));
    EXPECT_NEAR(fx.view->content->LocalPosition().x, 0.0f, 0.001f);
    EXPECT_TRUE(fx.Marked("P04"));
    float width = fx.view->view->Size().x;
    EXPECT_NEAR(5 * (fx.chooser->TileWidth() + ChooserFixture::kSpacing), width, 0.01f);

    // And back upright: two rows of three.
    fx.Turn(TurnableDisplay::Upright);
    EXPECT_EQ(fx.Row(fx.row1), (Names{"P01", "P02", "P03", "P07"}));
    EXPECT_EQ(fx.Row(fx.row2), (Names{"P04", "P05", "P06"}));
    EXPECT_TRUE(fx.Marked("P04"));
}

TEST(ChangeProfile, TilesThatComeBackAfterATurnWithNoMatchFitTheNewOrientation) {
    ChooserFixture fx(1080, 1920, false);
    fx.AddOthersAndDefault(7);
    fx.Open();
    fx.Search("nobody");
    fx.Turn(TurnableDisplay::Landscape);
    fx.Search("");
    ASSERT_EQ(fx.Offered().size(), 7u);
    float width = fx.view->view->Size().x;
    for (const auto& [id, tile] : fx.chooser->Tiles()) EXPECT_NEAR(tile->Size().x, width / 5 - ChooserFixture::kSpacing, 0.01f);
    EXPECT_FALSE(fx.row2->IsShown());
}

TEST(ChangeProfile, ATabletIgnoresATurn) {
    ChooserFixture fx(2560, 1600, true);
    fx.AddOthersAndDefault(9);
    fx.Open();
    fx.chooser->MovePageAtIndex(1);
    fx.f.Advance(1.0f);
    Names row1 = fx.Row(fx.row1), row2 = fx.Row(fx.row2);
    fx.Turn(TurnableDisplay::Upright);
    EXPECT_EQ(fx.Row(fx.row1), row1);
    EXPECT_EQ(fx.Row(fx.row2), row2);
    EXPECT_EQ(fx.view->paging->currentPage, 2);
}

TEST(ChangeProfile, WorksBeforeTheNavigationControllerIsThere) {
    ChooserFixture fx(1080, 1920, false);
    profiles::DeviceClass::registered = nullptr;  // as before the controller is created
    fx.AddOthersAndDefault(4);
    fx.Open();
    EXPECT_EQ(fx.chooser->GetContentEachRowByScreenSize(), 3);  // taken as a phone
    EXPECT_EQ(fx.Offered().size(), 4u);
}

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
    EXPECT_NEAR(fx.view->content->LocalPosition().x, -width, 0.001f);
    EXPECT_EQ(fx.view->SelectedButtons(), (std::vector<bool>{false, true}));
    // A search goes back to page 1 at once.
    fx.Search("P0");
    EXPECT_EQ(fx.view->paging->currentPage, 1);
    EXPECT_NEAR(fx.view->content->LocalPosition().x, 0.0f, 0.001f);
}

}  // namespace
