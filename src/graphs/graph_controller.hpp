// The classic record graph: the current player's records as bars, every game or weekly or
// monthly averages, in the order the store holds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/dropdown.hpp"
#include "engine/text.hpp"
#include "graphs/bar.hpp"
#include "graphs/record_series.hpp"

namespace profiles {
class PlayerData;
}

namespace graphs {

class GraphController : public engine::Component {
public:
    // The first instance created; a later one destroys its own element.
    static GraphController* graphController;

    // Set when the screen is built.
    engine::Text* label_name = nullptr;
    engine::Element* object_content = nullptr;       // bars and day groups go here, in order
    engine::Dropdown* dp_selectTimeRange = nullptr;  // 0 every game, 1 weeks, 2 months
    engine::Text* label_graph_maxCorrect = nullptr;
    engine::Text* label_graph_maxIncorrect = nullptr;
    BarTemplate prefab_bar_all;  // a lone bar of the every-game view
    BarTemplate prefab_bar_week;
    BarTemplate prefab_bar_month;
    // A day group: its first child takes the bars; its child "label_date" carries a Text.
    ElementTemplate prefab_barGroup;
    BarTemplate prefab_barSmall;  // a bar inside a day group
    // Shown while the drawing has no readable record to show; may be left unset.
    engine::Element* object_noRecords = nullptr;
    // A value label's colour on its segment, and beside the segment's end where the segment is
    // too short to hold it (the label then stands on the panel behind the bars).
    engine::Color color_valueOnBar = engine::Color::Hex(0xFFFFFF);
    engine::Color color_valueBesideBar = engine::Color::Hex(0x1B1B1B);

    // Day key of the open day group while the every-game view is drawn; empty otherwise.
    std::string datePrevious;
    // The player shown; null when the screen was shown without a current player.
    profiles::PlayerData* playerClone = nullptr;
    // Everything the last drawing placed directly into object_content.
    std::vector<engine::ElementHandle> list_objectBar;

    ~GraphController() override;
    void OnCreate() override;
    void OnShow() override;
    // The bars go with the screen: a hidden graph holds none, and the next show draws again.
    void OnHide() override;

    void ShowRecords(profiles::PlayerData* player);
    // Bound to the dropdown's change when the screen is built.
    void ClickDropdownToSelectStage();
    void DisplayGraph_all(profiles::PlayerData* player);
    void DisplayGraph_weekly(profiles::PlayerData* player);
    void DisplayGraph_monthly(profiles::PlayerData* player);
    void SetGraphMaxValue(float value);
    // Shows a segment's label at scale 1.2 when the segment is large enough (correct 0.3,
    // incorrect 0.15), out of its segment's vertical scale; hides it otherwise.
    void ReScaleLabelInBar(Bar* bar, float norm_correct, float norm_incorrect);
    void RemoveAllBarObject();

    static constexpr float kGroupGap = 10.0f;

private:
    void DrawBar(Bar* bar, const BarValues& values);
    void DisplayAverages(profiles::PlayerData* player, const BarTemplate& prefab, bool weekly);
    void ShowNoRecords(bool none);
};

}  // namespace graphs
