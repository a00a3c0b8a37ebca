// The player store: every profile and record of the device, the default player, the save file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profiles/kept_aside_policy.hpp"
#include "profiles/player_map.hpp"
#include "profiles/player_records.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_worker.hpp"

namespace engine {
struct Sprite;
}

namespace profiles {

// A static service: one per process, its state lives for the whole run, and every change
// rewrites the save file. Called on the main thread only.
//
// The file is read and written by a SaveWorker: at once by default, and on a thread of its own
// once the host asks for it (SetBackgroundWork). Then a write encodes a copy of the store made
// on the main thread (only profiles that changed are copied again, and a copy shares the
// records rather than copying them), writes, flushes and renames
// it off the main thread, one write at a time; changes made while a write runs go into the next
// one. Log lines and results come back to the main thread in Update, in order.
class DataController {
public:
    // All profiles, in their sequence; empty until LoadPlayerData reads the save file.
    static inline PlayerMap list_data;

    // Reads the save file into list_data; true when a store was read. Logs the data folder,
    // then "No file" when there is none, or "No Data" (and empties the map) when it cannot be read.
    // Takes the result of BeginLoadPlayerData when one was begun, waiting for it if need be.
    static bool LoadPlayerData();
    // Creates a profile with no records under the largest id + 1, makes it the default player
    // and writes the file. False, with nothing changed, for an empty name, a full store
    // (100 profiles) or when the largest id is already the largest 32-bit integer.
    static bool SaveUsername(const std::string& name, const std::string& avatarName);
    // Replaces name and avatar of that profile and writes the file; nothing for an empty name.
    static void EditUsername(int32_t id, const std::string& name, const std::string& avatarName);
    // Appends the record to the default player's records and writes the file. Without a default
    // player the record is kept in memory and goes to the next player chosen or created.
    static void SaveRecordOfCurrentUser(PlayerRecords record);
    // Removes the default player (if any), writes the file, removes the settings key "id".
    static void DeleteDefaultUser();
    // Stores the id under the settings key "id"; does not check it. Records kept for want of a
    // player go to that player if it exists (which writes the file).
    static void SetDefaultUser(int32_t id);
    // The value under "id", or -1.
    static int32_t GetDefaultUserID();
    // The profile under the default id; null when there is no default or no such profile.
    static PlayerData* GetDefaultPlayerData();
    // The default player's name; empty when there is none.
    static std::string GetDefaultUsername();
    // The default player's avatar picture; null when there is none.
    static std::shared_ptr<const engine::Sprite> GetDefaultSpriteAvatar();
    // Ascending ids.
    static void SortByID();
    // By name (PlayerData::CompareTo), equal names keeping their order.
    static void SortByName();

    // --- the start: which screen a loaded store leads to ---
    enum class StartScreen { MainMenu, ChooseProfile, CreateAccount };
    // After LoadPlayerData: the main menu when the default player is in the store; when it is
    // not (a stale or missing "id"), the only profile becomes the default player, several
    // profiles ask the player to choose ("id" is removed), and none leads to account creation.
    static StartScreen ResolveDefaultPlayer();

    // --- what became of the latest changes, for the result screen ---
    // OpenElsewhere: this run is read-only, another game has the data folder open.
    enum class SaveProblem { None, NoPlayer, ReadOnly, DiskFull, NotAFile, Other, OpenElsewhere };
    // Why the store in memory holds games the save file does not: None when every change is
    // written (or its write still runs and nothing failed before).
    static SaveProblem GetSaveProblem();
    // Saved: the save file holds every change (its rename is done). Saving: a write of the
    // latest changes is under way and none has failed since. NotSaved: GetSaveProblem says why.
    enum class SaveState { Saved, Saving, NotSaved };
    static SaveState GetSaveState();
    // The save file found in place was not the one this run read or wrote last (another
    // device's copy, a restore): it was kept aside before the write of the latest game.
    static bool ChangedFileKeptAside() { return changedKeptAside_; }

    // --- read-only runs ---
    // A run that never writes the save file (another game holds the data folder): changes stay
    // in memory and GetSaveProblem says OpenElsewhere.
    static void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    static bool IsReadOnly() { return readOnly_; }

    // --- background work ---
    // Runs reads and writes on the worker's thread (the game) or at once (tools, tests).
    static void SetBackgroundWork(bool background);
    // Starts reading the save file in the background (nothing when work runs at once or a read
    // was already begun); LoadPlayerData takes the result.
    static void BeginLoadPlayerData();
    // The same for the save file of that data folder, which is the one the engine's application
    // service will name: the host starts the read before the window and the engine exist.
    static void BeginLoadPlayerData(const std::filesystem::path& dataFolder);
    // A read begun by BeginLoadPlayerData is still running.
    static bool IsLoadingPlayerData();
    // Blocks until the background work posted so far is done: for threads other than the main
    // one (the main scene's preparation waits so for the store).
    static void WaitForBackgroundWork();
    // Delivers finished work on the main thread: its log lines, results and the next write of
    // changes made meanwhile. Called once per frame; harmless at any time.
    static void Update();
    // Writes again what is not saved yet (after a failure, when the game resumes or starts a game).
    static void RetryUnsaved();
    // Waits for the last write and delivers its results: a clean exit calls it.
    static void FinishWrites();
    // Finishes every write asked for and ends the worker's thread; later writes run at once.
    // Every way out of the program comes here: the program calls it before it returns, and
    // once background work was asked for, an exit from anywhere (std::exit) does too, before
    // anything the writes use is destroyed.
    static void EndBackgroundWork();
    // Writes of the save file finished this run, failed ones included (tests, benchmarks).
    static uint64_t WriteCount() { return writes_; }

    // The data folder followed by "/playerInfo.dat".
    static std::filesystem::path SavePath();
    // The save file of a data folder.
    static std::filesystem::path SavePathIn(const std::filesystem::path& dataFolder);
    // The store as at start-up: an empty map, nothing known of the save file, work at once.
    static void ResetForTests();

    static constexpr std::size_t kMaxProfiles = 100;
    // Tests only: run by a write just before it encodes, on the thread that writes (to hold a
    // write under way, or to fail it as a full memory would).
    static inline std::function<void()> beforeEncodeForTests;

private:
    // What lies at the save path, as the kept-aside policy sees it.
    using FileState = KeptAsidePolicy::FileState;
    struct LoadResult;
    struct WriteOutcome;

    static void WriteFile();
    static void StartWrite();
    static void FinishWrite(const WriteOutcome& outcome);
    static bool ApplyLoad(LoadResult& result);
    static void AdoptKeptRecords();
    static SaveWorker& Worker();

    static inline FileState fileState_ = FileState::Unknown;
    static inline std::vector<std::string> unread_;  // what the loaded file holds that was not read
    // Made on first use; ended by EndBackgroundWork, never left to the statics' destruction.
    static inline std::unique_ptr<SaveWorker> worker_;
    static inline bool exitHook_ = false;
    // The identity of the save file this run read or wrote last (nullopt: there was none);
    // known once the file was looked at.
    static inline bool identityKnown_ = false;
    static inline std::optional<SaveFile::FileIdentity> identity_;
    static inline bool changedKeptAside_ = false;
    static inline bool readOnly_ = false;
    static inline std::shared_ptr<LoadResult> load_;  // a read begun in the background
    static inline uint64_t changes_ = 0;              // changes asked to be written
    static inline uint64_t saved_ = 0;                // changes the save file holds
    static inline bool writing_ = false;
    static inline uint64_t writes_ = 0;
    static inline SaveProblem failure_ = SaveProblem::None;  // of the latest write, until one succeeds
    static inline std::vector<PlayerRecords> keptRecords_;   // games that found no player
};

}  // namespace profiles
