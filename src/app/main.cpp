// facematch: parses the host options, opens the window and runs the game's scenes.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/host_options.hpp"
#include "app/start_hooks.hpp"
#include "app/ui_tree.hpp"
#include "app/way_out.hpp"
#include "engine/services.hpp"
#include "platform/ble_central_factory.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "platform/sdl/sdl_log.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/data_folder_lock.hpp"
#include "scenes/scenes.hpp"

int main(int argc, char** argv) {
    // What goes wrong at start-up is reported through SDL's log, which a phone keeps.
    platform::SetUpLog();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::HostOptions options = app::ParseHostOptions(args);
    if (options.help) {
        std::fputs(app::HostUsage().c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        platform::LogError("facematch: " + options.error + "\n" + app::HostUsage());
        return 2;
    }
    platform::SdlHost host(options);
    // One game at a time writes a data folder: a second one opens read-only, or not at all,
    // as the player chooses; until then it writes nothing.
    std::optional<profiles::DataFolderLock> folderLock;
    std::string lockError;
    // The save tool holds it for the moment of a write: that is waited out.
    const bool folderInUse = profiles::DataFolderLock::Take(host.DataFolder(), folderLock, &lockError,
                                                            std::chrono::milliseconds(1500)) ==
                             profiles::DataFolderLock::Outcome::HeldByAnother;
    if (!folderLock && !folderInUse) platform::LogError("facematch: the data folder is not locked: " + lockError);
    if (folderInUse) {
        platform::LogError(std::string("facematch: ") + profiles::DataFolderLock::kHeldByAnother + " (" +
                           host.DataFolder().string() + "): it opens read-only if the player chooses so");
        host.SetReadOnlyData(true);
        profiles::DataController::SetReadOnly(true);
    }
    // The save file is read and written off the frame loop, and whichever way the program
    // ends from here on, the writes asked for finish first; its first read starts before SDL
    // does, so that a big store is in by the time the menu is built.
    app::WritesOnEveryWayOut writes(host);
    profiles::DataController::BeginLoadPlayerData(host.DataFolder());
    std::string error;
    if (!host.Init(error)) {
        platform::LogError("facematch: " + error);
        return 1;
    }
    auto ble = platform::MakeBleCentral({options.bluezBus});
    ble->logSink = [](std::string_view l) { platform::LogLine("ble: " + std::string(l)); };
    host.GetEngine().Services().ble = std::move(ble);
    // --language answers the first start's question, as the player would.
    if (!options.language.empty() && !engine::Settings().HasKey("language"))
        engine::Settings().SetString("language", options.language);
    // Coming back to the foreground writes again what could not be written.
    host.resumed = [] { profiles::DataController::RetryUnsaved(); };
    engine::SceneManager& scenes = host.GetEngine().Scenes();
    // Without a string table there is no game to show: say what is missing and where it was
    // looked for, and end with a failing status however the window is closed.
    if (const std::string missing = scenes::MissingAssets(host.AssetRoot()); !missing.empty()) {
        platform::LogError("facematch: " + missing);
        if (!host.HasFont()) {
            host.ShowMessageBox("facematch cannot start", missing);
            return 1;
        }
        scenes::RegisterMissingAssetsScene(scenes, missing);
        scenes.LoadScene(scenes::kMissingAssetsScene);
        host.Run();
        return 1;
    }
    scenes::RegisterScenes(scenes);
    if (folderInUse) {
        scenes::RegisterFolderInUseScene(
            scenes, host.DataFolder().string(),
            [&scenes] {
                engine::Log("Opened read-only: another game has the data folder open; nothing is saved");
                scenes.LoadScene(scenes::kStartupScene);
            },
            [] { engine::App().Quit(); });
        scenes.LoadScene(scenes::kFolderInUseScene);
    } else {
        scenes.LoadScene(scenes::kStartupScene);
    }
    // --play-stage, --press and --show-results, one after the other in the order given.
    host.beforeFrame = app::ChainStartHooks(options.start);
    std::unique_ptr<app::UiTreeWriter> uiTree;
    if (!options.uiTree.empty()) {
        uiTree = std::make_unique<app::UiTreeWriter>(options.uiTree);
        host.afterFrame = [&](engine::Engine& e) {
            const auto toWindow = [&](const engine::Rect& r) { return host.CanvasToWindow(r); };
            // The renderer draws in canvas units times the canvas scale.
            const auto textPlaced = [&](const engine::Text& t) -> std::optional<engine::Rect> {
                SDL_FRect at;
                const float s = e.CanvasScale();
                if (s <= 0 || !host.Renderer().TextPlacedAt(t, at)) return std::nullopt;
                return toWindow({at.x / s, at.y / s, at.w / s, at.h / s});
            };
            uiTree->Write(e, toWindow, textPlaced);
        };
    }
    // Leaving here, `writes` waits for the last write of the save file.
    return host.Run();
}
