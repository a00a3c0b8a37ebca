// The timeline graph: day, week and month groups oldest first, labels, scrolling, orientation.
#include "graphs/graph_controller2.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "culture/date_time.hpp"
#include "engine/linear_layout.hpp"
#include "graphs/fit_strip_width.hpp"
#include "graphs/thai_date.hpp"
#include "graph_test_support.hpp"
#include "localization/localization_manager.hpp"
#include "shell/effects/navigation_facts.hpp"

namespace {

using namespace graphs::testing;

// Builds the scene the graph needs: a horizontal scroll view, a panel that moves in it, and a
// strip on the panel in which a layout sets the groups side by side. Tests may still change parts
// and prefabs, but before Show, which is when the groups are first made.
struct Timeline : GraphScreen<graphs::GraphController2> {
    explicit Timeline(engine::testing::Fixture& f) : GraphScreen(f) {
        AddTimeRange();
        engine::Element* view = screen->AddChild("scroll");
        // The view is 500 wide and the panel below 2000, which leaves 1500 to scroll: enough for
        // the small tests to bring their newest group to the view's left edge.
        view->Place({0, 0}, {0, 0}, {500, 600});
        graph->scrollRect = view->AddComponent<engine::ScrollRect>();
        graph->scrollRect->horizontal = true;
        graph->scrollRect->vertical = false;
        engine::Element* panel = view->AddChild("contentPanel");
        panel->Place({0, 0}, {0, 0}, {2000, 600});
        graph->scrollRect->content = panel;
        graph->contentPanel = panel;
        content = panel->AddChild("object_content");
        content->Stretch();
        content->AddComponent<engine::HorizontalLayout>();
        graph->object_content = content;
        graph->const_barHeight = screen->AddChild("const_barHeight");
        // The 6 is the reference offset that the label boxes of a bar take over; the single-game
        // test looks for it again in their offsets.
        graph->const_barHeight->SetOffsetMax({6, 0});
        graph->prefab_bar = [](engine::Element& p) { return MakeBar(p); };
        graph->prefab_barGroup = MakeGroup;
        graph->object_noRecords = screen->AddChild("label_noRecords", false);
    }
    // Groups count from the oldest drawn one. The at() makes a missing group throw instead of
    // reading past the end.
    std::string Label(size_t i) const { return Drawn().at(i)->FindChild("label_date")->GetComponent<engine::Text>()->text; }
    std::vector<graphs::Bar*> Bars(size_t i) const {
        std::vector<graphs::Bar*> bars;
        Drawn().at(i)->GetComponentsInChildren(bars);
        return bars;
    }
    // Where a group's origin is in the scroll view.
    float OffsetInView(engine::Element* e) const { return graph->scrollRect->element()->ConvertFrom(*e, {0, 0}).x; }
};

TEST(GraphController2, DaysOldestFirstThenScrollsToTheNewestAfterAWait) {
    engine::testing::Fixture f;
    Timeline t(f);
    // Stored out of order on purpose, both by day and by hour: the 2 March games come as 18, 9 and
    // 12 o'clock and must be drawn as 7, 5 and 8 correct.
    profiles::PlayerData* player = StorePlayer({Game(When(2020, 3, 3, 9), 1, 9), Game(When(2020, 3, 2, 18), 8, 2),
                                                Game(When(2020, 3, 2, 9), 7, 3), Game(When(2020, 3, 2, 12), 5, 5)});
    t.Show();
    auto drawn = t.Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(t.Label(0), "2 Mar 2020");
    EXPECT_EQ(t.Label(1), "3 Mar 2020");
    auto bars = t.Bars(0);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0]->label_score_correct->text, "7");
    EXPECT_EQ(bars[1]->label_score_correct->text, "5");
    EXPECT_EQ(bars[2]->label_score_correct->text, "8");
    // Each game of the day adds one bar and one spacing to the group's bare width, so the group
    // with three games is two such steps wider than the one with a single game.
    EXPECT_EQ(drawn[0]->Size().x, kGroupWidth + 3 * (kBarWidth + kGroupSpacing));
    EXPECT_EQ(drawn[1]->Size().x, kGroupWidth + 1 * (kBarWidth + kGroupSpacing));
    // The store itself is sorted.
    EXPECT_EQ((*player->list_records)[0].count_correct, 7);
    EXPECT_FALSE(t.graph->object_noRecords->ActiveSelf());

    // Not yet scrolled: the first group is at the start.
    f.Frame(0.005f);
    EXPECT_FLOAT_EQ(t.OffsetInView(drawn[0]), 0.0f);
    // The first 5 ms end before the wait does; these two frames bring the total to 25 ms, by which
    // time the scroll must have happened.
    f.Frame(0.01f);
    f.Frame(0.01f);
    EXPECT_NEAR(t.OffsetInView(drawn[1]), 0.0f, 0.01f);
    EXPECT_EQ(t.graph->contentPanel->AnchoredPosition().y, 0.0f);
}

TEST(GraphController2, OneGameShowsItsCountsFillsAndLabelBoxes) {
    engine::testing::Fixture f;
    Timeline t(f);
    StorePlayer({Game(When(2020, 3, 2), 7, 3)});
    t.Show();
    graphs::Bar* bar = t.Bars(0).at(0);
    EXPECT_EQ(bar->label_score_correct->text, "7");
    EXPECT_EQ(bar->label_score_incorrect->text, "3");
    // Each fill is that count's share of all answers: 7 / (7 + 3) = 0.7 and 3 / 10 = 0.3.
    EXPECT_FLOAT_EQ(bar->img_barCorrect->fillAmount, 0.7f);
    EXPECT_FLOAT_EQ(bar->img_barIncorrect->fillAmount, 0.3f);
    // Layout units grow downwards: the correct label over the lower 70 %, the incorrect one
    // over the upper 30 %, both moved in by the reference offset.
    engine::Element* lc = bar->label_score_correct->element();
    engine::Element* li = bar->label_score_incorrect->element();
    // Anchors run from 0 at the top to 1 at the bottom, so the correct part starts at 1 - 0.7 =
    // 0.3, which is also where the incorrect label's box ends.
    EXPECT_FLOAT_EQ(lc->AnchorMin().y, 0.3f);
    EXPECT_FLOAT_EQ(lc->AnchorMax().y, 1.0f);
    EXPECT_FLOAT_EQ(li->AnchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(li->AnchorMax().y, 0.3f);
    EXPECT_EQ(lc->OffsetMin().x, 6.0f);
    EXPECT_EQ(li->OffsetMax().x, 6.0f);
    // The stored values are the averages' business only.
    EXPECT_EQ(bar->value_correctScore, 0.0f);
}

TEST(GraphController2, WeeksAndMonthsLabelledAndScrolledAtOnce) {
    engine::testing::Fixture f;
    Timeline t(f);
    // Weeks run from Sunday to Saturday. The games of 4 and 6 March share the week of 1 March,
    // while the one at 0:01 on Sunday 8 March already opens the next. With the weeks of 29 March,
    // 26 April, 17 May and 14 June that makes six groups, and by month four.
    StorePlayer({Game(When(2020, 3, 4, 23, 30), 7, 3), Game(When(2020, 3, 6), 8, 2), Game(When(2020, 3, 8, 0, 1), 6, 4),
                 Game(When(2020, 4, 1), 5, 5), Game(When(2020, 4, 30), 5, 5), Game(When(2020, 5, 20), 9, 1),
                 Game(When(2020, 6, 20), 9, 1)});
    t.Show();
    t.graph->dp_selectTimeRange->SetValue(1);
    auto drawn = t.Drawn();
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(t.Label(0), "1 Mar 2020\n- 7 Mar 2020");
    EXPECT_EQ(t.Label(1), "8 Mar 2020\n- 14 Mar 2020");
    // A week is drawn as one bar of averages: (7 + 8) / 2 = 7.5 correct and (3 + 2) / 2 = 2.5
    // incorrect, which fills 7.5 / 10 = 0.75.
    EXPECT_EQ(t.Bars(0).at(0)->label_score_correct->text, "7.5");
    EXPECT_EQ(t.Bars(0).at(0)->label_score_incorrect->text, "2.5");
    EXPECT_FLOAT_EQ(t.Bars(0).at(0)->img_barCorrect->fillAmount, 0.75f);
    // The single bar of averages adds its width alone, without the spacing that each game's bar
    // brings in the day view.
    EXPECT_EQ(drawn[0]->Size().x, kGroupWidth + kBarWidth);
    // No frame has run since the dropdown changed, so the scroll is immediate here, unlike the
    // delayed one after Show.
    EXPECT_NEAR(t.OffsetInView(drawn.back()), 0.0f, 0.01f);

    t.graph->dp_selectTimeRange->SetValue(2);
    drawn = t.Drawn();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(t.Label(0), "March 2020");
    EXPECT_EQ(t.Label(1), "April 2020");
    // April averages (5 + 5) / 2, and a whole average is written without a decimal part.
    EXPECT_EQ(t.Bars(1).at(0)->label_score_correct->text, "5");
    EXPECT_NEAR(t.OffsetInView(t.Drawn().back()), 0.0f, 0.01f);

    // A strip that cannot scroll that far ends at its end, the newest group in view.
    t.graph->contentPanel->SetWidth(600);
    t.graph->dp_selectTimeRange->SetValue(1);
    // A panel of 600 in a view of 500 can move by 100 at most, so the scroll stops at -100, its
    // normalized position 1, even though the newest group is not at the left edge.
    EXPECT_FLOAT_EQ(t.graph->scrollRect->HorizontalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(t.graph->contentPanel->RectInParent().x, -100.0f);

    // Thai labels follow the manager's language at the moment they are made.
    localization::LocalizationManager manager;
    localization::LocalizationManager::instance = &manager;
    manager.currentLanguage = "thai";
    t.graph->dp_selectTimeRange->SetValue(2);
    // Thai dates count years in the Buddhist era, 543 ahead: 2020 becomes 2563.
    EXPECT_EQ(t.Label(0), "มีนาคม 2563");
    t.graph->dp_selectTimeRange->SetValue(1);
    EXPECT_EQ(t.Label(0), "1 มี.ค. 2563\n- 7 มี.ค. 2563");
    t.graph->dp_selectTimeRange->SetValue(0);
    EXPECT_EQ(t.Label(0), "4 มี.ค. 2563");
    // The static pointer refers to a local manager, so it is cleared before that manager goes out
    // of scope; later tests would otherwise follow a dangling pointer.
    localization::LocalizationManager::instance = nullptr;
}

TEST(GraphController2, TheDropdownLeavesTheDrawingWhenThereIsNothingToShow) {
    engine::testing::Fixture f;
    Timeline t(f);
    StorePlayer({Game(When(2020, 3, 2), 7, 3)});
    t.Show();
    ASSERT_EQ(t.Drawn().size(), 1u);
    // Another player without records becomes current while the graph is shown.
    StorePlayer({Game("not a date", 1, 1)}, 2, "Bo");
    t.graph->dp_selectTimeRange->SetValue(1);
    // The old drawing stays whole: still the first player's group, and still labelled by day
    // although the dropdown now says weeks.
    EXPECT_EQ(t.Drawn().size(), 1u);
    EXPECT_EQ(t.Label(0), "2 Mar 2020");

    // Shown with that player: the "no results" text, and the record stays in the store.
    t.Show();
    EXPECT_TRUE(t.Drawn().empty());
    EXPECT_TRUE(t.graph->object_noRecords->ActiveSelf());
    // A record whose date cannot be read is left out of the drawing only; making the graph must
    // not remove it from the player's data.
    EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->list_records->size(), 1u);

    profiles::DataController::SetDefaultUser(7);  // no such profile
    t.Show();
    EXPECT_TRUE(t.Drawn().empty());
    EXPECT_TRUE(t.graph->object_noRecords->ActiveSelf());
}

TEST(GraphController2, AGameWithoutAnswersIsAnEmptyBar) {
    engine::testing::Fixture f;
    Timeline t(f);
    // No answers at all would make the shares 0 / 0. The fills must come out as plain 0, and a NaN
    // would fail these comparisons. Two such games on one day let the weekly average meet the same
    // case.
    StorePlayer({Game(When(2020, 3, 2), 0, 0), Game(When(2020, 3, 2, 13), 0, 0)});
    t.Show();
    graphs::Bar* bar = t.Bars(0).at(0);
    EXPECT_EQ(bar->label_score_correct->text, "0");
    EXPECT_EQ(bar->img_barCorrect->fillAmount, 0.0f);
    EXPECT_EQ(bar->img_barIncorrect->fillAmount, 0.0f);
    t.graph->dp_selectTimeRange->SetValue(1);
    // The dropdown draws the groups anew, so the bar is fetched again instead of being read
    // through the earlier pointer.
    bar = t.Bars(0).at(0);
    EXPECT_EQ(bar->label_score_correct->text, "0");
    EXPECT_EQ(bar->label_score_incorrect->text, "0");
    EXPECT_EQ(bar->img_barCorrect->fillAmount, 0.0f);
}

// One kind of device and whether showing the graph should take portrait away from it.
struct TurnCase {
    bool tablet;
    bool turns;
};

// Stands in for the navigation controller's device class.
struct Device : shell::NavigationFacts {
    // Registers itself on construction, so a Device has to exist before the graph is shown for its
    // answer to count.
    explicit Device(bool isTablet) : tablet(isTablet) { Provide(this); }
    bool IsTablet() const override { return tablet; }
    bool FirstTimeExist() const override { return false; }
    bool tablet;
};

TEST(GraphController2, APhoneTurnsToLandscapeWhileTheGraphIsShown) {
    for (const TurnCase c : {TurnCase{false, true}, TurnCase{true, false}}) {
        engine::testing::FixtureOptions portrait;
        // The display starts upright, so that a phone really has something to turn.
        portrait.width = 1080;
        portrait.height = 1920;
        engine::testing::Fixture f(portrait);
        Timeline t(f);
        Device device(c.tablet);
        auto& d = f.Display();
        t.Show();
        // Turning means that portrait is no longer allowed while the graph is up; landscape is
        // allowed on both devices. Hiding the screen must allow portrait again in either case.
        EXPECT_EQ(d.autorotateToPortrait, !c.turns);
        EXPECT_TRUE(d.autorotateToLandscapeLeft);
        t.screen->SetActive(false);
        EXPECT_TRUE(d.autorotateToPortrait);
        EXPECT_TRUE(d.autorotateToPortraitUpsideDown);
        // Only the phone, which was turned, logs a return to portrait; the tablet must not log
        // one.
        EXPECT_EQ(f.CountLogged("Portrait"), c.turns ? 1 : 0);
        EXPECT_EQ(d.RequestedOrientation(), engine::Orientation::AutoRotation);
    }
}

}  // namespace

namespace {

// A break: its text on the child "label", 40 wide.
engine::Element* MakeBreak(engine::Element& parent) {
    engine::Element* b = parent.AddChild("break");
    b->SetSize({40, 100});
    b->AddChild("label")->AddComponent<engine::Text>();
    return b;
}

// The whole group lies inside the scroll view.
bool InView(const Timeline& t, engine::Element* e) {
    const engine::Rect v = t.graph->scrollRect->element()->WorldRect(), r = e->WorldRect();
    // Both edges must be inside, so a group cut off at either side does not count. The 0.01
    // absorbs rounding in the world coordinates.
    return r.x >= v.x - 0.01f && r.Right() <= v.Right() + 0.01f;
}

// A player of many years: one game a day on every other day.
std::vector<profiles::PlayerRecords> EveryOtherDay(int days) {
    std::vector<profiles::PlayerRecords> games;
    auto when = *culture::MakeDateTime(2012, 1, 1, 9);
    // The parameter counts games, not calendar days, because each step is 48 hours: 2000 games
    // reach 1999 * 2 = 3998 days past 1 January 2012, which is 12 December 2022.
    for (int i = 0; i < days; ++i) {
        games.push_back(Game(culture::FormatDateTime(when), 7, 3));
        when += std::chrono::hours(48);
    }
    return games;
}

TEST(GraphController2, ALongStripBuildsTheGroupsNearTheViewAndKeepsTheRoomOfTheOthers) {
    engine::testing::Fixture f;
    Timeline t(f);
    t.content->AddComponent<graphs::FitStripWidth>();  // the strip grows to its groups
    StorePlayer(EveryOtherDay(2000));
    t.Show();
    f.Frame(0.02f);  // the scroll to the newest
    f.Frame(0.02f);
    const float pitch = kGroupWidth + kBarWidth + kGroupSpacing;  // a group of one bar, no row spacing
    EXPECT_EQ(t.graph->GroupCount(), 2000u);
    auto drawn = t.Drawn();
    ASSERT_FALSE(drawn.empty());
    // The view and its two margins cover about 1500, or nearly nine groups of 172, so 20 leaves
    // ample slack and still fails if the whole strip is built.
    EXPECT_LT(drawn.size(), 20u);  // a view of 500 and a view each side, groups of 172
    EXPECT_TRUE(InView(t, drawn.back()));
    EXPECT_EQ(drawn.back()->FindChild("label_date")->GetComponent<engine::Text>()->text, "12 Dec 2022");
    // The strip is as long as all groups.
    EXPECT_NEAR(t.content->Size().x, 2000 * pitch, 1.0f);
    EXPECT_TRUE(t.graph->btn_toNewest == nullptr || !t.graph->btn_toNewest->IsShown());

    // Back at the start: the oldest groups are there, where they belong, and the newest are gone.
    t.graph->scrollRect->SetHorizontalNormalizedPosition(0.0f);
    f.Frame(0.02f);
    f.Frame(0.02f);
    // Scrolling replaces the drawn groups, so the list is taken again after each move.
    drawn = t.Drawn();
    ASSERT_FALSE(drawn.empty());
    EXPECT_LT(drawn.size(), 20u);
    EXPECT_EQ(drawn.front()->FindChild("label_date")->GetComponent<engine::Text>()->text, "1 Jan 2012");
    EXPECT_NEAR(t.OffsetInView(drawn.front()), 0.0f, 0.01f);
    // The fourth group starts at 3 * 172 = 516, just outside the 500 wide view, so this also
    // checks the placing of a group built in the margin.
    EXPECT_NEAR(t.OffsetInView(drawn[3]), 3 * pitch, 0.01f);

    // Half way: the groups are where a whole strip would have them.
    t.graph->scrollRect->SetHorizontalNormalizedPosition(0.5f);
    f.Frame(0.02f);
    f.Frame(0.02f);
    drawn = t.Drawn();
    ASSERT_GE(drawn.size(), 2u);
    const float a = t.OffsetInView(drawn[0]), b = t.OffsetInView(drawn[1]);
    EXPECT_NEAR(b - a, pitch, 0.01f);
    const std::string label = drawn[0]->FindChild("label_date")->GetComponent<engine::Text>()->text;
    // Works out which group the first drawn one ought to be from its place alone. The strip is
    // 344000 long, so half way is 0.5 * (344000 - 500) = 171750. A group seen at -610 would lie at
    // 171140 on the strip, and 171140 / 172 = 995.
    const float scrolled = 0.5f * (t.content->Size().x - t.graph->scrollRect->element()->Size().x);
    const int index = static_cast<int>(std::lround((a + scrolled) / pitch));
    // Game number index was played 48 * index hours after the first, so a group that has the right
    // place but another group's content fails here.
    EXPECT_EQ(label, graphs::GetDate(*culture::MakeDateTime(2012, 1, 1, 9) + std::chrono::hours(48 * index), "english"))
        << index;

    // Hidden, the screen holds no bars.
    t.screen->SetActive(false);
    f.Frame();
    EXPECT_TRUE(t.graph->list_objectBar.empty());
    EXPECT_EQ(t.content->ChildCount(), 0u);
}

TEST(GraphController2, ABreakStandsBetweenGroupsThatDoNotFollowOnAndSaysHowLong) {
    struct Case {
        int64_t count;
        graphs::GraphController2::GapUnit unit;
        graphs::GraphController2::GapWords words;
    };
    using U = graphs::GraphController2::GapUnit;
    // The counts sit on both sides of each change of unit: 13 days stay days and 14 become weeks,
    // 8 weeks stay weeks and 9 become months, 23 months stay months and 24 become years. Results
    // are rounded down: 41 months are 3 years. A count of 1 has a key of its own for the singular.
    for (const Case& c : {Case{1, U::Day, {"graph_gap_day", 1}}, Case{13, U::Day, {"graph_gap_days", 13}},
                          Case{14, U::Day, {"graph_gap_weeks", 2}}, Case{21, U::Day, {"graph_gap_weeks", 3}},
                          Case{63, U::Day, {"graph_gap_months", 2}}, Case{400, U::Day, {"graph_gap_months", 13}},
                          Case{800, U::Day, {"graph_gap_years", 2}}, Case{1, U::Week, {"graph_gap_week", 1}},
                          Case{8, U::Week, {"graph_gap_weeks", 8}}, Case{9, U::Week, {"graph_gap_months", 2}},
                          Case{1, U::Month, {"graph_gap_month", 1}}, Case{23, U::Month, {"graph_gap_months", 23}},
                          Case{24, U::Month, {"graph_gap_years", 2}}, Case{12 * 3 + 5, U::Month, {"graph_gap_years", 3}}})
        EXPECT_EQ(graphs::GraphController2::WordsForGap(c.count, c.unit), c.words) << c.count;
}

TEST(GraphController2, BreaksMarkTheDaysWeeksAndMonthsWithoutGames) {
    engine::testing::Fixture f;
    Timeline t(f);
    t.graph->prefab_break = MakeBreak;
    localization::LocalizationManager manager;
    localization::LocalizationManager::instance = &manager;
    // The count replaces {0}; the singular text needs no placeholder.
    manager.localizedText = {{"graph_gap_days", "{0} days without games"},
                             {"graph_gap_weeks", "{0} weeks without games"},
                             {"graph_gap_month", "1 month without games"}};
    StorePlayer({Game(When(2020, 3, 2), 7, 3), Game(When(2020, 3, 3), 7, 3), Game(When(2020, 3, 7), 7, 3),
                 Game(When(2020, 3, 29), 7, 3), Game(When(2020, 5, 2), 7, 3)});
    t.Show();
    f.Frame(0.02f);
    auto breaks = [&] {
        std::vector<std::pair<std::string, float>> out;
        // The breaks lie in a layer of their own on the panel, outside the strip that holds the
        // groups, so they do not disturb the layout or the count of groups.
        engine::Element* layer = t.graph->contentPanel->FindChild("object_breaks");
        if (!layer) return out;
        for (const auto& b : layer->Children())
            if (!b->IsDestroyed())
                out.emplace_back(b->FindChild("label")->GetComponent<engine::Text>()->text,
                                 b->WorldRect().x + b->WorldRect().w / 2);
        return out;
    };
    // Days: none between the 2nd and the 3rd; 3 days, 3 weeks and more after.
    EXPECT_EQ(t.Drawn().size(), 5u);
    auto days = breaks();
    // From 3 to 7 March three days are missing. From 7 to 29 March it is 21 days, so 3 weeks, and
    // from 29 March to 2 May 33 days, which round down to 4 weeks.
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].first, "3 days without games");
    EXPECT_EQ(days[1].first, "3 weeks without games");
    EXPECT_EQ(days[2].first, "4 weeks without games");
    // Each stands in the middle of the spacing between its two groups.
    auto drawn = t.Drawn();
    // The first break belongs between the second and third groups, 3 and 7 March, because 2 and 3
    // March follow on directly.
    const float gapMiddle = (drawn[1]->WorldRect().Right() + drawn[2]->WorldRect().x) / 2;
    EXPECT_NEAR(days[0].second, gapMiddle, 0.01f);
    // Groups stay the groups: the breaks are not among them.
    EXPECT_EQ(t.graph->GroupCount(), 5u);
    EXPECT_EQ(t.graph->BreakCount(), 3u);

    t.graph->dp_selectTimeRange->SetValue(1);  // the weeks of 1 Mar, 29 Mar and 26 Apr
    f.Frame();
    auto weeks = breaks();
    // The first three games fall into one week. The weeks of 8, 15 and 22 March are missing before
    // 29 March, and those of 5, 12 and 19 April before 26 April.
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(weeks[0].first, "3 weeks without games");
    EXPECT_EQ(weeks[1].first, "3 weeks without games");
    t.graph->dp_selectTimeRange->SetValue(2);  // March, May: April without games
    f.Frame();
    auto months = breaks();
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(months[0].first, "1 month without games");
    localization::LocalizationManager::instance = nullptr;
}

TEST(GraphController2, EachGameBarShowsItsStageAndTheArrowsFollowTheView) {
    engine::testing::Fixture f;
    Timeline t(f);
    localization::LocalizationManager manager;
    localization::LocalizationManager::instance = &manager;
    manager.localizedText = {{"graph_barStage", "stage {0}"}};
    // Adds the stage label that the default bar is not given here, and has to be set before Show
    // makes the bars.
    t.graph->prefab_bar = [](engine::Element& p) {
        graphs::Bar* bar = MakeBar(p);
        bar->label_stage = bar->element()->AddChild("label_stage")->AddComponent<engine::Text>();
        return bar;
    };
    t.graph->object_moreLeft = t.screen->AddChild("object_moreLeft", false);
    t.graph->btn_toNewest = t.screen->AddChild("btn_toNewest", false);
    t.content->AddComponent<graphs::FitStripWidth>();
    auto onStage = [](std::string date, int stage, int correct) {
        profiles::PlayerRecords r = Game(std::move(date), correct, 10 - correct);
        // The stage goes into the record through its picture names: "face_6_01" has to come out as
        // "stage 6" on the bar.
        const std::string face = "face_" + std::to_string(stage) + "_01";
        r.imgInit = face;
        r.imgUsed = profiles::PlayerRecords::Names(10, face);
        return r;
    };
    std::vector<profiles::PlayerRecords> games;
    // Odd days are played on stage 6 and even days on stage 1, so neighbouring bars must differ
    // and a label taken from the wrong game shows up.
    for (int d = 1; d <= 20; ++d) games.push_back(onStage(When(2020, 3, d), d % 2 ? 6 : 1, d % 2 ? 3 : 10));
    StorePlayer(games);
    t.Show();
    f.Frame(0.02f);
    f.Frame(0.02f);
    auto drawn = t.Drawn();
    // Twenty groups of 172 take 3440, well beyond the view and its margins, yet all are drawn: a
    // strip this short is built whole.
    ASSERT_EQ(drawn.size(), 20u);
    EXPECT_EQ(t.Bars(0).at(0)->label_stage->text, "stage 6");
    EXPECT_EQ(t.Bars(1).at(0)->label_stage->text, "stage 1");
    // At the newest: more to the left, nothing newer.
    EXPECT_TRUE(t.graph->object_moreLeft->IsShown());
    EXPECT_FALSE(t.graph->btn_toNewest->IsShown());
    // At the oldest end the two hints change places: nothing more to the left, and a way back to
    // the newest.
    t.graph->scrollRect->SetHorizontalNormalizedPosition(0.0f);
    f.Frame(0.02f);
    EXPECT_FALSE(t.graph->object_moreLeft->IsShown());
    EXPECT_TRUE(t.graph->btn_toNewest->IsShown());
    t.graph->ScrollToNewest();
    f.Frame(0.02f);
    EXPECT_TRUE(InView(t, t.Drawn().back()));
    EXPECT_FALSE(t.graph->btn_toNewest->IsShown());
    // An average has no one stage.
    t.graph->dp_selectTimeRange->SetValue(1);
    f.Frame(0.02f);
    // The label is emptied rather than left with the stage of one of the averaged games.
    EXPECT_EQ(t.Bars(0).at(0)->label_stage->text, "");
    localization::LocalizationManager::instance = nullptr;
}

}  // namespace
