// Whichever way the game ends while its save file is being written, every game asked to be
// saved is in the file afterwards.
#include "app/way_out.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sdl/sdl_host.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;
using profiles::DataController;

// Runs the game in a forked child, lets it ask for two saves in its first frame and then end in
// one of six ways, and has the parent read the save file back. The child can report only through
// its exit code, since it shares no memory with the test after the fork. The proof is a count: the
// first player starts each case with 1,000 games and must end it with 1,002.
enum class Way { WindowClosed, Exit, Terminated, Interrupted, Background, EndedBySystem };

profiles::PlayerRecords Game(int i) {
    return profiles::PlayerRecords("03/01/2024 10:" + std::to_string(10 + i % 50) + ":00", "face_01", 8, 2,
                                   std::vector<float>(10, 1.25f), std::vector<bool>(10, true),
                                   std::vector<std::string>(10, "face_01"));
}

// A store of 10 players with 1,000 games each: its writes take a while.
void WriteLargeStore(const fs::path& folder, int games) {
    std::vector<profiles::SavedProfile> players;
    for (int p = 0; p < 10; ++p) {
        players.push_back({"player " + std::to_string(p), "cat", std::vector<profiles::PlayerRecords>{}});
        for (int g = 0; g < games; ++g) players.back().list_records->push_back(Game(g));
    }
    // The entries point into players, so they are built once that vector has stopped growing; a
    // later push_back could move the profiles and leave the pointers dangling.
    std::vector<profiles::SaveFileCodec::Entry> entries;
    for (int p = 0; p < 10; ++p) entries.push_back({p + 1, &players[static_cast<std::size_t>(p)]});
    ASSERT_TRUE(profiles::SaveFile::Write(folder / "playerInfo.dat", profiles::SaveFileCodec::Encode(entries), false).ok);
    // Id 1 is the first player (p = 0, id p + 1), so the child's two saves go to the entry the
    // test counts.
    std::ofstream(folder / "settings.json") << "{\"id\": 1}\n";
}

// The game's start and end around two saves asked for while the first one's write runs.
int Child(Way way, const fs::path& folder) {
    platform::SdlHostConfig o;
    o.headless = true;
    o.screenWidth = 320;
    o.screenHeight = 240;
    o.dataDir = folder;
    platform::SdlHost host(o);
    app::WritesOnEveryWayOut writes(host);
    DataController::BeginLoadPlayerData(host.DataFolder());
    std::string error;
    if (!host.Init(error)) return 3;
    if (!DataController::LoadPlayerData() || !DataController::GetDefaultPlayerData()) return 4;
    int frame = 0;
    host.beforeFrame = [&](engine::Engine&) {
        // _Exit runs no destructors and no exit handlers, so in these two cases both saves have to
        // be in the file before this hook is called a second time.
        if (++frame == 2) {
            // The phone kills the app after it was told it goes to the background.
            if (way == Way::Background || way == Way::EndedBySystem) std::_Exit(0);
            return;
        }
        if (frame != 1) return;
        DataController::SaveRecordOfCurrentUser(Game(1));
        DataController::SaveRecordOfCurrentUser(Game(2));
        SDL_Event e{};
        switch (way) {
            case Way::WindowClosed: e.type = SDL_QUIT; break;
            // std::exit does not unwind the stack: host and writes are not destroyed here, so
            // their destructors cannot be what finishes the saves.
            case Way::Exit: std::exit(0);
            case Way::Terminated: std::raise(SIGTERM); return;
            case Way::Interrupted: std::raise(SIGINT); return;
            case Way::Background: e.type = SDL_APP_WILLENTERBACKGROUND; break;
            case Way::EndedBySystem: e.type = SDL_APP_TERMINATING; break;
        }
        SDL_PushEvent(&e);
    };
    host.Run();
    return 0;
}

TEST(WaysOut, EveryWayTheGameEndsDuringAWriteKeepsEveryGameAskedFor) {
    constexpr int kGames = 1000;
    const struct {
        Way way;
        const char* name;
    } cases[] = {{Way::WindowClosed, "the window closed, main returns"},
                 {Way::Exit, "std::exit from a frame"},
                 {Way::Terminated, "SIGTERM"},
                 {Way::Interrupted, "SIGINT"},
                 {Way::Background, "gone to the background, then killed"},
                 {Way::EndedBySystem, "ended by the system, then killed"}};
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fs::temp_directory_path() / ("facematch-way-out-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteLargeStore(folder, kGames);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // _Exit keeps the child from going on with the test program or its exit handlers; with the
        // window closed, the saves must therefore be finished by the time Child returns.
        if (child == 0) std::_Exit(Child(c.way, folder));
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by its signal fails here, so SIGTERM and SIGINT have to lead to a normal
        // exit with 0. Code 3 means Init failed, 4 that no player was loaded.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        const auto bytes = profiles::SaveFile::Read(folder / "playerInfo.dat");
        ASSERT_TRUE(bytes);
        const auto store = profiles::SaveFileCodec::Decode(*bytes);
        ASSERT_TRUE(store && !store->empty());
        EXPECT_EQ((*store)[0].profile.list_records->size(), static_cast<std::size_t>(kGames + 2))
            << "every game asked to be saved is in the file";
        fs::remove_all(folder);
    }
}

}  // namespace
