// The real game in one process, driven the way the host drives it, for what a process-level
// benchmark cannot see from outside:
//   bench_game rss DATA_DIR GAMES      plays GAMES games headless (stages in turn, answers as
//                                      soon as they are open) and prints the resident memory
//                                      after games 1, 10 and GAMES ("rss_after_N_mb X"; after every
//                                      game with FACEMATCH_RSS_EVERY_GAME set), and what the
//                                      picture, stretched-part, label and decoded-pixel caches hold
//   bench_game draw WxH FRAMES DATA_DIR  in a window (software renderer under Xvfb): draws and
//                                      presents the game in play FRAMES times, prints the median
//                                      and the longest ("draw_median_ms X", "draw_max_ms X")
// DATA_DIR holds the save file and settings.json naming the current player.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "game/game_logit.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "profiles/data_controller.hpp"
#include "scenes/scenes.hpp"
#include "shell/game_controller.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// One frame as the host runs it: the engine's step, then drawing only when something changed.
void Step(platform::SdlHost& host, float dt, bool present) {
    engine::Engine& e = host.GetEngine();
    e.Frame(dt);
    if (!e.NeedsRedraw()) return;
    e.ClearRedraw();
    host.Renderer().Draw(e);
    if (present) host.Present();
}

game::GameLogit* Game(engine::Engine& e) {
    engine::Scene* s = e.Scenes().Current();
    return s ? s->Root().GetComponentInChildren<game::GameLogit>() : nullptr;
}

// Runs frames until the main menu is up; false when it never comes.
bool ReachMenu(platform::SdlHost& host, bool present) {
    for (int i = 0; i < 3000; ++i) {
        Step(host, 1.0f / 60.0f, present);
        auto* gc = shell::GameController::gameController;
        if (gc && gc->canvas_mainMenu && gc->canvas_mainMenu->IsShown()) return true;
    }
    return false;
}

bool Open(platform::SdlHost& host, engine::Engine*& engine) {
    std::string error;
    if (!host.Init(error)) {
        std::fprintf(stderr, "bench_game: %s\n", error.c_str());
        return false;
    }
    engine = &host.GetEngine();
    scenes::RegisterScenes(engine->Scenes());
    engine->Scenes().LoadScene(scenes::kStartupScene);
    return true;
}

int Rss(const std::filesystem::path& data, int games) {
    platform::SdlHostConfig config;
    config.headless = true;
    config.screenWidth = 1920;
    config.screenHeight = 1080;
    config.dpi = 160;
    config.dataDir = data;
    config.assets = FACEMATCH_BENCH_ASSETS;
    platform::SdlHost host(config);
    engine::Engine* e = nullptr;
    if (!Open(host, e) || !ReachMenu(host, false)) return 1;
    shell::GameController::gameController->ClickToSelectStage(1);
    const float dt = 1.0f / 20.0f;
    int played = 0;
    for (int frame = 0; played < games && frame < games * 2000; ++frame) {
        Step(host, dt, false);
        game::GameLogit* g = Game(*e);
        if (!g) continue;
        if (g->playExist && g->clickable) g->ClickToCheckCorrectFace(frame % 3 != 0);
        if (g->group_result && g->group_result->IsShown()) {
            ++played;
            if (played == 1 || played == 10 || played == games || std::getenv("FACEMATCH_RSS_EVERY_GAME")) {
                // The game's record is written by then: what is measured is what stays, not a
                // write in flight.
                profiles::DataController::WaitForBackgroundWork();
                std::printf("rss_after_%d_mb %.1f\n", played, ResidentMb());
                // What the caches hold of it.
                const platform::SdlRenderer& r = host.Renderer();
                std::printf(
                    "pictures_after_%d_mb %.1f\npieces_after_%d_mb %.1f\ntexts_after_%d_mb %.1f\n"
                    "decoded_after_%d_mb %.1f\n",
                    played, r.PictureBytes() / 1048576.0, played, r.PieceBytes() / 1048576.0, played,
                    r.TextBytes() / 1048576.0, played, host.Assets().DecodedBytes() / 1048576.0);
            }
            std::fflush(stdout);
            if (played == games) _exit(0);
            // The next stage, so that every group of faces is played in turn.
            g->ResetGame();
            g->StartGame(1 + played % 6);
        }
    }
    return played == games ? 0 : 1;
}

int Draw(int w, int h, int frames, const std::filesystem::path& data) {
    platform::SdlHostConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    config.dpi = 160;
    config.dataDir = data;
    config.assets = FACEMATCH_BENCH_ASSETS;
    platform::SdlHost host(config);
    engine::Engine* e = nullptr;
    if (!Open(host, e)) return 1;
    if (!ReachMenu(host, true)) return 1;
    shell::GameController::gameController->ClickToSelectStage(1);
    game::GameLogit* g = nullptr;
    for (int i = 0; i < 3000; ++i) {
        Step(host, 1.0f / 30.0f, true);
        g = Game(*e);
        if (g && g->playExist) break;
    }
    if (!g || !g->playExist) return 1;
    std::vector<double> times, presents;
    for (int i = 0; i < frames; ++i) {
        e->Frame(1.0f / 60.0f);
        auto start = Clock::now();
        host.Renderer().Draw(*e);
        auto drawn = Clock::now();
        host.Present();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        presents.push_back(std::chrono::duration<double, std::milli>(Clock::now() - drawn).count());
    }
    std::sort(times.begin(), times.end());
    std::sort(presents.begin(), presents.end());
    std::printf("draw_median_ms %.2f\ndraw_max_ms %.2f\npresent_median_ms %.2f\nimages %d\ntexts %d\n",
                times[times.size() / 2], times.back(), presents[presents.size() / 2], host.Renderer().LastStats().images,
                host.Renderer().LastStats().texts);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "rss") == 0) return Rss(argv[2], std::max(1, std::atoi(argv[3])));
    int w = 0, h = 0;
    if (argc == 5 && std::strcmp(argv[1], "draw") == 0 && std::sscanf(argv[2], "%dx%d", &w, &h) == 2)
        return Draw(w, h, std::max(1, std::atoi(argv[3])), argv[4]);
    std::fprintf(stderr, "usage: bench_game rss DATA_DIR GAMES | bench_game draw WxH FRAMES DATA_DIR\n");
    return 2;
}
