// The classic graph: bars in stored order, day groups, the segment labels, the dropdown.
#include "graphs/graph_controller.hpp"

#include <gtest/gtest.h>

#include "engine/linear_layout.hpp"
#include "graph_test_support.hpp"

namespace {

using namespace graphs::testing;

// Puts players into the profile store, shows the graph screen and checks the elements and texts it
// draws. The rig's base constructor empties the store, so a player is stored after the rig is
// built and before Show, which hides and shows the screen to make the controller draw. Drawn and
// BarAt read the result back, and a change of the dropdown redraws without another Show. The
// templates name their elements differently, so a name tells which template was picked. Pointers
// to drawn elements go stale with the next drawing.
struct Classic : GraphScreen<graphs::GraphController> {
    explicit Classic(engine::testing::Fixture& f) : GraphScreen(f) {
        graph->label_name = screen->AddChild("label_name")->AddComponent<engine::Text>();
        graph->label_graph_maxCorrect = screen->AddChild("max_correct")->AddComponent<engine::Text>();
        graph->label_graph_maxIncorrect = screen->AddChild("max_incorrect")->AddComponent<engine::Text>();
        AddTimeRange();
        content = screen->AddChild("object_content");
        content->Stretch();
        content->AddComponent<engine::HorizontalLayout>()->spacing = 10;
        graph->object_content = content;
        graph->prefab_bar_all = [](engine::Element& p) { return MakeBar(p, "bar_all"); };
        graph->prefab_bar_week = [](engine::Element& p) { return MakeBar(p, "bar_week"); };
        graph->prefab_bar_month = [](engine::Element& p) { return MakeBar(p, "bar_month"); };
        graph->prefab_barSmall = [](engine::Element& p) { return MakeBar(p, "bar_small"); };
        graph->prefab_barGroup = MakeGroup;
    }
    // Gives a lone bar itself, or the first bar of a group. An index past the drawn elements
    // throws from at() instead of reading past the end.
    graphs::Bar* BarAt(size_t i) const { return Drawn().at(i)->GetComponentInChildren<graphs::Bar>(); }
};

TEST(GraphController, DayGroupsAndLoneBarsInStoredOrder) {
    engine::testing::Fixture f;
    Classic c(f);
    StorePlayer({Game(When(2020, 3, 2, 9), 7, 3), Game(When(2020, 3, 2, 18), 8, 2), Game(When(2020, 3, 3), 6, 4),
                 Game(When(2020, 3, 5, 8), 5, 5), Game(When(2020, 3, 5, 9), 4, 6), Game(When(2020, 3, 5, 10), 3, 7)});
    c.Show();
    f.Frame();

    auto drawn = c.Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0]->Name(), "barGroup");
    EXPECT_EQ(BarCount(drawn[0]), 2u);
    EXPECT_EQ(drawn[0]->FindChild("label_date")->GetComponent<engine::Text>()->text, "02 Mar 2020");
    // A group grows by a bar width and 10 for each bar after the first: 100 + 70 = 170 for two
    // bars, 100 + 2 * 70 = 240 for three. The 10 equals the spacing of object_content, not the 12
    // of the group's own row.
    EXPECT_EQ(drawn[0]->Size().x, kGroupWidth + (kBarWidth + 10));
    EXPECT_EQ(drawn[1]->Name(), "bar_all");
    EXPECT_EQ(drawn[1]->GetComponent<graphs::Bar>()->label_score_correct->text, "6");
    EXPECT_EQ(BarCount(drawn[2]), 3u);
    EXPECT_EQ(drawn[2]->FindChild("label_date")->GetComponent<engine::Text>()->text, "05 Mar 2020");
    EXPECT_EQ(drawn[2]->Size().x, kGroupWidth + 2 * (kBarWidth + 10));
    EXPECT_EQ(c.graph->label_name->text, "Ann");
    // Each game here has 10 answers, so the axis ends at 10 on the correct side and at the same
    // number negated on the other.
    EXPECT_EQ(c.graph->label_graph_maxCorrect->text, "10");
    EXPECT_EQ(c.graph->label_graph_maxIncorrect->text, "-10");
    EXPECT_EQ(c.graph->datePrevious, "05 Mar 2020");  // the day group still open at the end

    // Stored order is drawn as it is: the same days apart are three lone bars.
    profiles::DataController::ResetForTests();
    StorePlayer({Game(When(2020, 3, 2), 7, 3), Game(When(2020, 3, 3), 7, 3), Game(When(2020, 3, 2), 7, 3)});
    c.Show();
    drawn = c.Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    for (auto* e : drawn) EXPECT_EQ(e->Name(), "bar_all");
}

struct LabelCase {
    int correct, incorrect;
    float scaleCorrect, scaleIncorrect;
    bool correctShown, incorrectShown;
};

TEST(GraphController, SegmentLabelsShowAboveTheirThresholds) {
    const LabelCase cases[] = {
        {7, 3, 0.7f, 0.3f, true, true},  {9, 1, 0.9f, 0.1f, true, false},
        {3, 7, 0.3f, 0.7f, true, true},                                     // exactly 0.3 still shows
        {1, 9, 0.1f, 0.9f, false, true}, {0, 0, 0.0f, 0.0f, false, false},  // no answers: an empty bar with the values 0
    };
    for (const auto& lc : cases) {
        engine::testing::Fixture f;
        Classic c(f);
        StorePlayer({Game(When(2020, 3, 2), lc.correct, lc.incorrect)});
        c.Show();
        f.Frame();
        graphs::Bar* bar = c.BarAt(0);
        SCOPED_TRACE(testing::Message() << lc.correct << "/" << lc.incorrect);
        EXPECT_FLOAT_EQ(bar->img_barCorrect->element()->LocalScale().y, lc.scaleCorrect);
        EXPECT_FLOAT_EQ(bar->img_barIncorrect->element()->LocalScale().y, lc.scaleIncorrect);
        EXPECT_EQ(bar->label_score_correct->element()->IsShown(), lc.correctShown);
        EXPECT_EQ(bar->label_score_incorrect->element()->IsShown(), lc.incorrectShown);
        // The texts are set for hidden labels too: at 9/1 the incorrect label is hidden and still
        // reads 1.
        EXPECT_EQ(bar->label_score_correct->text, std::to_string(lc.correct));
        EXPECT_EQ(bar->label_score_incorrect->text, std::to_string(lc.incorrect));
        for (auto* label : {bar->label_score_correct, bar->label_score_incorrect}) {
            // A label inherits its segment's scale, so the drawing has to undo it: in a segment at
            // 0.3 the label needs a y scale of 4 to end at 1.2. At scale 0 no factor can do that,
            // and the label is hidden.
            if (!label->element()->IsShown()) continue;
            // On screen the label is at 1.2 whatever its segment's scale.
            EXPECT_NEAR(label->element()->WorldTransform().scale.y, 1.2f, 1e-5f);
            EXPECT_NEAR(label->element()->WorldTransform().scale.x, 1.2f, 1e-5f);
        }
    }
}

// A value taller than its segment would stand half on the bar and half on the panel, where
// light text cannot be read: it goes beside the segment's far end, in the panel's colour.
TEST(GraphController, AValueTallerThanItsSegmentStandsBesideItInTheColourForThePanel) {
    // A segment at full scale is 200 high, half of kBarHeight, so 2, 3 and 5 wrong of 10 give 40,
    // 60 and 100. The expected sides hold while the label's height lies above 40 and not above 60;
    // another text size or kBarHeight can change them.
    struct Case {
        int correct, incorrect;
        bool beside;
    };
    for (const Case& lc : {Case{8, 2, true}, Case{5, 5, false}, Case{7, 3, false}}) {
        engine::testing::Fixture f;
        Classic c(f);
        c.graph->color_valueOnBar = engine::Color::Hex(0xFFFFFF);
        c.graph->color_valueBesideBar = engine::Color::Hex(0x1B1B1B);
        StorePlayer({Game(When(2020, 3, 2), lc.correct, lc.incorrect)});
        c.Show();
        f.Frame();
        graphs::Bar* bar = c.BarAt(0);
        SCOPED_TRACE(testing::Message() << lc.correct << "/" << lc.incorrect);
        engine::Text* label = bar->label_score_incorrect;
        ASSERT_TRUE(label->element()->IsShown());
        // y grows downwards and the incorrect segment hangs from the bar's middle line, so its far
        // end is Bottom(). The half unit below leaves room for rounding.
        const engine::Rect segment = bar->img_barIncorrect->element()->WorldRect();
        const engine::Rect text = label->element()->WorldRect();
        if (lc.beside) {
            EXPECT_EQ(label->color, c.graph->color_valueBesideBar);
            EXPECT_GE(text.y, segment.Bottom() - 0.5f) << "the value overlaps its segment";
        } else {
            EXPECT_EQ(label->color, c.graph->color_valueOnBar);
            EXPECT_LT(text.y, segment.Bottom());
        }
        EXPECT_EQ(bar->label_score_correct->color, c.graph->color_valueOnBar);
    }
}

TEST(GraphController, RedrawingLeavesEverySegmentChildInPlace) {
    engine::testing::Fixture f;
    Classic c(f);
    StorePlayer({Game(When(2020, 3, 2), 7, 3)});
    c.Show();
    f.Frame();
    graphs::Bar* bar = c.BarAt(0);
    // Repeats the call with the shares already drawn. However the label is rescaled, it must end
    // up as the first child of its segment, before the marker.
    for (int i = 0; i < 3; ++i) c.graph->ReScaleLabelInBar(bar, 0.7f, 0.3f);
    for (const char* side : {"bar_correct", "bar_incorrect"}) {
        engine::Element* segment = bar->element()->FindChild(side);
        ASSERT_EQ(segment->ChildCount(), 2u) << side;
        EXPECT_EQ(segment->Child(0)->Name(), "label") << side;
        EXPECT_EQ(segment->Child(1)->Name(), "marker") << side;
    }
    EXPECT_EQ(bar->element()->ChildCount(), 2u);
}

TEST(GraphController, WeeklyAndMonthlyAverages) {
    engine::testing::Fixture f;
    Classic c(f);
    StorePlayer({Game(When(2020, 3, 4), 7, 3), Game(When(2020, 3, 6), 8, 2), Game(When(2020, 3, 9), 7, 3),
                 Game(When(2020, 3, 10), 8, 2), Game(When(2020, 3, 11), 6, 4), Game(When(2021, 3, 1), 1, 1)});
    c.Show();
    // Setting the value runs the listener from AddTimeRange, which redraws by week: 4 and 6 March,
    // then 9 to 11 March, then 1 March of the next year.
    c.graph->dp_selectTimeRange->SetValue(1);
    auto drawn = c.Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0]->Name(), "bar_week");
    // (7 + 8) / 2 = 7.5 right and (3 + 2) / 2 = 2.5 wrong, a share of 7.5 / 10 = 0.75. The second
    // week averages 21 / 3 = 7, which is written without a decimal.
    EXPECT_EQ(c.BarAt(0)->label_score_correct->text, "7.5");
    EXPECT_EQ(c.BarAt(0)->label_score_incorrect->text, "2.5");
    EXPECT_FLOAT_EQ(c.BarAt(0)->img_barCorrect->element()->LocalScale().y, 0.75f);
    EXPECT_EQ(c.BarAt(1)->label_score_correct->text, "7");
    EXPECT_EQ(c.BarAt(1)->label_score_incorrect->text, "3");

    c.graph->dp_selectTimeRange->SetValue(2);
    drawn = c.Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->Name(), "bar_month");
    // March 2020 has 36 right answers over five games, which gives 7.2; March 2021 is a month of
    // its own.
    EXPECT_EQ(c.BarAt(0)->label_score_correct->text, "7.2");
    // Views never pile up: exactly the drawn elements remain under the content.
    f.Frame();
    // Drawn skips destroyed elements, so bars left behind would show up in this count instead.
    EXPECT_EQ(c.content->ChildCount(), 2u);
    EXPECT_EQ(c.graph->label_graph_maxCorrect->text, "10");
}

TEST(GraphController, WithoutAPlayerTheDropdownDrawsNothing) {
    engine::testing::Fixture f;
    Classic c(f);
    StorePlayer({Game(When(2020, 3, 2), 7, 3)});
    c.Show();
    ASSERT_EQ(c.Drawn().size(), 1u);

    // The profile shown last is deleted; the screen is shown again without a current player.
    profiles::DataController::DeleteDefaultUser();
    c.Show();
    EXPECT_EQ(c.graph->playerClone, nullptr);
    // Starts at 1 because the graph opened on entry 0, so each step changes the choice.
    for (int entry : {1, 2, 0}) {
        c.graph->dp_selectTimeRange->SetValue(entry);
        EXPECT_TRUE(c.Drawn().empty()) << entry;
    }
    EXPECT_EQ(c.graph->label_name->text, "Ann");  // left as it was
}

TEST(GraphController, APlayerWithoutRecordsDrawsNothingAndKeepsTheAxis) {
    engine::testing::Fixture f;
    Classic c(f);
    c.graph->label_graph_maxCorrect->text = "as before";
    StorePlayer({});
    c.Show();
    for (int entry : {1, 2, 0}) {
        c.graph->dp_selectTimeRange->SetValue(entry);
        EXPECT_TRUE(c.Drawn().empty());
    }
    EXPECT_EQ(c.graph->label_graph_maxCorrect->text, "as before");
}

TEST(GraphController, TheFirstInstanceStaysTheOnlyOne) {
    engine::testing::Fixture f;
    Classic c(f);
    c.Show();
    EXPECT_EQ(graphs::GraphController::graphController, c.graph);
    engine::Element* other = f.AddScreen("second");
    other->AddComponent<graphs::GraphController>();
    // When the second controller's attach step runs here, graphController is already taken, and
    // its whole screen element is destroyed, not just the component.
    engine::FlushAttachSteps();
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(graphs::GraphController::graphController, c.graph);
}

TEST(Bar, WholeValuesHaveNoDecimals) {
    // 2.25 is exact in binary, so it is a true tie and shows that this half rounds up. 6.96 rounds
    // to 7.0 and keeps its decimal, because whole means the value itself and not its rounded text.
    struct Case {
        float value;
        const char* text;
    } cases[] = {{7, "7"}, {7.5f, "7.5"}, {0, "0"}, {1234, "1,234"}, {2.25f, "2.3"}, {6.96f, "7.0"}};
    engine::testing::Fixture f;
    graphs::Bar* bar = MakeBar(*f.AddScreen("s"));
    for (const auto& c : cases) {
        bar->SetCorrectValue(c.value);
        bar->SetInCorrectValue(c.value);
        EXPECT_EQ(bar->label_score_correct->text, c.text);
        EXPECT_EQ(bar->label_score_incorrect->text, c.text);
        // The stored value is not rounded: 2.25 stays 2.25 beside the text 2.3.
        EXPECT_EQ(bar->value_correctScore, c.value);
    }
}

}  // namespace

TEST(GraphController, AHiddenGraphHoldsNoBarsAndDrawsAgainWhenShown) {
    engine::testing::Fixture f;
    Classic c(f);
    StorePlayer({Game(When(2020, 3, 2, 9), 7, 3), Game(When(2020, 3, 3), 6, 4)});
    c.Show();
    f.Frame();
    ASSERT_EQ(c.Drawn().size(), 2u);
    c.screen->SetActive(false);
    f.Frame();
    // Reads the list itself, since Drawn would also be empty if the list still held handles to
    // destroyed elements.
    EXPECT_TRUE(c.graph->list_objectBar.empty());
    EXPECT_EQ(c.content->ChildCount(), 0u);
    c.screen->SetActive(true);
    f.Frame();
    EXPECT_EQ(c.Drawn().size(), 2u);
}
