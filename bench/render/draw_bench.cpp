// Drawing with the software renderer at 1920 × 1080, and the host's start to its first frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/image.hpp"
#include "engine/text.hpp"
#include "platform/sdl/sdl_host.hpp"

namespace {
std::filesystem::path DataDir() { return std::filesystem::temp_directory_path() / "facematch-bench-data"; }

platform::SdlHostConfig Options(int w, int h) {
    platform::SdlHostConfig o;
    o.headless = true;
    o.screenWidth = w;
    o.screenHeight = h;
    o.dataDir = DataDir();
    return o;
}

// The grid is sized for the full screen: 20 images a row at steps of 96 by 108, so 200 images make
// 10 rows and span 1920 × 1080. Texts go 10 a row at steps of 192 and start 40 lower, so the last
// of 100 begins at 9 * 108 + 40 = 1012 and still fits with its height of 60.
void BuildScene(engine::Element& root, int images, int texts) {
    engine::Element* screen = root.AddChild("screen");
    screen->Stretch();
    screen->AddComponent<engine::Image>()->color = engine::Color::Hex(0xF4F1EA);
    auto faces = engine::Resources().LoadAllSprites("Game images/group1");
    for (int i = 0; i < images; ++i) {
        engine::Element* e = screen->AddChild("img" + std::to_string(i));
        e->Place({0, 0}, {static_cast<float>((i % 20) * 96), static_cast<float>((i / 20) * 108)}, {90, 100});
        auto* img = e->AddComponent<engine::Image>();
        // With no sprites loaded the remainder would divide by zero, so the image then keeps no
        // sprite and has only its colour.
        if (!faces.empty()) img->sprite = faces[static_cast<size_t>(i) % faces.size()];
        // Images 0, 3, 6 and so on get the blue tint and the others stay white, so tinted and
        // untinted drawing are both measured.
        img->color = i % 3 ? engine::kWhite : engine::Color::Hex(0x56B4E9);
    }
    for (int i = 0; i < texts; ++i) {
        engine::Element* e = screen->AddChild("txt" + std::to_string(i));
        e->Place({0, 0}, {static_cast<float>((i % 10) * 192), static_cast<float>((i / 10) * 108 + 40)}, {190, 60});
        auto* t = e->AddComponent<engine::Text>();
        // Odd numbers give English and even ones Thai, so both scripts are shaped and drawn in the
        // same frame.
        t->text = i % 2 ? "Round " + std::to_string(i) : "รอบที่ " + std::to_string(i);
        t->fontSize = 36;
    }
}

void BM_DrawFullScreen(benchmark::State& state) {
    platform::SdlHost host(Options(1920, 1080));
    std::string error;
    if (!host.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host.GetEngine().Scenes().Register("bench", {nullptr, [](engine::Element& r) { BuildScene(r, 200, 100); }});
    host.GetEngine().Scenes().LoadScene("bench");
    // One step and one drawing before the timed loop keep first-frame work out of the measured
    // frames.
    host.GetEngine().Frame(0);
    host.Renderer().Draw(host.GetEngine());
    for (auto _ : state) {
        host.GetEngine().Frame(1.0f / 60.0f);
        host.Renderer().Draw(host.GetEngine());
    }
    // Read after the loop, so the two counts describe the last frame drawn, not a sum over the
    // run.
    state.counters["images"] = host.Renderer().LastStats().images;
    state.counters["texts"] = host.Renderer().LastStats().texts;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFullScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstFrame(benchmark::State& state) {
    // The host is built and destroyed inside the loop, so every iteration is a whole new start.
    for (auto _ : state) {
        platform::SdlHostConfig o = Options(1920, 1080);
        o.screenshot = std::filesystem::temp_directory_path() / "facematch-bench.png";
        o.frames = 1;
        platform::SdlHost host(o);
        std::string error;
        if (!host.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        host.GetEngine().Scenes().Register("bench", {nullptr, [](engine::Element& r) { BuildScene(r, 60, 30); }});
        host.GetEngine().Scenes().LoadScene("bench");
        host.Run();
        // Each iteration overwrites the counter, so the value reported is that of the last start.
        state.counters["first_frame_ms"] = host.FirstFrameMs();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
