// The results screen: the names its elements go by, and what its builder hands back.
#pragma once

#include "engine/element.hpp"
#include "scenes/element_path.hpp"
#include "scenes/scenes.hpp"

namespace engine {
class Dropdown;
}

namespace scenes {

struct MainScreens;

namespace graph {
inline constexpr char kBack[] = "btn_MoveToPreviousStage";
inline constexpr char kShowClassic[] = "btn_showClassic";
inline constexpr char kTimeRange[] = "dp_selectTimeRange";

inline constexpr auto kBackPath = JoinPath(kGraphScreen, kBack);
inline constexpr auto kShowClassicPath = JoinPath(kGraphScreen, kShowClassic);
inline constexpr auto kTimeRangePath = JoinPath(kGraphScreen, kTimeRange);
}  // namespace graph

struct GraphScreen {
    engine::Element* screen = nullptr;
    engine::Element* back = nullptr;
    engine::Element* showClassic = nullptr;  // the bars' view in place of the timeline
    engine::Dropdown* timeRange = nullptr;   // day, week or month
};

GraphScreen BuildGraphScreen(engine::Element& root, MainScreens& s);

}  // namespace scenes
