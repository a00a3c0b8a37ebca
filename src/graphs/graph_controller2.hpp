// The timeline graph: the current player's records oldest first, as labelled day, week or
// month groups along a horizontal strip that scrolls to the newest group.
#pragma once

#include <string>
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

    // The groups of the last drawing, in order.
    std::vector<engine::ElementHandle> list_objectBar;
    // Day key of the open group while the every-game view is drawn.
    std::string dateNow;

    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;

    void ShowRecords(profiles::PlayerData* player);
    // Bound to the dropdown's change when the screen is built.
    void ClickDropdownToSelectStage();
    void DisplayGraph_all(profiles::PlayerData* player);
    void DisplayGraph_weekly(profiles::PlayerData* player);
    void DisplayGraph_monthly(profiles::PlayerData* player);
    // The bar of one game: its counts as plain integers.
    void AddBarToBarGroup(engine::Element* barGroup, const profiles::PlayerRecords& record);
    // An average bar: its values as "N0" or "N1".
    void AddBarToBarGroup(engine::Element* barGroup, float avgCorrect, float avgIncorrect,
                          float normalize_correctScale, float normalize_incorrectScale);
    void RemoveAllBarObject();
    // Scrolls the strip so that the target's origin comes to the scroll view's origin, as far
    // as the strip can scroll.
    void SnapTo(engine::Element* target);
    engine::Routine WaitToScroll();

    // On a phone: landscape while the graph is shown, the device's own orientation after.
    void RotatedScreenToLandscape();
    void RotateScreenToPortriat();
    void RotateScreenToDeviceScreen();

private:
    engine::Element* NewGroup(const std::string& label);
    Bar* NewBar(engine::Element* barGroup);
    void PlaceValueLabels(Bar* bar, float c, float i);
    void DisplayAverages(profiles::PlayerData* player, bool weekly);
    void ShowNoRecords(bool none);
    static bool IsPhone();

    engine::RoutineHandle scroll_;
};

}  // namespace graphs
