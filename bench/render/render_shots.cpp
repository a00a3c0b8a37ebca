// Writes PNGs of the game's screens, headless and deterministic (fixed frame time, seeded random
// generator), so that a change to drawing can be checked to leave every pixel as it was:
//   render_shots OUT_DIR PREFIX WxH DPI DATA_DIR
// writes PREFIX-menu.png, -play.png, -result-first.png (the frame that first shows the result),
// -result.png, -graph-day.png, -graph-week.png, -graph-month.png, -graph-classic.png.
// DATA_DIR holds the save file and settings.json naming the current player and language.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/button.hpp"
#include "engine/dropdown.hpp"
#include "engine/engine.hpp"
#include "game/game_logit.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "scenes/game_play_screen.hpp"
#include "scenes/graph_screen.hpp"
#include "scenes/main_menu_screen.hpp"
#include "scenes/scenes.hpp"
#include "shell/game_controller.hpp"

namespace {

// Game time moves by this fixed step whatever the real speed, so 30 frames are one second of the
// game on any machine.
constexpr float kStep = 1.0f / 30.0f;

void Step(platform::SdlHost& host, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        host.GetEngine().Frame(kStep);
        host.Renderer().Draw(host.GetEngine());
    }
}

// Runs frames until `done` holds; false when it never does.
bool Until(platform::SdlHost& host, const std::function<bool()>& done, int most = 3000) {
    // The check comes before the step, so a condition that already holds costs no frame. The
    // default of 3000 frames is 100 seconds of game time.
    for (int i = 0; i < most; ++i) {
        if (done()) return true;
        Step(host);
    }
    // Checked once more because the last step may have been the one that made it true.
    return done();
}

// Presses the button directly, with no pointer event. A null screen, an unknown name or an element
// without a Button gives false, so callers may pass a screen that might not exist.
bool Click(engine::Element* screen, const char* name) {
    engine::Element* e = screen ? screen->FindDescendant(name) : nullptr;
    auto* b = e ? e->GetComponent<engine::Button>() : nullptr;
    if (!b) return false;
    b->Click();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int w = 0, h = 0;
    // Both numbers must be read: 1280x720 gives w = 1280 and h = 720, while 1280 alone fills one
    // and ends in the usage text.
    if (argc != 6 || std::sscanf(argv[3], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: render_shots OUT_DIR PREFIX WxH DPI DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string prefix = argv[2];
    platform::SdlHostConfig config;
    config.headless = true;
    config.screenWidth = w;
    config.screenHeight = h;
    config.dpi = std::atoi(argv[4]);
    config.dataDir = argv[5];
    config.assets = FACEMATCH_BENCH_ASSETS;
    platform::SdlHost host(config);
    std::string error;
    if (!host.Init(error)) {
        std::fprintf(stderr, "render_shots: %s\n", error.c_str());
        return 1;
    }
    engine::Engine& e = host.GetEngine();
    // Seeded before the first scene loads, so that anything the scenes draw from the generator
    // comes out the same in each run.
    engine::Random().Seed(7);
    scenes::RegisterScenes(e.Scenes());
    e.Scenes().LoadScene(scenes::kStartupScene);
    int failures = 0;
    // A picture that can't be saved is counted and the run goes on, so the others are still
    // written; the exit code then tells of the failure.
    auto shot = [&](const std::string& name) {
        std::filesystem::path file = out / (prefix + "-" + name + ".png");
        if (!host.SaveScreenshot(file)) ++failures;
    };
    // Reads the static pointer anew at each call, since it can be null while the scene is still
    // coming up.
    auto gc = [] { return shell::GameController::gameController; };
    if (!Until(host, [&] { return gc() && gc()->canvas_mainMenu && gc()->canvas_mainMenu->IsShown(); })) {
        std::fprintf(stderr, "render_shots: the menu never came\n");
        return 1;
    }
    Step(host, 60);
    shot("menu");

    gc()->ClickToSelectStage(1);
    game::GameLogit* g = nullptr;
    // The current scene is looked up again on every frame because the game's scene may not be
    // there yet. The search leaves its find in g, which the rest of the run uses.
    if (!Until(host, [&] {
            engine::Scene* s = e.Scenes().Current();
            g = s ? s->Root().GetComponentInChildren<game::GameLogit>() : nullptr;
            return g && g->playExist;
        })) {
        std::fprintf(stderr, "render_shots: the game never opened its answers\n");
        return 1;
    }
    Step(host, 20);
    shot("play");
    bool answer = false;
    // This condition also plays the game: whenever an answer can be clicked it gives one, true
    // first, then false, and so on in turn. The result is looked for first, so nothing is clicked
    // once it shows.
    bool ended = Until(host, [&] {
        if (g->group_result && g->group_result->IsShown()) return true;
        if (g->playExist && g->clickable) g->ClickToCheckCorrectFace(answer = !answer);
        return false;
    });
    if (!ended) {
        std::fprintf(stderr, "render_shots: the game never ended\n");
        return 1;
    }
    // No step may come between the wait and this picture, or it would no longer be the first frame
    // with the result.
    shot("result-first");
    Step(host, 90);
    shot("result");

    Click(g->group_result, scenes::game_play::kResultToMenu);
    Until(host, [&] { return gc()->canvas_mainMenu->IsShown(); });
    Step(host, 30);
    // The wait runs only if the button was found and pressed; otherwise it would use up all its
    // frames for nothing.
    if (!Click(gc()->canvas_mainMenu, scenes::main_menu::kOpenResults) ||
        !Until(host, [&] { return gc()->canvas_graph && gc()->canvas_graph->IsShown(); })) {
        std::fprintf(stderr, "render_shots: the results screen never came\n");
        return 1;
    }
    Step(host, 40);
    shot("graph-day");
    const char* views[] = {"graph-week", "graph-month"};
    // The day view was pictured as the screen opened, so only dropdown values 1 for week and 2 for
    // month are set here.
    for (int v = 0; v < 2; ++v) {
        engine::Element* d = gc()->canvas_graph->FindChild(scenes::graph::kTimeRange);
        if (auto* dropdown = d ? d->GetComponent<engine::Dropdown>() : nullptr) dropdown->SetValue(v + 1);
        Step(host, 40);
        shot(views[v]);
    }
    // A screen without this button skips the picture and doesn't count as a failure.
    if (Click(gc()->canvas_graph, scenes::graph::kShowClassic)) {
        Step(host, 40);
        shot("graph-classic");
    }
    return failures ? 1 : 0;
}
