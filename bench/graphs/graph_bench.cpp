// The results screen with 5,000 games: building each view, and a frame of the scrolling strip
// drawn by the software renderer at 1920 × 1080.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "culture/date_time.hpp"
#include "engine/dropdown.hpp"
#include "engine/scroll_rect.hpp"
#include "graphs/graph_controller2.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/player_data.hpp"
#include "scenes/screens.hpp"

namespace {

constexpr int kRecords = 5000;

// On a shared machine the fastest repetition shows the cost of the work itself best; the
// median is printed too.
double Fastest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// 5,000 games, one to four a day, as a player of many years would have them.
void StoreGames() {
    profiles::DataController::ResetForTests();
    auto player = std::make_unique<profiles::PlayerData>("Somsri", "owl");
    auto when = *culture::MakeDateTime(2012, 1, 1, 9);
    for (int i = 0; i < kRecords; ++i) {
        int correct = (i * 7) % 11;
        player->list_records->emplace_back(culture::FormatDateTime(when), "face_1_01", correct, 10 - correct,
                                           std::vector<float>(10, 1.0f), std::vector<bool>(10, true),
                                           std::vector<std::string>(10, "face_1_01"));
        when += std::chrono::hours(i % 3 == 2 ? 40 : 3);
    }
    profiles::DataController::list_data.Add(1, std::move(player));
    profiles::DataController::SetDefaultUser(1);
}

struct GraphHost {
    GraphHost() {
        platform::SdlHostConfig o;
        o.headless = true;
        o.screenWidth = 1920;
        o.screenHeight = 1080;
        o.dataDir = std::filesystem::temp_directory_path() / "facematch-bench-graphs";
        host = std::make_unique<platform::SdlHost>(o);
        ok = host->Init(error);
        if (!ok) return;
        host->GetEngine().Scenes().Register("bench", {nullptr, [this](engine::Element& r) {
                                                          scenes::MainScreens s;
                                                          screen = scenes::BuildGraphScreen(r, s).screen;
                                                      }});
        host->GetEngine().Scenes().LoadScene("bench");
        host->GetEngine().Frame(0);
        StoreGames();
        timeline = screen->FindDescendant("group_timeline")->GetComponent<graphs::GraphController2>();
    }
    ~GraphHost() { profiles::DataController::ResetForTests(); }
    engine::Engine& E() { return host->GetEngine(); }
    // Shows the screen (which draws the every-game view) and lays it out.
    void Show() {
        screen->SetActive(false);
        screen->SetActive(true);
        E().Frame(0);
    }

    std::unique_ptr<platform::SdlHost> host;
    std::string error;
    bool ok = false;
    engine::Element* screen = nullptr;
    graphs::GraphController2* timeline = nullptr;
};

size_t Bars(const engine::Element* strip) {
    size_t n = 0;
    for (const auto& g : strip->Children()) n += g->ChildCount() ? g->Child(0)->ChildCount() : 0;
    return n;
}

// Every game, by day: the screen is shown, the groups and bars are built and laid out.
void BM_BuildDays(benchmark::State& state) {
    GraphHost g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    double hideMs = 0, buildMs = 0, frameMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        g.screen->SetActive(false);
        auto t1 = std::chrono::steady_clock::now();
        g.screen->SetActive(true);
        auto t2 = std::chrono::steady_clock::now();
        g.E().Frame(0);
        auto t3 = std::chrono::steady_clock::now();
        hideMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        buildMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        frameMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    // Hiding the screen, showing it (which clears and draws), and the frame that lays it out
    // and removes the previous drawing's elements.
    state.counters["hide_ms"] = hideMs / n;
    state.counters["show_ms"] = buildMs / n;
    state.counters["frame_ms"] = frameMs / n;
    state.counters["groups"] = static_cast<double>(g.timeline->list_objectBar.size());
    state.counters["bars"] = static_cast<double>(Bars(g.timeline->object_content));
}
BENCHMARK(BM_BuildDays)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);

// The dropdown's weekly and monthly views, from the every-game view.
void BM_BuildWeeksAndMonths(benchmark::State& state) {
    GraphHost g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    g.Show();
    auto* dropdown = g.timeline->dp_selectTimeRange;
    int entry = 1;
    for (auto _ : state) {
        dropdown->SetValue(entry);
        g.E().Frame(0);
        entry = entry == 1 ? 2 : 1;
    }
}
BENCHMARK(BM_BuildWeeksAndMonths)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);

// The classic view: a lone bar or a day group per day, in stored order.
void BM_BuildClassic(benchmark::State& state) {
    GraphHost g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    g.Show();
    engine::Element* timeline = g.screen->FindDescendant("group_timeline");
    engine::Element* classic = g.screen->FindDescendant("group_classic");
    timeline->SetActive(false);
    for (auto _ : state) {
        classic->SetActive(false);
        classic->SetActive(true);
        g.E().Frame(0);
    }
}
BENCHMARK(BM_BuildClassic)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);

// One frame while the strip scrolls: the engine's frame and the software renderer's drawing.
void BM_ScrollFrame(benchmark::State& state) {
    GraphHost g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    g.Show();
    g.E().Frame(0.02f);  // the scroll to the newest day
    engine::ScrollRect* scroll = g.timeline->scrollRect;
    float x = 1.0f;
    // The strip moves by this many layout units a frame: a slow drag to a fast fling.
    const float perFrame = static_cast<float>(state.range(0));
    const float width = g.timeline->contentPanel->Size().x - scroll->element()->Size().x;
    const float step = width > 0 ? perFrame / width : 1.0f;
    double engineMs = 0, drawMs = 0, made = 0;
    for (auto _ : state) {
        x = x - step < 0.0f ? 1.0f : x - step;
        auto t0 = std::chrono::steady_clock::now();
        scroll->SetHorizontalNormalizedPosition(x);
        g.E().Frame(1.0f / 60.0f);
        auto t1 = std::chrono::steady_clock::now();
        g.host->Renderer().Draw(g.E());
        auto t2 = std::chrono::steady_clock::now();
        engineMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        made += g.host->Renderer().LastStats().textsRendered;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineMs / n;
    state.counters["draw_ms"] = drawMs / n;
    state.counters["labels_made"] = made / n;  // text textures made per frame
    state.counters["images"] = g.host->Renderer().LastStats().images;
    state.counters["texts"] = g.host->Renderer().LastStats().texts;
}
// 20 units a frame is a slow drag (1,200 a second), 120 a brisk swipe, 600 a fling.
BENCHMARK(BM_ScrollFrame)
    ->Arg(20)
    ->Arg(120)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
