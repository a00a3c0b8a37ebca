// ScrollRect_paging and its page buttons: pages, drags that turn or spring back, eased moves.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "chooser_test_support.hpp"

namespace {

using profiles::testing::PagedView;

// Positions go through the rectangle's edges, which keep them to a float's precision.
constexpr float kExact = 0.001f;

// A paged view on a screen that starts hidden and is shown only once the view is built, so each
// test begins with the home position already recorded. X() reads the content's offset from there:
// 0 on page 1 and 1000 less for each further page.
struct View {
    View() : view(f.AddScreen("canvas", false)) {
        screen = f.Root().FindChild("canvas");
        screen->SetActive(true);
        f.Frame();  // the first-frame step records the home position
    }
    float X() const { return view.content->LocalPosition().x; }
    // A drag across the middle of the view, leftwards for a positive distance.
    void DragBy(float pixels) {
        // The drag is centred on the view, so a distance of 200 runs from 100 right of the centre
        // to 100 left of it. A negative distance swaps the ends and drags rightwards.
        engine::Vec2 c = view.view->WorldRect().Center();
        f.Drag({c.x + pixels / 2, c.y}, {c.x - pixels / 2, c.y});
    }
    // Must stay declared before view: members are built in declaration order, and view's
    // initialiser already calls f.AddScreen.
    engine::testing::Fixture f;
    engine::Element* screen = nullptr;
    PagedView view;
};

// One layout and the page count expected of it: entries divided by the places on a page, rounded
// up. Nine entries in two rows of four fill one page of 8 and start a second; five in a single row
// of four also need two.
struct PageCase {
    int entries, perRow;
    bool twoRows;
    int pages;
};

TEST(ScrollRectPaging, CountsPagesAndBuildsTheirButtons) {
    for (const PageCase& c : {PageCase{8, 4, false, 2}, PageCase{8, 4, true, 1}, PageCase{0, 4, false, 0},
                              PageCase{5, 4, false, 2}, PageCase{9, 4, true, 2}}) {
        View v;
        v.view.paging->CalculatePage(c.entries, c.perRow, c.twoRows);
        EXPECT_EQ(v.view.paging->totalPages, c.pages) << c.entries << " entries";
        std::vector<bool> selected;
        // Buttons are expected only when there is a choice of page. For one page or none the
        // vector stays empty, and the child count below must then be 0.
        if (c.pages > 1) {
            selected.assign(static_cast<size_t>(c.pages), false);
            selected[0] = true;
        }
        EXPECT_EQ(v.view.SelectedButtons(), selected) << c.entries << " entries";
        EXPECT_EQ(v.view.pages->ChildCount(), selected.size());
    }
}

TEST(ScrollRectPaging, ADragTurnsThePageFromTheThresholdOnAndSpringsBackBelowIt) {
    struct Case {
        float pixels;
        int page;
        float rest;
    };
    // In a view 1000 wide a fifth of it turns the page; past the ends the page stays.
    for (const Case& c : {Case{190, 1, 0}, Case{200, 2, -1000}, Case{-400, 1, 0}}) {
        View v;
        v.view.paging->CalculatePage(8, 4, false);
        v.DragBy(c.pixels);
        // A full second lets the turn or the spring-back finish, so the position read next is the
        // resting one.
        v.f.Advance(1.0f);
        EXPECT_EQ(v.view.paging->currentPage, c.page) << c.pixels;
        EXPECT_NEAR(v.X(), c.rest, kExact) << c.pixels;
        // Pages count from 1 and the buttons from 0, hence the subtraction.
        EXPECT_EQ(v.view.SelectedButtons()[static_cast<size_t>(c.page - 1)], true);
    }
    // Left on the last page springs back too.
    View v;
    v.view.paging->CalculatePage(8, 4, false);
    v.DragBy(300);
    v.f.Advance(1.0f);
    // The first drag has come to rest at -1000 by now. This one also passes the threshold of 200,
    // but there is no page 3, so the content must return to -1000.
    v.DragBy(300);
    v.f.Advance(1.0f);
    EXPECT_EQ(v.view.paging->currentPage, 2);
    EXPECT_NEAR(v.X(), -1000, kExact);
    EXPECT_EQ(v.view.SelectedButtons(), (std::vector<bool>{false, true}));
}

TEST(ScrollRectPaging, TheContentFollowsTheFingerDuringADrag) {
    View v;
    v.view.paging->CalculatePage(8, 4, false);
    engine::Vec2 c = v.view.view->WorldRect().Center();
    auto& in = v.f.GetEngine().GetInput();
    // WorldRect gives canvas units while the pointer events pushed here take scaled ones, so every
    // point is multiplied by the canvas scale.
    float s = v.f.GetEngine().CanvasScale();
    in.PushPointer(engine::PointerAction::Down, c * s);
    in.PushPointer(engine::PointerAction::Move, (c - engine::Vec2{150, 0}) * s);
    v.f.Frame();
    EXPECT_NEAR(v.X(), -150, kExact);
    // Released 150 from the start, below the threshold of 200, so the content goes back to 0.
    in.PushPointer(engine::PointerAction::Up, (c - engine::Vec2{150, 0}) * s);
    v.f.Advance(1.0f);
    EXPECT_NEAR(v.X(), 0, kExact);
}

TEST(ScrollRectPaging, AMoveIsEasedInScaledTimeAndEndsExactlyOnItsPage) {
    View v;
    v.view.paging->CalculatePage(12, 4, false);
    v.f.Advance(0.25f, 0.05f);
    v.view.paging->MoveToPage(3);
    v.f.Advance(0.25f, 0.05f);
    // Half-way in time is about half-way in distance (3u² − 2u³ at 0.5), a frame ahead at most.
    EXPECT_LT(v.X(), -1000);
    // One step of 0.05 past the middle gives u = 0.6 and 0.648 of the 2000 units, about -1296. The
    // bound allows that one frame; a second would reach about -1568.
    EXPECT_GT(v.X(), -1400);
    v.f.GetEngine().timeScale = 0;
    float frozen = v.X();
    v.f.Advance(1.0f, 0.05f);
    EXPECT_EQ(v.X(), frozen);
    v.f.GetEngine().timeScale = 1;
    v.f.Advance(0.5f, 0.05f);
    EXPECT_NEAR(v.X(), -2000, kExact);
    EXPECT_EQ(v.view.SelectedButtons(), (std::vector<bool>{false, false, true}));
}

TEST(ScrollRectPaging, AMoveGoesByTheDifferenceInPages) {
    View v;
    v.view.paging->CalculatePage(12, 4, false);
    // The same view serves all three moves, so each starts where the last one ended: two pages
    // forward, then one back, and one back again.
    for (auto [page, x] : {std::pair{3, -2000.0f}, std::pair{2, -1000.0f}, std::pair{1, 0.0f}}) {
        v.view.paging->MoveToPage(page);
        v.f.Advance(1.0f);
        EXPECT_NEAR(v.X(), x, kExact);
        std::vector<bool> selected(3, false);
        selected[static_cast<size_t>(page - 1)] = true;
        EXPECT_EQ(v.view.SelectedButtons(), selected);
    }
    // A page that does not exist is refused.
    v.view.paging->MoveToPage(4);
    v.f.Advance(1.0f);
    EXPECT_EQ(v.view.paging->currentPage, 1);
    EXPECT_NEAR(v.X(), 0, kExact);
}

TEST(ScrollRectPaging, AResetStopsAMoveStillRunning) {
    View v;
    v.view.paging->CalculatePage(8, 4, false);
    v.view.paging->MoveToPage(2);
    // Short enough to leave the move unfinished. If the reset did not stop it, the second that
    // follows would carry the content on towards -1000.
    v.f.Advance(0.1f);
    v.view.paging->ResetPage();
    v.f.Advance(1.0f);
    EXPECT_EQ(v.view.paging->currentPage, 1);
    EXPECT_NEAR(v.X(), 0, kExact);
    EXPECT_TRUE(v.view.paging->list_pageButton.empty());
}

TEST(ScrollRectPaging, ShowingTheViewGoesBackToPageOneWithoutButtons) {
    View v;
    v.view.paging->CalculatePage(8, 4, false);
    v.view.paging->MoveToPage(2);
    v.f.Advance(1.0f);
    // Hiding and showing the screen again is what triggers the return to page 1; no reset is
    // called here.
    v.screen->SetActive(false);
    v.screen->SetActive(true);
    v.f.Frame();
    EXPECT_EQ(v.view.paging->currentPage, 1);
    EXPECT_NEAR(v.X(), 0, kExact);
    EXPECT_EQ(v.view.pages->ChildCount(), 0u);
}

}  // namespace
