// The results screen: the view choice, the player, the legend, and the two graphs of the
// player's games (the timeline first, the classic bars as a second view) on scrolling strips.
#include "engine/dropdown.hpp"
#include "engine/linear_layout.hpp"
#include "engine/scroll_rect.hpp"
#include "graphs/bar.hpp"
#include "graphs/fit_strip_width.hpp"
#include "graphs/graph_controller.hpp"
#include "graphs/graph_controller2.hpp"
#include "graphs/report_saver.hpp"
#include "localization/localized_dropdownlist.hpp"
#include "profiles/set_user_detail.hpp"
#include "scenes/graph_screen.hpp"
#include "scenes/scenes.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"

namespace scenes {

namespace {

using engine::Element;
using engine::Vec2;

// Layout of the strips, in reference units.
constexpr float kStripTop = 16;     // above the bars
constexpr float kDateHeight = 110;  // the date label under a group (two lines for a week)
constexpr float kMarkRoom = 56;     // the ✓ and ✗ marks at the two ends of a bar
constexpr float kBarWidth = 96;
constexpr float kBarSpacing = 20;
constexpr float kGroupWidth = 220;  // a timeline group before its bars: room for its label
constexpr float kGroupSpacing = 24;
constexpr float kClassicBarWidth = 84;
constexpr float kClassicSpacing = 10;  // inside a day group; each further bar widens it by this
constexpr float kClassicGroupPad = 8;
constexpr float kAxisWidth = 130;
constexpr float kStageRoom = 44;    // a bar's stage under it
constexpr float kBreakWidth = 200;  // a break's text over the gap between two groups

// The ✓ or ✗ mark: with the two colours it tells the segments apart without colour.
void Mark(Element* parent, const std::string& name, const std::string& icon, bool top, float inset) {
    Element* m = Node(parent, name);
    m->Place({0.5f, top ? 0.0f : 1.0f}, {0, top ? inset : -inset}, {kMarkRoom - 8, kMarkRoom - 8});
    Icon(m, icon, style::kInk);
}

engine::Text* ValueLabel(Element* e) {
    engine::Text* t = Label(e, style::kGraphValue, style::kGraphOnBar);
    t->wrap = false;
    return t;
}

// A horizontally scrolling strip: the viewport, the moved panel and the row of groups.
struct Strip {
    engine::ScrollRect* scroll;
    Element* panel;
    Element* content;
};

Strip MakeStrip(Element* parent, float spacing) {
    Element* view = Node(parent, "scroll_strip");
    // The view's origin is its top-left corner, where the panel is anchored.
    view->SetPivot({0, 0});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    Element* panel = Node(view, "contentPanel");
    panel->SetAnchors({0, 0}, {0, 1});
    panel->SetPivot({0, 0});
    panel->SetOffsetMin({0, 0});
    panel->SetOffsetMax({0, 0});
    scroll->content = panel;
    Element* content = Node(panel, "object_content");
    content->Stretch(0, 0, 0, 0);
    auto* row = content->AddComponent<engine::HorizontalLayout>();
    row->spacing = spacing;
    row->childControlCross = true;
    content->AddComponent<graphs::FitStripWidth>()->paddingRight = kGroupSpacing;
    return {scroll, panel, content};
}

// The labels at the left of a strip, level with the bars' range.
void Axis(Element* parent, std::initializer_list<std::pair<const char*, float>> marks,
          std::vector<engine::Text*>* labels = nullptr) {
    Element* axis = Node(parent, "group_axis");
    axis->SetAnchors({0, 0}, {0, 1});
    axis->SetPivot({0, 0});
    axis->SetOffsetMin({0, kStripTop + kMarkRoom});
    axis->SetOffsetMax({kAxisWidth - 16, -(kDateHeight + kMarkRoom)});
    for (auto [name, at] : marks) {
        Element* l = Node(axis, name);
        // Centred on its level.
        l->SetAnchors({1, at}, {1, at});
        l->SetOffsetMin({-(kAxisWidth - 16), -30});
        l->SetOffsetMax({0, 30});
        engine::Text* t = Label(l, style::kGraphAxis, style::kInk, engine::TextAlign::Right);
        if (labels) labels->push_back(t);
    }
}

// --- the timeline ---

Element* TimelineGroup(Element& parent) {
    Element* g = Node(&parent, "barGroup");
    g->Place({0, 0}, {0, 0}, {kGroupWidth, 100});
    Panel(g, style::kGraphGroupPanel)->raycastTarget = false;
    // Everything of a group lies inside it, so a group scrolled out of view costs nothing to draw.
    g->clipChildren = true;
    Element* bars = Node(g, "bars");
    bars->Stretch(0, kStripTop + kMarkRoom, 0, kDateHeight + kMarkRoom + kStageRoom);
    auto* row = bars->AddComponent<engine::HorizontalLayout>();
    row->spacing = kBarSpacing;
    row->childAlignment = {0.5f, 0};
    row->childControlCross = true;
    // The incorrect segments hang from the top of the bars, the correct ones stand on the bottom.
    Element* wrong = Node(g, "mark_incorrect");
    wrong->Place({0.5f, 0}, {0, kStripTop + 4}, {kMarkRoom - 8, kMarkRoom - 8});
    Icon(wrong, "cross", style::kInk);
    Element* right = Node(g, "mark_correct");
    right->Place({0.5f, 1}, {0, -kDateHeight - 4}, {kMarkRoom - 8, kMarkRoom - 8});
    Icon(right, "check", style::kInk);
    Element* date = Node(g, "label_date");
    date->SetAnchors({0, 1}, {1, 1});
    date->SetPivot({0.5f, 1});
    date->SetOffsetMin({8, -kDateHeight});
    date->SetOffsetMax({-8, 0});
    Label(date, style::kGraphDate, style::kInk)->wrap = false;
    return g;
}

graphs::Bar* TimelineBar(Element& parent) {
    // The bar is its own track, and the two segments fill it from either end: three pictures
    // on one element, drawn in this order, keep a strip of thousands of bars light.
    Element* b = Node(&parent, "bar");
    b->Place({0, 0}, {0, 0}, {kBarWidth, 100});
    Panel(b, style::kGraphTrackPanel)->raycastTarget = false;
    auto* bar = b->AddComponent<graphs::Bar>();
    auto segment = [&](engine::Color color, int origin) {
        auto* img = b->AddComponent<engine::Image>();
        img->color = color;
        img->type = engine::ImageType::Filled;
        img->fillMethod = engine::FillMethod::Vertical;
        img->fillOrigin = origin;
        img->raycastTarget = false;
        return img;
    };
    bar->img_barCorrect = segment(style::kGraphCorrect, 0);      // from the bottom
    bar->img_barIncorrect = segment(style::kGraphIncorrect, 1);  // from the top
    bar->label_score_correct = ValueLabel(Node(b, "label_score_correct"));
    bar->label_score_incorrect = ValueLabel(Node(b, "label_score_incorrect"));
    // The stage just under the bar, over its share of the spacing; smaller where it does not fit.
    Element* stage = Node(b, "label_stage");
    stage->SetAnchors({0, 1}, {1, 1});
    stage->SetOffsetMin({-kBarSpacing / 2, 2});
    stage->SetOffsetMax({kBarSpacing / 2, kStageRoom});
    bar->label_stage = Label(stage, style::kGraphDate, style::kInkSoft);
    bar->label_stage->wrap = false;
    bar->label_stage->shrinkToFit = true;
    bar->label_stage->minFontSize = 24;
    return bar;
}

// A break between two groups with no games between them: a thin line in the spacing, and above
// it, over the groups' top edges, how long it was.
Element* TimelineBreak(Element& parent) {
    Element* b = Node(&parent, "break");
    b->Place({0, 0}, {0, 0}, {kBreakWidth, 100});
    Element* line = Node(b, "line");
    line->SetAnchors({0.5f, 0}, {0.5f, 1});
    line->SetOffsetMin({-2, kStripTop + kMarkRoom});
    line->SetOffsetMax({2, -kDateHeight});
    Panel(line, style::WithColor(style::kGraphGroupPanel, style::kInkSoft))->raycastTarget = false;
    Element* label = Node(b, "label");
    label->SetAnchors({0, 0}, {1, 0});
    label->SetOffsetMin({0, 0});
    label->SetOffsetMax({0, kStripTop + kMarkRoom});
    Panel(label, style::kListPanel)->raycastTarget = false;
    engine::Text* text = Label(label, style::kGraphDate, style::kInkSoft);
    text->wrap = true;
    text->shrinkToFit = true;
    text->minFontSize = 22;
    text->lineSpacing = 0.9f;
    return b;
}

// --- the classic bars: correct above the base line, incorrect below ---

graphs::Bar* ClassicBar(Element& parent, const std::string& name, float bottomInset) {
    Element* b = Node(&parent, name);
    b->Place({0, 0}, {0, 0}, {kClassicBarWidth, 100});
    auto* bar = b->AddComponent<graphs::Bar>();
    Mark(b, "mark_correct", "check", true, bottomInset > 0 ? kStripTop : 0);
    Mark(b, "mark_incorrect", "cross", false, bottomInset);
    // The segments hang from the bar's direct children, as the classic graph expects; their
    // boxes are the two halves of the area between the marks.
    auto segment = [&](const char* name, engine::Color color, bool up) {
        Element* s = Node(b, name);
        const float top = (bottomInset > 0 ? kStripTop : 0) + kMarkRoom;
        const float bottom = bottomInset + kMarkRoom;
        // Half of the range between the marks, pivoted on the base line so the vertical scale
        // grows the segment out of it.
        s->SetPivot({0.5f, up ? 1.0f : 0.0f});
        s->SetAnchors({0, up ? 0.0f : 0.5f}, {1, up ? 0.5f : 1.0f});
        s->SetOffsetMin({0, up ? top : (top - bottom) / 2});
        s->SetOffsetMax({0, up ? (top - bottom) / 2 : -bottom});
        auto* img = s->AddComponent<engine::Image>();
        img->color = color;
        img->raycastTarget = false;
        Element* label = Node(s, "label");
        label->Place({0.5f, up ? 1.0f : 0.0f}, {0, 0}, {kClassicBarWidth, 50});
        return std::make_pair(img, ValueLabel(label));
    };
    auto [correct, correctLabel] = segment("bar_correct", style::kGraphCorrect, true);
    auto [incorrect, incorrectLabel] = segment("bar_incorrect", style::kGraphIncorrect, false);
    bar->img_barCorrect = correct;
    bar->img_barIncorrect = incorrect;
    bar->label_score_correct = correctLabel;
    bar->label_score_incorrect = incorrectLabel;
    return bar;
}

Element* ClassicGroup(Element& parent) {
    Element* g = Node(&parent, "barGroup");
    g->Place({0, 0}, {0, 0}, {kClassicBarWidth + 2 * kClassicGroupPad, 100});
    Panel(g, style::kGraphGroupPanel)->raycastTarget = false;
    g->clipChildren = true;
    Element* bars = Node(g, "bars");
    bars->Stretch(0, kStripTop, 0, kDateHeight);
    auto* row = bars->AddComponent<engine::HorizontalLayout>();
    row->spacing = kClassicSpacing;
    row->paddingLeft = kClassicGroupPad;
    row->childControlCross = true;
    Element* date = Node(g, "label_date");
    date->SetAnchors({0, 1}, {1, 1});
    date->SetPivot({0.5f, 1});
    date->SetOffsetMin({4, -kDateHeight});
    date->SetOffsetMax({-4, 0});
    Label(date, style::kGraphDate, style::kInk);
    return g;
}

// The popup after "Save report": the file and its folder in words with "Open" and "OK", or
// the reason the report could not be written. Built last, over the rest of the screen.
void BuildReportPopup(Element* screen, graphs::ReportSaver& saver) {
    Element* card = Popup(screen, "popup_report", {1000, 880});  // narrower than an upright phone
    saver.popup_report = card->Parent();
    auto line = [](Element* parent, const std::string& name, const std::string& key, float top, float height, float size,
                   engine::Color color) {
        Element* e = Node(parent, name);
        e->SetAnchors({0, 0}, {1, 0});
        e->SetPivot({0.5f, 1});
        e->SetOffsetMin({60, top});
        e->SetOffsetMax({-60, top + height});
        engine::Text* t = key.empty() ? Label(e, size, color) : KeyLabel(e, key, size, color);
        t->wrap = true;
        return std::make_pair(e, t);
    };
    Element* saved = Node(card, "group_saved");
    saved->Stretch(0, 0, 0, 0);
    line(saved, "label_title", "graph_report_saved_title", 40, 110, style::kHeading, style::kInk).second->bold = true;
    saver.label_file = line(saved, "label_file", "", 170, 120, style::kBody, style::kInk).second;
    saver.label_folder = line(saved, "label_folder", "", 300, 190, style::kBody, style::kInk).second;
    saver.lb_hiddenFolder =
        line(saved, "lb_hiddenFolder", "graph_report_hiddenFolder", 500, 150, style::kSmall, style::kInkSoft).first;
    Element* failed = Node(card, "group_failed", false);
    failed->Stretch(0, 0, 0, 0);
    line(failed, "label_title", "graph_report_failed_title", 40, 110, style::kHeading, style::kInk).second->bold = true;
    auto reason = [&](const std::string& name, const std::string& key) {
        return line(failed, name, key, 190, 300, style::kBody, style::kInk).first;
    };
    saver.group_saved = saved;
    saver.group_failed = failed;
    saver.lb_noPlayer = reason("lb_noPlayer", "graph_report_failed_noPlayer");
    saver.lb_readOnly = reason("lb_readOnly", "graph_report_failed_readOnly");
    saver.lb_diskFull = reason("lb_diskFull", "graph_report_failed_diskFull");
    saver.lb_otherFailure = reason("lb_otherFailure", "graph_report_failed_other");

    Element* open = Node(card, "btn_openReport");
    open->Place({0, 1}, {60, -48}, {410, style::kButtonHeight});
    MakeButton(open, ButtonLook::Secondary, "graph_report_btn_open", "document")->AddListener([&saver] {
        saver.ClickToOpenReport();
    });
    saver.btn_open = open;
    Element* ok = Node(card, "btn_DisableElement_popup_report");
    ok->Place({1, 1}, {-60, -48}, {410, style::kButtonHeight});
    MakeButton(ok, ButtonLook::Primary, "common_btn_ok")->AddListener([&saver] { saver.ClickToClosePopup(); });
}

}  // namespace

GraphScreen BuildGraphScreen(engine::Element& root, MainScreens&) {
    Element* screen = NewScreen(root, kGraphScreen);
    Element* back = BackButton(screen, graph::kBack);
    Title(screen, "graph_title");

    Element* range = Node(screen, graph::kTimeRange);
    Panel(range, style::kSearchPanel);
    auto* dropdown = range->AddComponent<engine::Dropdown>();
    Element* caption = Node(range, "label");
    caption->Stretch(32, 0, 90, 0);
    dropdown->captionText = Label(caption, style::kBody, style::kInk, engine::TextAlign::Left);
    Element* arrow = Node(range, "icon");
    arrow->Place({1, 0.5f}, {-24, 0}, {56, 56});
    Icon(arrow, "play", style::kInk);
    range->AddComponent<localization::LocalizedDropdownlist>()->list_key = {"graph_dropdown_day", "graph_dropdown_week",
                                                                            "graph_dropdown_month"};

    // The player whose games these are.
    Element* player = Node(screen, "group_player");
    auto* detail = player->AddComponent<profiles::SetUserDetail>();
    Element* avatar = Node(player, "img_avatar");
    avatar->Place({0, 0.5f}, {0, 0}, {120, 120});
    detail->img_avatar = avatar->AddComponent<engine::Image>();
    detail->img_avatar->preserveAspect = true;
    Element* name = Node(player, "label_name");
    name->Stretch(140, 0, 0, 0);
    detail->lb_username = Label(name, style::kHeading, style::kInk, engine::TextAlign::Left);
    detail->lb_username->bold = true;

    Element* toClassic = Node(screen, graph::kShowClassic);
    MakeButton(toClassic, ButtonLook::Secondary, "graph_btn_classic", "chart", style::kBody);
    Element* toTimeline = Node(screen, "btn_showTimeline", false);
    MakeButton(toTimeline, ButtonLook::Secondary, "graph_btn_timeline", "chart", style::kBody);

    Element* area = Node(screen, "group_graph");
    Panel(area, style::kListPanel);

    auto legend = [&](const std::string& key, const std::string& icon, engine::Color c, float x) {
        Element* l = Node(area, "legend_" + icon);
        l->Place({0, 0}, {x, 24}, {380, 72});
        Element* swatch = Node(l, "swatch");
        swatch->Place({0, 0.5f}, {0, 0}, {72, 72});
        Panel(swatch, style::WithColor(style::kSwatchPanel, c));
        Element* mark = Node(swatch, "mark");
        mark->Stretch(12, 12, 12, 12);
        Icon(mark, icon, style::kGraphOnBar);
        Element* text = Node(l, "label");
        text->Stretch(92, 0, 0, 0);
        KeyLabel(text, key, style::kBody, style::kInk, engine::TextAlign::Left);
    };
    legend("graph_legend_correct", "check", style::kGraphCorrect, 40);
    legend("graph_legend_incorrect", "cross", style::kGraphIncorrect, 440);

    Element* empty = Node(area, "label_noRecords", false);
    empty->Stretch(80, 140, 80, 80);
    KeyLabel(empty, "graph_noRecords", style::kBody, style::kInkSoft)->wrap = true;

    // The timeline, the main view.
    Element* timeline = Node(area, "group_timeline");
    timeline->Stretch(24, 120, 24, 24);
    auto* graph2 = timeline->AddComponent<graphs::GraphController2>();
    std::vector<engine::Text*> shares;
    Axis(timeline, {{"label_axis_full", 0.0f}, {"label_axis_half", 0.5f}, {"label_axis_none", 1.0f}}, &shares);
    shares[0]->text = "100%";
    shares[1]->text = "50%";
    shares[2]->text = "0%";
    Strip strip2 = MakeStrip(timeline, kGroupSpacing);
    strip2.scroll->element()->Stretch(kAxisWidth, 0, 0, 0);
    strip2.scroll->element()->SetPivot({0, 0});
    Element* barHeight = Node(timeline, "const_barHeight", false);
    barHeight->SetOffsetMax({0, 0});
    graph2->dp_selectTimeRange = dropdown;
    graph2->object_content = strip2.content;
    graph2->const_barHeight = barHeight;
    graph2->prefab_barGroup = TimelineGroup;
    graph2->prefab_bar = TimelineBar;
    graph2->scrollRect = strip2.scroll;
    graph2->contentPanel = strip2.panel;
    graph2->object_noRecords = empty;
    graph2->prefab_break = TimelineBreak;
    // More to the left: a band over the strip's left edge with an arrow.
    Element* moreLeft = Node(timeline, "object_moreLeft", false);
    moreLeft->SetAnchors({0, 0}, {0, 1});
    moreLeft->SetPivot({0, 0});
    moreLeft->SetOffsetMin({kAxisWidth, 0});
    moreLeft->SetOffsetMax({kAxisWidth + 72, -kDateHeight});
    Panel(moreLeft, style::WithColor(style::kListPanel, style::kListPanel.color.WithAlpha(0.85f)))->raycastTarget = false;
    Element* moreArrow = Node(moreLeft, "icon");
    moreArrow->Place({0.5f, 0.5f}, {0, 0}, {56, 56});
    Icon(moreArrow, "back", style::kInk)->raycastTarget = false;
    graph2->object_moreLeft = moreLeft;
    // Back to the newest group, above the strip's right end while it is out of view.
    Element* toNewest = Node(timeline, "btn_toNewest", false);
    toNewest->Place({1, 0}, {0, -108}, {440, 88});
    MakeButton(toNewest, ButtonLook::Secondary, "graph_btn_newest", "play", style::kBody)->AddListener([graph2] {
        graph2->ScrollToNewest();
    });
    graph2->btn_toNewest = toNewest;

    // The classic bars, the second view.
    Element* classic = Node(area, "group_classic", false);
    classic->Stretch(24, 120, 24, 24);
    auto* graph = classic->AddComponent<graphs::GraphController>();
    std::vector<engine::Text*> axis;
    Axis(classic, {{"label_graph_maxCorrect", 0.0f}, {"label_graph_zero", 0.5f}, {"label_graph_maxIncorrect", 1.0f}}, &axis);
    axis[1]->text = "0";
    Strip strip = MakeStrip(classic, kClassicSpacing * 3);
    strip.scroll->element()->Stretch(kAxisWidth, 0, 0, 0);
    strip.scroll->element()->SetPivot({0, 0});
    graph->label_name = detail->lb_username;
    graph->object_content = strip.content;
    graph->dp_selectTimeRange = dropdown;
    graph->label_graph_maxCorrect = axis[0];
    graph->label_graph_maxIncorrect = axis[2];
    graph->color_valueOnBar = style::kGraphOnBar;
    graph->color_valueBesideBar = style::kInk;
    graph->prefab_bar_all = [](Element& p) { return ClassicBar(p, "bar_all", kDateHeight); };
    graph->prefab_bar_week = [](Element& p) { return ClassicBar(p, "bar_week", kDateHeight); };
    graph->prefab_bar_month = [](Element& p) { return ClassicBar(p, "bar_month", kDateHeight); };
    graph->prefab_barSmall = [](Element& p) { return ClassicBar(p, "bar_small", 0); };
    graph->prefab_barGroup = ClassicGroup;
    graph->object_noRecords = empty;

    // One dropdown for both views: the shown one redraws.
    dropdown->onValueChanged.push_back([graph, graph2](int) {
        if (graph2->IsShown()) graph2->ClickDropdownToSelectStage();
        if (graph->IsShown()) graph->ClickDropdownToSelectStage();
    });
    auto showView = [=](bool showClassic) {
        timeline->SetActive(!showClassic);
        classic->SetActive(showClassic);
        toClassic->SetActive(!showClassic);
        toTimeline->SetActive(showClassic);
    };
    toClassic->GetComponent<engine::Button>()->AddListener([showView] { showView(true); });
    toTimeline->GetComponent<engine::Button>()->AddListener([showView] { showView(false); });

    // A printable report of the player's progress, made on a worker and written into the data
    // folder; a popup then says where it is (or why it is not), and opens it on request.
    Element* report = Node(screen, "btn_saveReport");
    auto* saver = screen->AddComponent<graphs::ReportSaver>();
    saver->btn_saveReport = MakeButton(report, ButtonLook::Secondary, "graph_btn_saveReport", "document", style::kBody);
    saver->btn_saveReport->AddListener([saver] { saver->ClickToSaveReport(); });
    saver->label_saveReport = report->FindChild("label")->GetComponent<engine::Text>();
    BuildReportPopup(screen, *saver);

    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        const float m = style::kMargin;
        const float top = 220;
        const float h = style::kButtonHeight - 20;
        if (portrait) {
            range->Place({0, 0}, {m, top}, {size.x - 2 * m - 460, h});
            report->Place({1, 0}, {-m, top}, {440, h});
            player->Place({0, 0}, {m, top + h + 30}, {size.x - 2 * m - 440, 140});
            for (Element* b : {toClassic, toTimeline}) b->Place({1, 0}, {-m, top + h + 30}, {420, h});
        } else {
            range->Place({0, 0}, {m, top}, {500, h});
            report->Place({1, 0}, {-m, 40}, {440, h});
            player->Place({0, 0}, {m + 540, top}, {size.x - 2 * m - 540 - 480, 140});
            for (Element* b : {toClassic, toTimeline}) b->Place({1, 0}, {-m, top}, {440, h});
        }
        const float gy = portrait ? top + 2 * h + 70 : top + h + 30;
        area->Place({0, 0}, {m, gy}, {size.x - 2 * m, size.y - gy - m});
    });
    return {screen, back, toClassic, dropdown};
}

}  // namespace scenes
