// The timeline graph's drawing, scrolling and screen orientation.
#include "graphs/graph_controller2.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "culture/date_time.hpp"
#include "localization/localization_manager.hpp"
#include "graphs/record_stats.hpp"

#include "engine/linear_layout.hpp"
#include "engine/services.hpp"
#include "graphs/bar_layout.hpp"
#include "graphs/thai_date.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/player_data.hpp"
#include "shell/effects/navigation_facts.hpp"

namespace graphs {

namespace {

// Draws a player's records as a horizontal strip of day, week or month groups, building only the
// groups near the view when the strip is long. Each drawing first calls RemoveAllBarObject. Plan
// then turns the sorted records into slots with fixed places and widths, and BuildBetween makes
// elements for a range of those slots, with spacers standing in for the rest. OnFrame moves that
// range as the strip scrolls. A strip of up to 48 slots, breaks included, is built whole.
// records_, slots_ and the built range belong together: slots index into records_, so all are
// replaced or cleared as one.
constexpr std::size_t kBuildWhole = 48;

// The switch names each orientation and has no default. AutoRotation breaks out of it and shares
// the "Unknown" result with values outside the enumeration.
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

// Climbs to the element without a parent, which SnapTo lays out as a whole. A null argument comes
// back as null.
engine::Element* TopOf(engine::Element* e) {
    while (e && e->Parent()) e = e->Parent();
    return e;
}

}  // namespace

void GraphController2::OnCreate() { list_objectBar.clear(); }

// The screen is turned before anything is drawn, because SnapTo and VisibleSpan work from the
// scroll view's rectangle, which differs between portrait and landscape. Each show starts again in
// the every-game view, since ShowRecords resets the dropdown.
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

void GraphController2::OnHide() {
    RotateScreenToDeviceScreen();
    // The bars go with the screen: a hidden graph holds none, and the next show draws again.
    RemoveAllBarObject();
    // Must follow the removal: with slots_ empty, ShowIndicators hides both the left marker and
    // the newest button whatever IsShown still reports.
    ShowIndicators();
}

void GraphController2::OnLanguageChanged() {
    // Going through the dropdown handler keeps the chosen view; ShowRecords would set it back to
    // every game. The redraw runs Plan again, which takes the new language into language_ and the
    // break texts.
    if (IsShown()) ClickDropdownToSelectStage();
}

void GraphController2::ShowRecords(profiles::PlayerData* player) {
    if (dp_selectTimeRange) {
        // Set without notifying, because the dropdown's change is bound to
        // ClickDropdownToSelectStage: a notification would draw the graph once there and again
        // below.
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
        // Entry 0, a missing dropdown and a value outside 0 to 2 all end here.
        DisplayGraph_all(player);
    }
}

// Makes an empty labelled group in the strip. It is appended behind the spacers and the groups
// already there, so BuildBetween has to put the row in order afterwards. Returns null when the
// template or the strip is missing or the template makes nothing.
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
    Plan(player, View::Days);
    ShowNoRecords(records_.empty());
    if (records_.empty()) return;
    dateNow = DayKey(records_.back().when);
    // The newest groups first: the strip scrolls there after a wait, and builds around the view
    // from then on.
    snapPending_ = true;
    BuildBetween(slots_.back().x, slots_.back().x + slots_.back().width);
    scroll_ = StartRoutine(WaitToScroll());
}

// Shared by the weekly and monthly views. Unlike the every-game view it scrolls at once, without a
// routine: the newest group is built first so that SnapTo has a target, and BuildVisible then
// fills in around the place where the view came to rest.
void GraphController2::DisplayAverages(profiles::PlayerData* player, bool weekly) {
    RemoveAllBarObject();
    if (!player) return;
    Plan(player, weekly ? View::Weeks : View::Months);
    ShowNoRecords(records_.empty());
    if (records_.empty()) return;
    BuildBetween(slots_.back().x, slots_.back().x + slots_.back().width);
    if (!list_objectBar.empty()) SnapTo(list_objectBar.back().Get());
    BuildVisible();
}

void GraphController2::DisplayGraph_weekly(profiles::PlayerData* player) { DisplayAverages(player, true); }

void GraphController2::DisplayGraph_monthly(profiles::PlayerData* player) { DisplayAverages(player, false); }

// Picks the unit a gap is told in, with integer division throughout and a month taken as 30 days.
// From the day view, 13 stays 13 days, 14 becomes 2 weeks, 62 becomes 8 weeks (62 / 7), 63 becomes
// 2 months (63 / 30), and 720 becomes 24 months, told as 2 years.
GraphController2::GapWords GraphController2::WordsForGap(int64_t count, GapUnit unit) {
    int64_t days = unit == GapUnit::Day ? count : unit == GapUnit::Week ? count * 7 : 0;
    int64_t months = unit == GapUnit::Month ? count : days / 30;
    if (unit == GapUnit::Day && count < 14) return {count == 1 ? "graph_gap_day" : "graph_gap_days", count};
    // Month gaps must skip this line: their days value is 0, which would pass the test and give 0
    // weeks.
    if (unit != GapUnit::Month && days / 7 < 9) return {days / 7 == 1 ? "graph_gap_week" : "graph_gap_weeks", days / 7};
    if (months < 24) return {months == 1 ? "graph_gap_month" : "graph_gap_months", months};
    return {months / 12 == 1 ? "graph_gap_year" : "graph_gap_years", months / 12};
}

// A slot is a group exactly when its gap text is empty. Plan, BuildSlot and BuildBetween use the
// same test, so a break must carry some text.
std::size_t GraphController2::GroupCount() const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.gap.empty(); }));
}

std::size_t GraphController2::BreakCount() const { return slots_.size() - GroupCount(); }

// Lays out the strip on paper: reads and sorts the records, groups them, puts break slots between
// groups apart in time, then gives each slot its x and width. Leaves slots_ empty when there are
// no records or no strip. Call it after RemoveAllBarObject, because it clears slots_ without
// destroying the elements they hold.
void GraphController2::Plan(profiles::PlayerData* player, View view) {
    view_ = view;
    slots_.clear();
    records_ = ReadSortedRecords(*player);
    // Kept with the plan so that groups built later, while scrolling, get labels in the same
    // language as the first ones.
    language_ = CurrentLanguage();
    if (records_.empty() || !object_content) return;
    const std::vector<RecordGroup> groups = view == View::Days    ? GroupByDay(records_)
                                            : view == View::Weeks ? GroupByWeek(records_)
                                                                  : GroupByMonth(records_);
    // Where the next group does not follow on in time, a break says how long there was none.
    auto gapAfter = [&](const RecordGroup& a, const RecordGroup& b) -> int64_t {
        const auto from = records_[a.first].when, to = records_[b.first].when;
        // Counts the empty days between two groups: the 3rd and the 7th differ by 4, so 3 days lie
        // between. Neighbouring days give 0 and get no break. The first record stands for its
        // group, as all of them share the day.
        if (view == View::Days) return (culture::DateOf(to) - culture::DateOf(from)).count() - 1;
        if (view == View::Weeks) return (WeekSunday(to) - WeekSunday(from)).count() / 7 - 1;
        const std::chrono::year_month_day x{culture::DateOf(from)}, y{culture::DateOf(to)};
        // Months are counted across the year's end: November to the next February is 12 + (2 - 11)
        // - 1 = 2 empty months. The casts to int matter, because 2 - 11 in unsigned arithmetic
        // would wrap.
        return (y.year() - x.year()).count() * 12 +
               (static_cast<int>(unsigned(y.month())) - static_cast<int>(unsigned(x.month()))) - 1;
    };
    const bool breaks = static_cast<bool>(prefab_break);
    const GapUnit unit = view == View::Days ? GapUnit::Day : view == View::Weeks ? GapUnit::Week : GapUnit::Month;
    // Room for a group and at most one break before it, so the vector does not grow while it is
    // filled.
    slots_.reserve(groups.size() * (breaks ? 2 : 1));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (breaks && g > 0) {
            if (const int64_t gap = gapAfter(groups[g - 1], groups[g]); gap > 0) {
                const GapWords words = WordsForGap(gap, unit);
                std::string text = localization::LocalizationManager::LocalizedValue(words.key);
                // The count goes in where the text has {0}; a text without it is used as it
                // stands.
                if (const auto at = text.find("{0}"); at != std::string::npos)
                    text.replace(at, 3, std::to_string(words.count));
                Slot mark;
                mark.gap = std::move(text);
                slots_.push_back(std::move(mark));
            }
        }
        Slot group;
        group.range = groups[g];
        // A break goes in just before the group that follows it, so the last slot is a group. The
        // drawing methods rely on this when they take slots_.back() as the newest group.
        slots_.push_back(std::move(group));
    }
    // The widths below need the template sizes, so this comes before the loop.
    Measure();
    float x = padding_;
    for (Slot& slot : slots_) {
        if (!slot.gap.empty()) {
            // A break takes no room of its own: it stands in the spacing between two groups.
            slot.x = x - spacing_ / 2;
            slot.width = 0.0f;
            continue;
        }
        slot.x = x;
        // Must give the width the group really gets from AddBarToBarGroup: one bar plus spacing
        // for each game in the day view, one bar without spacing for an average. If the two
        // differ, the spacers and the built range drift away from what is on screen.
        slot.width = view == View::Days ? groupBase_ + static_cast<float>(slot.range.count) * (barWidth_ + barSpacing_)
                                        : groupBase_ + barWidth_;
        // With padding 10, spacing 20 and a first group 100 wide, the groups start at 10 and 130,
        // and a break between them stands at 130 - 10 = 120.
        x += slot.width + spacing_;
    }
}

// Reads spacing, padding and template sizes once for the life of the controller; ReleaseAll does
// not reset measured_, so later changes to the templates or the layout go unnoticed.
// object_content must be set, which Plan checks first.
void GraphController2::Measure() {
    if (measured_) return;
    auto* row = object_content->GetComponent<engine::HorizontalLayout>();
    spacing_ = row ? row->spacing : 0.0f;
    padding_ = row ? row->paddingLeft : 0.0f;
    // One group with one bar, and one break, show the templates' sizes; they go at once.
    if (prefab_barGroup) {
        if (engine::Element* group = prefab_barGroup(*object_content)) {
            // Read before the bar is added, so that groupBase_ is the width of an empty group.
            groupBase_ = group->Size().x;
            if (Bar* bar = NewBar(group)) {
                barWidth_ = bar->element()->Size().x;
                auto* layout = group->GetComponentInChildren<engine::HorizontalLayout>();
                barSpacing_ = layout ? layout->spacing : 0.0f;
            }
            group->Destroy();
        }
    }
    measured_ = true;
}

// Makes the element for one slot and returns it, or null when a template or parent is missing. A
// group gets its label and all its bars here; a break gets its text and place. Storing the element
// in the slot is left to BuildBetween.
engine::Element* GraphController2::BuildSlot(Slot& slot) {
    if (!slot.gap.empty()) {
        // Breaks lie on a layer of their own over the row, centred on the gap they mark.
        if (!breakLayer_ && contentPanel) {
            breakLayer_ = contentPanel->AddChild("object_breaks");
            breakLayer_->Stretch();
        }
        engine::Element* mark = prefab_break && breakLayer_ ? prefab_break(*breakLayer_.Get()) : nullptr;
        if (!mark) return nullptr;
        if (engine::Text* label = LabelOf(mark, "label")) label->text = slot.gap;
        const float w = mark->Size().x;
        // slot.x counts from the row's left edge, but the mark is a child of the break layer. This
        // is the distance between the two origins, both measured in contentPanel.
        const engine::Vec2 row = contentPanel->ConvertFrom(*object_content, {0, 0}) -
                                 contentPanel->ConvertFrom(*breakLayer_.Get(), {0, 0});
        // Anchored to the layer's left edge over its full height, so the offsets give the left and
        // right sides directly. A mark 40 wide at 120 runs from 100 to 140 when the row and the
        // layer share an origin.
        mark->SetAnchors({0, 0}, {0, 1});
        mark->SetOffsetMin({row.x + slot.x - w / 2, 0});
        mark->SetOffsetMax({row.x + slot.x + w / 2, 0});
        return mark;
    }
    // The records are sorted, so this is the group's earliest one; the label's day, week or month
    // is worked out from it.
    const DatedRecord& start = records_[slot.range.first];
    std::string label = view_ == View::Days    ? GetDate(start.when, language_)
                        : view_ == View::Weeks ? GetWeekLabel(WeekSunday(start.when), WeekSaturday(start.when), language_)
                                               : GetMonthLabel(start.when, language_);
    engine::Element* group = NewGroup(label);
    if (!group) return nullptr;
    if (view_ == View::Days) {
        for (std::size_t k = slot.range.first; k < slot.range.first + slot.range.count; ++k)
            AddBarToBarGroup(group, *records_[k].record);
    } else {
        const BarValues v = GroupValues(records_, slot.range);
        AddBarToBarGroup(group, v.correct, v.incorrect, v.correctFraction, v.incorrectFraction);
    }
    return group;
}

// Changes the built range to [first, last). Slots that leave it lose their elements, slots that
// stay keep theirs, and new ones are made, so a scroll step costs only the difference. Afterwards
// the row is put in order, list_objectBar is filled again and the spacers are resized.
void GraphController2::BuildBetween(float left, float right) {
    if (slots_.empty() || !object_content) return;
    // A short strip is built whole: keeping track would cost more than its few groups.
    if (slots_.size() <= kBuildWhole) {
        left = -1e30f;
        right = 1e30f;
    }
    // The first slot that ends after `left`, and the first that starts after `right`.
    auto endsAfter = std::partition_point(slots_.begin(), slots_.end(),
                                          [left](const Slot& s) { return s.x + s.width < left; });
    auto startsAfter = std::partition_point(endsAfter, slots_.end(), [right](const Slot& s) { return s.x <= right; });
    const std::size_t first = static_cast<std::size_t>(endsAfter - slots_.begin());
    // Takes at least one slot, even when the asked range falls into the spacing between two
    // groups; the next line keeps this inside the vector.
    const std::size_t end = std::max(first + 1, static_cast<std::size_t>(startsAfter - slots_.begin()));
    const std::size_t last = std::min(end, slots_.size());
    // BuildVisible may ask for the same range frame after frame, so an unchanged range ends here
    // before any element is touched.
    if (first == builtFirst_ && last == builtEnd_ && (first < last)) return;
    for (std::size_t i = builtFirst_; i < builtEnd_ && i < slots_.size(); ++i)
        if ((i < first || i >= last) && slots_[i].element) {
            slots_[i].element->Destroy();
            slots_[i].element = {};
        }
    if (!spacerBefore_) spacerBefore_ = object_content->AddChild("spacer_before");
    if (!spacerAfter_) spacerAfter_ = object_content->AddChild("spacer_after");
    spacerBefore_->SetSiblingIndex(0);
    list_objectBar.clear();
    const Slot* firstGroup = nullptr;
    const Slot* lastGroup = nullptr;
    for (std::size_t i = first; i < last; ++i) {
        Slot& slot = slots_[i];
        if (!slot.element) slot.element = BuildSlot(slot);
        // Breaks lie on their own layer at a fixed place, so they take no part in the row's order
        // or in the spacers' sums.
        if (!slot.element || !slot.gap.empty()) continue;
        // Moving each group to the end in turn leaves the row in time order. Going from slots 5 to
        // 8 to slots 3 to 6, the new 3 and 4 are created behind 5 and 6; this pass makes it 3, 4,
        // 5, 6.
        slot.element->SetAsLastSibling();
        if (!firstGroup) firstGroup = &slot;
        lastGroup = &slot;
    }
    spacerAfter_->SetAsLastSibling();
    list_objectBar.clear();  // the groups just made put themselves on it
    for (std::size_t i = first; i < last; ++i)
        if (slots_[i].gap.empty() && slots_[i].element) list_objectBar.push_back(slots_[i].element);
    // The groups not built keep their room: a spacer before and after, less the row's spacing
    // that the layout puts beside each spacer.
    const Slot& back = slots_.back();
    const float start = firstGroup ? firstGroup->x : back.x + back.width + spacing_;
    const float stop = lastGroup ? lastGroup->x + lastGroup->width : padding_ - spacing_;
    // With padding 10, spacing 20 and the first built group at 370, the spacer is 340 wide: 10 +
    // 340 + 20 = 370. If the first built group is the first of the strip, the result is minus the
    // spacing and the spacer is switched off below.
    const float before = start - padding_ - spacing_;
    const float after = back.x + back.width - stop - spacing_;
    spacerBefore_->SetActive(before > 0.0f);
    spacerAfter_->SetActive(after > 0.0f);
    spacerBefore_->SetWidth(std::max(before, 0.0f));
    spacerAfter_->SetWidth(std::max(after, 0.0f));
    builtFirst_ = first;
    builtEnd_ = last;
}

// Turns the view's world rectangle into row units, the units of Slot::x. With the view from 0 to
// 400, the row starting at -600 and scale 2, the span is 300 to 500. Returns false and leaves both
// values alone when a part is missing or the scale cannot be divided by.
bool GraphController2::VisibleSpan(float& left, float& right) const {
    if (!scrollRect || !object_content) return false;
    engine::Element* view = scrollRect->element();
    const float scale = object_content->WorldTransform().scale.x;
    if (scale <= 0.0f) return false;
    const engine::Rect v = view->WorldRect();
    const engine::Rect r = object_content->WorldRect();
    left = (v.x - r.x) / scale;
    right = (v.Right() - r.x) / scale;
    return true;
}

void GraphController2::BuildVisible() {
    float left = 0, right = 0;
    if (slots_.empty() || !VisibleSpan(left, right)) return;
    // A view's width each side: what a drag or a fling brings in before the next frame.
    const float margin = right - left;
    if (builtEnd_ > builtFirst_ && builtEnd_ <= slots_.size()) {
        // At either end of the strip there is nothing further to build, so the built part counts
        // as reaching without limit and that side does not call for more.
        const float builtLeft = builtFirst_ == 0 ? -1e30f : slots_[builtFirst_].x;
        const float builtRight = builtEnd_ == slots_.size() ? 1e30f : slots_[builtEnd_ - 1].x + slots_[builtEnd_ - 1].width;
        // Still covered with half a margin to spare: nothing to do.
        if (builtLeft <= left - margin / 2 && builtRight >= right + margin / 2) return;
    }
    BuildBetween(left - margin, right + margin);
}

// The indicators are refreshed each frame, even while the first scroll is pending, because
// scrolling changes what lies outside the view.
void GraphController2::OnFrame() {
    if (!snapPending_) BuildVisible();
    ShowIndicators();
}

void GraphController2::ShowIndicators() {
    float left = 0, right = 0;
    const bool drawn = !slots_.empty() && VisibleSpan(left, right) && IsShown();
    const Slot* back = drawn ? &slots_.back() : nullptr;
    // The 1 unit of slack here and below keeps rounding in the scroll position from showing a
    // control when the view is at the end. The newest button also waits for the first scroll, so
    // it does not flash up while that is pending.
    engine::SetShown(object_moreLeft, drawn && left > padding_ + 1.0f);
    engine::SetShown(btn_toNewest, drawn && !snapPending_ && right < back->x + back->width - 1.0f);
}

// Stops a fling first, so that it cannot carry the strip away again. The newest group may not be
// built when the view is far back, so it is built before SnapTo needs it as a target; BuildVisible
// then adds its surroundings.
void GraphController2::ScrollToNewest() {
    if (slots_.empty()) return;
    if (scrollRect) scrollRect->StopMovement();
    BuildBetween(slots_.back().x, slots_.back().x + slots_.back().width);
    if (!list_objectBar.empty()) SnapTo(list_objectBar.back().Get());
    BuildVisible();
}

// Drops the plan together with all it made, breaks and spacers included. The built range goes back
// to 0, 0 so that the next BuildBetween does not take the new plan's slots as already built.
void GraphController2::ReleaseAll() {
    for (Slot& slot : slots_)
        if (slot.element) slot.element->Destroy();
    slots_ = {};
    records_ = {};
    builtFirst_ = builtEnd_ = 0;
    snapPending_ = false;
    for (engine::ElementHandle* spacer : {&spacerBefore_, &spacerAfter_, &breakLayer_})
        if (*spacer) {
            (*spacer)->Destroy();
            *spacer = {};
        }
}

// Puts a bar into the group's first child, or into the group itself when it has no children. Null
// when there is no group or no bar template; both AddBarToBarGroup methods then add nothing.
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
    // The stage beside the score, so that a low score on a hard stage does not read as a fall.
    if (bar->label_stage) {
        const int stage = StageOfRecord(record);
        // A stage of 0 or less means it is not known, and the label is emptied so that the
        // template's own text does not show.
        std::string text = stage > 0 ? localization::LocalizationManager::LocalizedValue("graph_barStage") : std::string();
        if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(stage));
        bar->label_stage->text = std::move(text);
    }
    const BarValues v = GameValues(record);
    if (bar->img_barCorrect) bar->img_barCorrect->fillAmount = v.correctFraction;
    if (bar->img_barIncorrect) bar->img_barIncorrect->fillAmount = v.incorrectFraction;
    PlaceValueLabels(bar, v.correctFraction, v.incorrectFraction);
    auto* layout = barGroup->GetComponentInChildren<engine::HorizontalLayout>();
    float spacing = layout ? layout->spacing : 0.0f;
    // The group is widened by hand for each bar, by the same bar width plus spacing that Plan
    // reckoned with.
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
    // No spacing is added here, as Plan gives a week or month group room for exactly one bar.
    barGroup->SetSize(barGroup->Size() + engine::Vec2{bar->element()->Size().x, 0.0f});
}

void GraphController2::PlaceValueLabels(Bar* bar, float c, float i) {
    bar->PlaceValueLabels(c, i, const_barHeight ? const_barHeight->OffsetMax().x : 0.0f);
}

// The groups are on list_objectBar and in their slots; the breaks are only in slots_, so
// ReleaseAll is needed to remove them and the spacers as well.
void GraphController2::RemoveAllBarObject() {
    for (engine::ElementHandle& e : list_objectBar)
        if (e) e->Destroy();
    list_objectBar.clear();
    ReleaseAll();
}

void GraphController2::SnapTo(engine::Element* target) {
    if (!target || !scrollRect || !contentPanel) return;
    // A strip that sizes itself to its groups settles over a few passes.
    if (engine::Element* top = TopOf(element()))
        for (int pass = 0; pass < 4 && (pass == 0 || top->LayoutPending()); ++pass) top->ForceLayoutUpdate();
    engine::Element* view = scrollRect->element();
    const engine::Vec2 p = view->ConvertFrom(*contentPanel, {0.0f, 0.0f});
    const engine::Vec2 q = view->ConvertFrom(*target, {0.0f, 0.0f});
    // Both points are taken in the view's units, so their difference is how far the panel's origin
    // lies from the target's. Using it as the position brings the target to the view's origin; the
    // next line puts the height back to 0, as the strip moves only sideways.
    contentPanel->SetAnchoredPosition(p - q);
    contentPanel->SetAnchoredPosition({contentPanel->AnchoredPosition().x, 0.0f});
    // A strip shorter than its scroll range would otherwise stand past its end.
    scrollRect->SetHorizontalNormalizedPosition(scrollRect->HorizontalNormalizedPosition());
}

engine::Routine GraphController2::WaitToScroll() {
    if (list_objectBar.empty()) co_return;
    co_await engine::WaitSeconds(0.01f);
    // Lets OnFrame build around the view again, now that the strip is about to stand at the newest
    // group. If the drawing was removed during the wait, ScrollToNewest finds no slots and does
    // nothing.
    snapPending_ = false;
    ScrollToNewest();
}

// Without navigation facts the answer is no, so the orientation methods then leave the display
// alone.
bool GraphController2::IsPhone() {
    const shell::NavigationFacts* facts = shell::NavigationFacts::Current();
    return facts && !facts->IsTablet();
}

// Portrait is ruled out before automatic rotation comes back, or the sensor could turn the screen
// upright again. Setting LandscapeLeft first forces the turn at once; AutoRotation afterwards lets
// the player flip between the two landscape sides.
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

// Undoes RotatedScreenToLandscape: turns the screen to the way the device is held, then allows
// portrait again and hands over to automatic rotation. The landscape flags stay on, so all four
// orientations are open afterwards.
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

// Forces portrait however the device is held, then allows rotation again;
// RotateScreenToDeviceScreen asks the device instead.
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
