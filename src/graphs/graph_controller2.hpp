// The timeline graph: the current player's records oldest first, as labelled day, week or
// month groups along a horizontal strip that scrolls to the newest group.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/dropdown.hpp"
#include "engine/scroll_rect.hpp"
#include "graphs/bar.hpp"
#include "graphs/record_series.hpp"

namespace profiles {
class PlayerData;
class PlayerRecords;
}

namespace graphs {

class GraphController2 : public engine::Component {
public:
    // Set when the screen is built.
    engine::Dropdown* dp_selectTimeRange = nullptr;  // 0 every game, 1 weeks, 2 months
    engine::Element* object_content = nullptr;       // the strip, inside contentPanel
    // The horizontal part of its upper-right edge offset insets every value label.
    engine::Element* const_barHeight = nullptr;
    // A bar group: its first child takes the bars; it or an element below carries a
    // HorizontalLayout; its child "label_date" carries a Text.
    ElementTemplate prefab_barGroup;
    BarTemplate prefab_bar;
    engine::ScrollRect* scrollRect = nullptr;
    engine::Element* contentPanel = nullptr;
    // Shown while the current player has no readable record; may be left unset.
    engine::Element* object_noRecords = nullptr;
    // A break between two groups that are not next to each other in time, centred on the
    // spacing between them on a layer over the strip; its child "label" carries a Text. May be
    // left unset: the groups then follow each other as they are.
    ElementTemplate prefab_break;
    // Shown while there is more of the strip left of the view; may be left unset.
    engine::Element* object_moreLeft = nullptr;
    // Shown while the newest group is not in view; its control calls ScrollToNewest.
    engine::Element* btn_toNewest = nullptr;

    // The groups of the last drawing, in order.
    std::vector<engine::ElementHandle> list_objectBar;
    // Day key of the open group while the every-game view is drawn.
    std::string dateNow;

    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;
    // A shown graph is drawn again, in the view chosen, with the new words and dates; a hidden
    // one draws when shown.
    void OnLanguageChanged() override;
    // Builds the groups the view comes near as the strip scrolls, and lets go of the others.
    void OnFrame() override;

    void ShowRecords(profiles::PlayerData* player);
    // Bound to the dropdown's change when the screen is built.
    void ClickDropdownToSelectStage();
    void DisplayGraph_all(profiles::PlayerData* player);
    void DisplayGraph_weekly(profiles::PlayerData* player);
    void DisplayGraph_monthly(profiles::PlayerData* player);
    // The bar of one game: its counts as plain integers.
    void AddBarToBarGroup(engine::Element* barGroup, const profiles::PlayerRecords& record);
    // An average bar: its values as "N0" or "N1".
    void AddBarToBarGroup(engine::Element* barGroup, float avgCorrect, float avgIncorrect, float normalize_correctScale,
                          float normalize_incorrectScale);
    void RemoveAllBarObject();
    // Scrolls the strip so that the target's origin comes to the scroll view's origin, as far
    // as the strip can scroll.
    void SnapTo(engine::Element* target);
    engine::Routine WaitToScroll();
    // Brings the newest group into view.
    void ScrollToNewest();

    // What a break between two groups says, as a string key and its count: days up to 13,
    // weeks up to 8, months up to 23, then years.
    enum class GapUnit { Day, Week, Month };
    struct GapWords {
        const char* key;
        int64_t count;
        bool operator==(const GapWords& o) const { return std::string_view(key) == o.key && count == o.count; }
    };
    static GapWords WordsForGap(int64_t count, GapUnit unit);
    // The groups and breaks of the drawing, whether or not they are built.
    std::size_t GroupCount() const;
    std::size_t BreakCount() const;

    // On a phone: landscape while the graph is shown, the device's own orientation after.
    void RotatedScreenToLandscape();
    void RotateScreenToPortriat();
    void RotateScreenToDeviceScreen();

private:
    enum class View { Days, Weeks, Months };
    // One place along the strip: a group of records, or a break (with its text) between two.
    struct Slot {
        RecordGroup range;
        std::string gap;
        float x = 0.0f;  // left edge in the row
        float width = 0.0f;
        engine::ElementHandle element;
    };
    // Plans the whole strip (places and widths) without building it.
    void Plan(profiles::PlayerData* player, View view);
    void Measure();
    engine::Element* BuildSlot(Slot& slot);
    // Builds the slots that overlap [left, right] in row units, lets go of the others.
    void BuildBetween(float left, float right);
    // The part of the row the view shows, in row units.
    bool VisibleSpan(float& left, float& right) const;
    // Builds what the view shows now, with a view's width each side, where it is not built yet.
    void BuildVisible();
    void ReleaseAll();
    void ShowIndicators();
    engine::Element* NewGroup(const std::string& label);
    Bar* NewBar(engine::Element* barGroup);
    void PlaceValueLabels(Bar* bar, float c, float i);
    void DisplayAverages(profiles::PlayerData* player, bool weekly);
    void ShowNoRecords(bool none);
    static bool IsPhone();

    engine::RoutineHandle scroll_;
    View view_ = View::Days;
    std::vector<DatedRecord> records_;
    std::vector<Slot> slots_;
    std::string language_;
    std::size_t builtFirst_ = 0, builtEnd_ = 0;
    engine::ElementHandle spacerBefore_, spacerAfter_, breakLayer_;
    float spacing_ = 0.0f, padding_ = 0.0f;
    float groupBase_ = 0.0f, barWidth_ = 0.0f, barSpacing_ = 0.0f;
    bool measured_ = false;
    bool snapPending_ = false;
};

}  // namespace graphs
