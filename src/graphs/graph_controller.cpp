// The classic graph's drawing: bars in stored order, day groups for runs of one day.
#include "graphs/graph_controller.hpp"

#include <cmath>

#include "culture/number_format.hpp"
#include "graphs/bar_layout.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/player_data.hpp"

namespace graphs {

GraphController* GraphController::graphController = nullptr;

GraphController::~GraphController() {
    if (graphController == this) graphController = nullptr;
}

void GraphController::OnCreate() {
    if (!graphController) {
        graphController = this;
    } else if (graphController != this) {
        element()->Destroy();
    }
    list_objectBar.clear();
}

void GraphController::OnShow() {
    RemoveAllBarObject();
    ShowRecords(profiles::DataController::GetDefaultPlayerData());
}

void GraphController::OnHide() { RemoveAllBarObject(); }

void GraphController::ShowRecords(profiles::PlayerData* player) {
    // Without a current player the dropdown must not draw a profile shown before (it may have
    // been deleted since): it then has nothing to draw.
    playerClone = player;
    if (!player) {
        ShowNoRecords(true);
        return;
    }
    if (label_name) label_name->text = player->name.value_or("");
    if (dp_selectTimeRange) {
        dp_selectTimeRange->SetValueWithoutNotify(0);
        dp_selectTimeRange->RefreshShownValue();
    }
    DisplayGraph_all(player);
}

void GraphController::ClickDropdownToSelectStage() {
    if (!playerClone || !dp_selectTimeRange) return;
    switch (dp_selectTimeRange->Value()) {
        case 0: DisplayGraph_all(playerClone); break;
        case 1: DisplayGraph_weekly(playerClone); break;
        case 2: DisplayGraph_monthly(playerClone); break;
        default: break;
    }
}

void GraphController::DrawBar(Bar* bar, const BarValues& v) {
    if (!bar) return;
    if (bar->img_barCorrect) SetScale(bar->img_barCorrect->element(), {1.0f, v.correctFraction});
    if (bar->img_barIncorrect) SetScale(bar->img_barIncorrect->element(), {1.0f, v.incorrectFraction});
    bar->SetCorrectValue(v.correct);
    bar->SetInCorrectValue(v.incorrect);
    ReScaleLabelInBar(bar, v.correctFraction, v.incorrectFraction);
}

void GraphController::DisplayGraph_all(profiles::PlayerData* player) {
    datePrevious.clear();
    RemoveAllBarObject();
    if (!player || !object_content) return;
    const std::vector<DatedRecord> records = ReadRecords(*player);
    ShowNoRecords(records.empty());
    if (records.empty()) return;
    SetGraphMaxValue(GameValues(*records.front().record).total);

    // A run of two or more games on one day is a day group; a game alone on its day stands
    // as a lone bar without a date label.
    for (const RecordGroup& day : GroupByDay(records)) {
        if (day.count < 2 || !prefab_barGroup || !prefab_barSmall) {
            for (std::size_t k = day.first; k < day.first + day.count; ++k) {
                Bar* bar = prefab_bar_all ? prefab_bar_all(*object_content) : nullptr;
                if (!bar) continue;
                list_objectBar.push_back(bar->element());
                DrawBar(bar, GameValues(*records[k].record));
            }
            datePrevious.clear();  // a lone bar closes the open group
            continue;
        }
        engine::Element* group = prefab_barGroup(*object_content);
        if (!group) continue;
        list_objectBar.push_back(group);
        datePrevious = DayKey(records[day.first].when);
        engine::Element* holder = group->ChildCount() > 0 ? group->Child(0) : group;
        engine::Text* date = LabelOf(group, "label_date");
        for (std::size_t k = day.first; k < day.first + day.count; ++k) {
            Bar* bar = prefab_barSmall(*holder);
            if (!bar) continue;
            if (date) date->text = datePrevious;
            DrawBar(bar, GameValues(*records[k].record));
            if (k > day.first) group->SetSize(group->Size() + engine::Vec2{bar->element()->Size().x + kGroupGap, 0});
        }
    }
}

void GraphController::DisplayAverages(profiles::PlayerData* player, const BarTemplate& prefab, bool weekly) {
    RemoveAllBarObject();
    if (!player || !object_content) return;
    const std::vector<DatedRecord> records = ReadRecords(*player);
    ShowNoRecords(records.empty());
    if (!prefab) return;
    for (const RecordGroup& g : weekly ? GroupByWeek(records) : GroupByMonth(records)) {
        Bar* bar = prefab(*object_content);
        if (!bar) continue;
        list_objectBar.push_back(bar->element());
        DrawBar(bar, GroupValues(records, g));
    }
}

void GraphController::DisplayGraph_weekly(profiles::PlayerData* player) { DisplayAverages(player, prefab_bar_week, true); }

void GraphController::DisplayGraph_monthly(profiles::PlayerData* player) { DisplayAverages(player, prefab_bar_month, false); }

void GraphController::SetGraphMaxValue(float value) {
    // Ties to the even neighbour, as the axis has always rounded.
    float rounded = std::nearbyint(value);
    if (label_graph_maxCorrect) label_graph_maxCorrect->text = culture::FormatNumber(rounded, "N0");
    if (label_graph_maxIncorrect) label_graph_maxIncorrect->text = culture::FormatNumber(-rounded, "N0");
}

void GraphController::ReScaleLabelInBar(Bar* bar, float norm_correct, float norm_incorrect) {
    if (!bar) return;
    struct Side {
        const char* segment;
        float norm;
        float threshold;
        float y;
    };
    // Layout units grow downwards here: the correct label sits 20 above its segment's origin.
    const Side sides[] = {{"bar_correct", norm_correct, 0.3f, -20.0f}, {"bar_incorrect", norm_incorrect, 0.15f, 20.0f}};
    // Below this share of the range a label is taller than its segment: it stands beside the
    // segment's far end instead, in a colour that reads on the panel.
    constexpr float kFitsOnBar = 0.3f;
    for (const Side& s : sides) {
        engine::Element* segment = ChildNamed(bar->element(), s.segment);
        if (!segment || segment->ChildCount() == 0) continue;
        engine::Element* label = segment->Child(0);
        if (s.norm >= s.threshold) {
            // Only the label leaves its segment (to shed the segment's vertical scale) and comes
            // back at the same place and size; the segment's other children stay where they are.
            label->SetParent(bar->element());
            SetScale(label, {1.2f, 1.2f});
            ReattachKeepingWorld(label, segment);
            label->SetSiblingIndex(0);
            label->SetLocalPosition({0.0f, s.y});
            const bool beside = s.norm < kFitsOnBar;
            if (beside) {
                // Positions here are from the segment's base line, and the segment is scaled by
                // its share: a length on screen is that length divided by the share here. The
                // label's middle goes half its height past the far end.
                const float end = segment->LocalRect().Size().y;
                const float half = label->LocalRect().Size().y * 1.2f / 2.0f;
                label->SetLocalPosition({0.0f, (s.y < 0 ? -1.0f : 1.0f) * (end + half / s.norm)});
            }
            if (auto* text = label->GetComponent<engine::Text>())
                text->color = beside ? color_valueBesideBar : color_valueOnBar;
            label->SetActive(true);
        } else {
            label->SetActive(false);
        }
    }
}

void GraphController::RemoveAllBarObject() {
    for (engine::ElementHandle& e : list_objectBar)
        if (e) e->Destroy();
    list_objectBar.clear();
}

void GraphController::ShowNoRecords(bool none) {
    if (object_noRecords) object_noRecords->SetActive(none);
}

}  // namespace graphs
