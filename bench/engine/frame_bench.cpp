// Engine time of one frame: 2,000 shown elements with frame steps and 200 running routines; and
// a quiet frame (nothing changes) over many labels and pictures, shown and hidden.
#include <benchmark/benchmark.h>

#include "engine/image.hpp"
#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"

namespace {
class Spinner : public engine::Component {
public:
    void OnFrame() override { angle += engine::DeltaTime(); }
    float angle = 0;
};

class Waiter : public engine::Component {
public:
    engine::Routine Loop(float step) {
        for (;;) {
            co_await engine::WaitSeconds(step);
            ++ticks;
        }
    }
    int ticks = 0;
};

void BM_Frame(benchmark::State& state) {
    engine::testing::Fixture f;
    const int elements = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    // Screens of groups of rows: a tree four levels deep, as real screens are.
    int made = 0, waiting = 0;
    for (int s = 0; made < elements; ++s) {
        engine::Element* screen = f.AddScreen("screen" + std::to_string(s));
        ++made;
        for (int g = 0; g < 10 && made < elements; ++g) {
            engine::Element* group = screen->AddChild("group" + std::to_string(g));
            ++made;
            for (int i = 0; i < 18 && made < elements; ++i, ++made) {
                engine::Element* e = group->AddChild("item" + std::to_string(i));
                e->Place({0, 0}, {static_cast<float>(i * 10), 0}, {50, 50});
                e->AddComponent<Spinner>();
                if (waiting < routines) {
                    auto* w = e->AddComponent<Waiter>();
                    w->StartRoutine(w->Loop(0.05f + 0.01f * static_cast<float>(waiting % 7)));
                    ++waiting;
                }
            }
        }
    }
    f.Frame();
    for (auto _ : state) f.Frame(1.0f / 60.0f);
    state.counters["elements"] = elements;
    state.counters["routines"] = static_cast<double>(f.GetEngine().RunningRoutines());
}
BENCHMARK(BM_Frame)->Args({2000, 200})->Args({500, 50})->Unit(benchmark::kMicrosecond);

// A screen of bars as My results holds them for many games, and a hidden one as large: a frame
// in which nothing changes.
void BM_QuietFrame(benchmark::State& state) {
    engine::testing::Fixture f;
    const int widgets = static_cast<int>(state.range(0));
    for (bool shown : {true, false}) {
        engine::Element* screen = f.AddScreen(shown ? "shown" : "hidden", shown);
        for (int i = 0; i < widgets / 2; ++i) {
            engine::Element* bar = screen->AddChild("bar");
            bar->Place({0, 0}, {static_cast<float>(i % 1000), 0}, {8, 40});
            bar->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0072B2);
            bar->AddChild("label")->AddComponent<engine::Text>()->text = std::to_string(i);
        }
    }
    for (int i = 0; i < 3; ++i) {
        f.Frame();
        f.GetEngine().ClearRedraw();
    }
    for (auto _ : state) {
        f.Frame(1.0f / 60.0f);
        if (f.GetEngine().NeedsRedraw()) state.SkipWithError("a quiet frame asked for a draw");
    }
    state.counters["widgets"] = 2.0 * widgets;
}
BENCHMARK(BM_QuietFrame)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
