// Engine time of one frame: 2,000 shown elements with frame steps and 200 running routines.
#include <benchmark/benchmark.h>

#include "engine/testing/fixture.hpp"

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
}  // namespace

BENCHMARK_MAIN();
