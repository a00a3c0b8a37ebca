// The timeline graph's drawing, scrolling and screen orientation.
#include "graphs/graph_controller2.hpp"

#include <fmt/format.h>

#include "engine/linear_layout.hpp"
#include "engine/services.hpp"
#include "graphs/bar_layout.hpp"
#include "graphs/thai_date.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/player_data.hpp"
#include "shell/game_controller.hpp"

namespace graphs {

namespace {

const char* OrientationName(engine::Orientation o) {
    switch (o) {
        case engine::Orientation::Portrait: return "Portrait";
        case engine::Orientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case engine::Orientation::LandscapeLeft: return "LandscapeLeft";
        case engine::Orientation::LandscapeRight: return "LandscapeRight";
        case engine::Orientation::AutoRotation: break;
    }
    return "Unknown";
}

engine::Element* TopOf(engine::Element* e) {
    while (e && e->Parent()) e = e->Parent();
    return e;
}

}  // namespace

void GraphController2::OnCreate() { list_objectBar.clear(); }

void GraphController2::OnShow() {
    RotatedScreenToLandscape();
    RemoveAllBarObject();
    profiles::PlayerData* player = profiles::DataController::GetDefaultPlayerData();
    if (player) {
        ShowRecords(player);
    } else {
        ShowNoRecords(true);
    }
}

void GraphController2::OnHide() { RotateScreenToDeviceScreen(); }

void GraphController2::ShowRecords(profiles::PlayerData* player) {
    if (dp_selectTimeRange) {
        dp_selectTimeRange->SetValueWithoutNotify(0);
        dp_selectTimeRange->RefreshShownValue();
    }
    DisplayGraph_all(player);
}

void GraphController2::ClickDropdownToSelectStage() {
    profiles::PlayerData* player = profiles::DataController::GetDefaultPlayerData();
    // Nothing to show: the drawing in place stays.
    if (!player || ReadRecords(*player).empty()) return;
    int entry = dp_selectTimeRange ? dp_selectTimeRange->Value() : 0;
    if (entry == 2) {
        DisplayGraph_monthly(player);
    } else if (entry == 1) {
        DisplayGraph_weekly(player);
    } else {
        DisplayGraph_all(player);
    }
}

engine::Element* GraphController2::NewGroup(const std::string& label) {
    if (!prefab_barGroup || !object_content) return nullptr;
    engine::Element* group = prefab_barGroup(*object_content);
    if (!group) return nullptr;
    if (engine::Text* date = LabelOf(group, "label_date")) date->text = label;
    list_objectBar.push_back(group);
    return group;
}

void GraphController2::DisplayGraph_all(profiles::PlayerData* player) {
    dateNow.clear();
    RemoveAllBarObject();
    if (!player) return;
    const std::vector<DatedRecord> records = ReadSortedRecords(*player);
    ShowNoRecords(records.empty());
    const std::string language = CurrentLanguage();
    for (const RecordGroup& day : GroupByDay(records)) {
        engine::Element* group = NewGroup(GetDate(records[day.first].when, language));
        if (!group) continue;
        for (std::size_t k = day.first; k < day.first + day.count; ++k) AddBarToBarGroup(group, *records[k].record);
        dateNow = DayKey(records[day.first].when);
    }
    scroll_ = StartRoutine(WaitToScroll());
}

void GraphController2::DisplayAverages(profiles::PlayerData* player, bool weekly) {
    RemoveAllBarObject();
    if (!player) return;
    const std::vector<DatedRecord> records = ReadSortedRecords(*player);
    ShowNoRecords(records.empty());
    if (records.empty()) return;
    const std::string language = CurrentLanguage();
    for (const RecordGroup& g : weekly ? GroupByWeek(records) : GroupByMonth(records)) {
        const auto start = records[g.first].when;
        engine::Element* group = NewGroup(weekly ? GetWeekLabel(WeekSunday(start), WeekSaturday(start), language)
                                                 : GetMonthLabel(start, language));
        if (!group) continue;
        const BarValues v = GroupValues(records, g);
        AddBarToBarGroup(group, v.correct, v.incorrect, v.correctFraction, v.incorrectFraction);
    }
    if (!list_objectBar.empty()) SnapTo(list_objectBar.back().Get());
}

void GraphController2::DisplayGraph_weekly(profiles::PlayerData* player) { DisplayAverages(player, true); }

void GraphController2::DisplayGraph_monthly(profiles::PlayerData* player) { DisplayAverages(player, false); }

Bar* GraphController2::NewBar(engine::Element* barGroup) {
    if (!barGroup || !prefab_bar) return nullptr;
    engine::Element* holder = barGroup->ChildCount() > 0 ? barGroup->Child(0) : barGroup;
    return prefab_bar(*holder);
}

void GraphController2::AddBarToBarGroup(engine::Element* barGroup, const profiles::PlayerRecords& record) {
    Bar* bar = NewBar(barGroup);
    if (!bar) return;
    if (bar->label_score_correct) bar->label_score_correct->text = fmt::format("{}", record.count_correct);
    if (bar->label_score_incorrect) bar->label_score_incorrect->text = fmt::format("{}", record.count_incorrect);
    const BarValues v = GameValues(record);
    if (bar->img_barCorrect) bar->img_barCorrect->fillAmount = v.correctFraction;
    if (bar->img_barIncorrect) bar->img_barIncorrect->fillAmount = v.incorrectFraction;
    PlaceValueLabels(bar, v.correctFraction, v.incorrectFraction);
    auto* layout = barGroup->GetComponentInChildren<engine::HorizontalLayout>();
    float spacing = layout ? layout->spacing : 0.0f;
    barGroup->SetSize(barGroup->Size() + engine::Vec2{bar->element()->Size().x + spacing, 0.0f});
}

void GraphController2::AddBarToBarGroup(engine::Element* barGroup, float avgCorrect, float avgIncorrect,
                                        float normalize_correctScale, float normalize_incorrectScale) {
    Bar* bar = NewBar(barGroup);
    if (!bar) return;
    bar->SetCorrectValue(avgCorrect);
    bar->SetInCorrectValue(avgIncorrect);
    if (bar->img_barCorrect) bar->img_barCorrect->fillAmount = normalize_correctScale;
    if (bar->img_barIncorrect) bar->img_barIncorrect->fillAmount = normalize_incorrectScale;
    PlaceValueLabels(bar, normalize_correctScale, normalize_incorrectScale);
    barGroup->SetSize(barGroup->Size() + engine::Vec2{bar->element()->Size().x, 0.0f});
}

void GraphController2::PlaceValueLabels(Bar* bar, float c, float i) {
    const float x = const_barHeight ? const_barHeight->OffsetMax().x : 0.0f;
    // Layout units grow downwards: the correct label covers the lower c of the bar, the
    // incorrect one the upper i, each reaching one unit above its box.
    if (bar->label_score_correct) {
        engine::Element* l = bar->label_score_correct->element();
        l->SetAnchors({0.0f, 1.0f - c}, {1.0f, 1.0f});
        l->SetOffsetMin({x, -1.0f});
        l->SetOffsetMax({x, 0.0f});
    }
    if (bar->label_score_incorrect) {
        engine::Element* l = bar->label_score_incorrect->element();
        l->SetAnchors({0.0f, 0.0f}, {1.0f, i});
        l->SetOffsetMin({x, -1.0f});
        l->SetOffsetMax({x, 0.0f});
    }
}

void GraphController2::RemoveAllBarObject() {
    for (engine::ElementHandle& e : list_objectBar)
        if (e) e->Destroy();
    list_objectBar.clear();
}

void GraphController2::SnapTo(engine::Element* target) {
    if (!target || !scrollRect || !contentPanel) return;
    // A strip that sizes itself to its groups settles over a few passes.
    if (engine::Element* top = TopOf(element()))
        for (int pass = 0; pass < 4 && (pass == 0 || top->LayoutPending()); ++pass) top->ForceLayoutUpdate();
    engine::Element* view = scrollRect->element();
    const engine::Vec2 p = view->ConvertFrom(*contentPanel, {0.0f, 0.0f});
    const engine::Vec2 q = view->ConvertFrom(*target, {0.0f, 0.0f});
    contentPanel->SetAnchoredPosition(p - q);
    contentPanel->SetAnchoredPosition({contentPanel->AnchoredPosition().x, 0.0f});
    // A strip shorter than its scroll range would otherwise stand past its end.
    scrollRect->SetHorizontalNormalizedPosition(scrollRect->HorizontalNormalizedPosition());
}

engine::Routine GraphController2::WaitToScroll() {
    if (list_objectBar.empty()) co_return;
    co_await engine::WaitSeconds(0.01f);
    if (!list_objectBar.empty()) SnapTo(list_objectBar.back().Get());
}

bool GraphController2::IsPhone() {
    auto* controller = shell::GameController::gameController;
    return controller && !controller->IsTablet();
}

void GraphController2::RotatedScreenToLandscape() {
    if (!IsPhone()) return;
    engine::DisplayService& d = engine::Display();
    d.autorotateToPortrait = false;
    d.autorotateToPortraitUpsideDown = false;
    d.SetOrientation(engine::Orientation::LandscapeLeft);
    d.autorotateToLandscapeLeft = true;
    d.autorotateToLandscapeRight = true;
    d.SetOrientation(engine::Orientation::AutoRotation);
}

void GraphController2::RotateScreenToDeviceScreen() {
    if (!IsPhone()) return;
    engine::DisplayService& d = engine::Display();
    engine::Orientation physical = d.CurrentOrientation();
    Log(OrientationName(physical));
    // A device lying flat has no screen orientation of its own: portrait until it turns.
    d.SetOrientation(physical == engine::Orientation::AutoRotation ? engine::Orientation::Portrait : physical);
    d.autorotateToPortrait = true;
    d.autorotateToPortraitUpsideDown = true;
    d.SetOrientation(engine::Orientation::AutoRotation);
}

void GraphController2::RotateScreenToPortriat() {
    if (!IsPhone()) return;
    engine::DisplayService& d = engine::Display();
    d.SetOrientation(engine::Orientation::Portrait);
    d.autorotateToPortrait = true;
    d.autorotateToPortraitUpsideDown = true;
    d.SetOrientation(engine::Orientation::AutoRotation);
}

void GraphController2::ShowNoRecords(bool none) {
    if (object_noRecords) object_noRecords->SetActive(none);
}

}  // namespace graphs
