// A stand-in for the game's save path, for trying to lose data from outside: it plays games as
// one player on a shared data folder, taking the folder's lock as the game does, and prints
// what the result screen would say about each game's save ("saving N", "saved N").
//
//   save_tries game DIR PLAYER GAMES PAUSE_MS [--no-lock]
//   save_tries store FILE PLAYERS GAMES_EACH          (a store to start from)
//   save_tries count FILE PLAYER                      (games of PLAYER in FILE; -1: unreadable)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/services.hpp"
#include "engine/testing/fixture.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/data_folder_lock.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;
using profiles::DataController;

profiles::PlayerRecords Game(const std::string& date) {
    return profiles::PlayerRecords(date, "face_01", 8, 2, std::vector<float>(10, 1.25f), std::vector<bool>(10, true),
                                   std::vector<std::string>(10, "face_01"));
}

int Store(const fs::path& file, int players, int games) {
    std::vector<profiles::SavedProfile> ps;
    for (int p = 0; p < players; ++p) {
        ps.push_back({"player " + std::to_string(p + 1), "cat", std::vector<profiles::PlayerRecords>{}});
        for (int g = 0; g < games; ++g) ps.back().list_records->push_back(Game("start " + std::to_string(g)));
    }
    std::vector<profiles::SaveFileCodec::Entry> entries;
    for (int p = 0; p < players; ++p) entries.push_back({p + 1, &ps[static_cast<std::size_t>(p)]});
    return profiles::SaveFile::Write(file, profiles::SaveFileCodec::Encode(entries), false).ok ? 0 : 1;
}

int Count(const fs::path& file, int32_t player) {
    const auto bytes = profiles::SaveFile::Read(file);
    const auto store = bytes ? profiles::SaveFileCodec::Decode(*bytes) : std::nullopt;
    if (!store) return std::printf("-1\n"), 0;
    for (const auto& p : *store)
        if (p.id == player) return std::printf("%zu\n", p.profile.list_records ? p.profile.list_records->size() : 0), 0;
    return std::printf("0\n"), 0;
}

const char* StateName() {
    switch (DataController::GetSaveState()) {
        case DataController::SaveState::Saved: return "saved";
        case DataController::SaveState::Saving: return "saving";
        case DataController::SaveState::NotSaved: return "notsaved";
    }
    return "?";
}

int Play(const fs::path& folder, int32_t player, int games, int pauseMs, bool lock) {
    engine::testing::Fixture f;
    // The fixture's data folder stands for the shared one.
    fs::remove_all(f.DataFolder());
    fs::create_directory_symlink(fs::absolute(folder), f.DataFolder());
    std::optional<profiles::DataFolderLock> held;
    if (lock && profiles::DataFolderLock::Take(folder, held, nullptr, std::chrono::milliseconds(1500)) ==
                    profiles::DataFolderLock::Outcome::HeldByAnother) {
        DataController::SetReadOnly(true);
        std::printf("read-only\n");
    }
    DataController::SetBackgroundWork(true);
    DataController::LoadPlayerData();
    DataController::SetDefaultUser(player);
    if (!DataController::GetDefaultPlayerData()) return std::printf("no player %d\n", player), 1;
    for (int i = 0; i < games; ++i) {
        DataController::SaveRecordOfCurrentUser(Game("p" + std::to_string(player) + " game " + std::to_string(i)));
        std::printf("asked %d\n", i);
        std::fflush(stdout);
        std::string shown;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(pauseMs);
        do {
            DataController::Update();
            if (shown != StateName()) {
                shown = StateName();
                std::printf("%s %d\n", shown.c_str(), i);
                std::fflush(stdout);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < until);
    }
    DataController::EndBackgroundWork();
    std::printf("end %s\n", StateName());
    std::fflush(stdout);
    fs::remove(f.DataFolder());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() >= 5 && a[0] == "game")
        return Play(a[1], std::stoi(a[2]), std::stoi(a[3]), std::stoi(a[4]), !(a.size() > 5 && a[5] == "--no-lock"));
    if (a.size() == 4 && a[0] == "store") return Store(a[1], std::stoi(a[2]), std::stoi(a[3]));
    if (a.size() == 3 && a[0] == "count") return Count(a[1], std::stoi(a[2]));
    std::fputs("usage: save_tries game DIR PLAYER GAMES PAUSE_MS [--no-lock] | store FILE PLAYERS GAMES | count FILE PLAYER\n",
               stderr);
    return 2;
}
