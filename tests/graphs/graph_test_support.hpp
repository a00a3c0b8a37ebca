// Records with chosen dates and counts, a store holding them, and the bar templates of tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "culture/date_time.hpp"
#include "engine/dropdown.hpp"
#include "engine/image.hpp"
#include "engine/linear_layout.hpp"
#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"
#include "graphs/bar.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/player_data.hpp"

namespace graphs::testing {

// "MM/dd/yyyy HH:mm:ss", the form the game writes.
inline std::string When(int y, unsigned m, unsigned d, int hh = 12, int mm = 0, int ss = 0) {
    return culture::FormatDateTime(*culture::MakeDateTime(y, m, d, hh, mm, ss));
}

inline profiles::PlayerRecords Game(std::string date, int correct, int incorrect) {
    int n = correct + incorrect;
    return profiles::PlayerRecords(std::move(date), "face_1_01", correct, incorrect, std::vector<float>(n, 1.0f),
                                   std::vector<bool>(n, true), std::vector<std::string>(n, "face_1_01"));
}

// The store as a fresh run has it, with one default player holding these records.
inline profiles::PlayerData* StorePlayer(std::vector<profiles::PlayerRecords> records, int32_t id = 1,
                                         const std::string& name = "Ann") {
    auto player = std::make_unique<profiles::PlayerData>(name, "cat");
    *player->list_records = std::move(records);
    profiles::PlayerData* p = profiles::DataController::list_data.Add(id, std::move(player));
    profiles::DataController::SetDefaultUser(id);
    return p;
}

inline constexpr float kBarWidth = 60.0f;
inline constexpr float kBarHeight = 400.0f;

// A bar as the screens build it: a correct and an incorrect segment, each holding its value
// label first and a marker picture after it.
inline Bar* MakeBar(engine::Element& parent, const std::string& name = "bar") {
    engine::Element* root = parent.AddChild(name);
    root->Place({0, 0}, {0, 0}, {kBarWidth, kBarHeight});
    Bar* bar = root->AddComponent<Bar>();
    auto segment = [&](const char* n, float pivotY) {
        engine::Element* s = root->AddChild(n);
        s->SetAnchors({0, 0.5f}, {1, 0.5f});
        s->SetPivot({0.5f, pivotY});
        s->SetOffsetMin({0, pivotY == 1.0f ? -kBarHeight / 2 : 0});
        s->SetOffsetMax({0, pivotY == 1.0f ? 0 : kBarHeight / 2});
        engine::Element* label = s->AddChild("label");
        label->Stretch();
        s->AddChild("marker")->AddComponent<engine::Image>();
        return std::make_pair(s->AddComponent<engine::Image>(), label->AddComponent<engine::Text>());
    };
    auto [correct, lc] = segment("bar_correct", 1.0f);
    auto [incorrect, li] = segment("bar_incorrect", 0.0f);
    bar->img_barCorrect = correct;
    bar->img_barIncorrect = incorrect;
    bar->label_score_correct = lc;
    bar->label_score_incorrect = li;
    return bar;
}

inline constexpr float kGroupWidth = 100.0f;
inline constexpr float kGroupSpacing = 12.0f;

// A group: a row that takes the bars, and a date label.
inline engine::Element* MakeGroup(engine::Element& parent) {
    engine::Element* g = parent.AddChild("barGroup");
    g->Place({0, 0}, {0, 0}, {kGroupWidth, 500});
    engine::Element* row = g->AddChild("bars");
    row->Stretch();
    row->AddComponent<engine::HorizontalLayout>()->spacing = kGroupSpacing;
    g->AddChild("label_date")->AddComponent<engine::Text>();
    return g;
}

inline std::vector<engine::Element*> Shown(const std::vector<engine::ElementHandle>& list) {
    std::vector<engine::Element*> out;
    for (const engine::ElementHandle& e : list)
        if (e && !e->IsDestroyed()) out.push_back(e.Get());
    return out;
}

inline size_t BarCount(const engine::Element* group) {
    std::vector<Bar*> bars;
    group->GetComponentsInChildren(bars);
    return bars.size();
}

// What the rigs of both graph screens start from: an empty store and the screen hidden with the
// graph on it.
template <class Graph>
struct GraphScreen {
    explicit GraphScreen(engine::testing::Fixture& f) {
        profiles::DataController::ResetForTests();
        screen = f.AddScreen("canvas_graph", false);
        graph = screen->AddComponent<Graph>();
    }
    // The choice of day, week or month, wired as the screens wire it.
    void AddTimeRange() {
        engine::Element* dp = screen->AddChild("dp_selectTimeRange");
        graph->dp_selectTimeRange = dp->AddComponent<engine::Dropdown>();
        graph->dp_selectTimeRange->options = {"day", "week", "month"};
        graph->dp_selectTimeRange->onValueChanged.push_back([g = graph](int) { g->ClickDropdownToSelectStage(); });
    }
    // Shown again, as when the player opens it.
    void Show() {
        screen->SetActive(false);
        screen->SetActive(true);
    }
    std::vector<engine::Element*> Drawn() const { return Shown(graph->list_objectBar); }

    engine::Element* screen = nullptr;
    engine::Element* content = nullptr;
    Graph* graph = nullptr;
};

}  // namespace graphs::testing
