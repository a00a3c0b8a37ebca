// The player store's operations, in the order the screens rely on, and its save-file reads and writes.
#include "profiles/data_controller.hpp"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <unordered_map>

#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace profiles {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefaultKey = "id";
// How often a sleeping frame loop wakes to collect a read or write under way.
constexpr double kPollSeconds = 0.03;

using ProfileCopy = std::shared_ptr<const SavedProfile>;

// The copies a write encodes, one per profile, made again only when the profile changed. A copy
// shares its records with the live profile (RecordList), so it costs a pointer per record; a
// record changed later is the live profile's own, and the copy keeps what it was.
struct CachedCopy {
    uint64_t revision = 0;
    ProfileCopy copy;
};
std::unordered_map<uint64_t, CachedCopy>& Copies() {
    static std::unordered_map<uint64_t, CachedCopy> copies;
    return copies;
}

bool SameAs(const SavedProfile& copy, const PlayerData& live) {
    // Besides the revision, which counts the changes made through the store: a record changed
    // in place is no longer the one the copy shares, so this catches every change.
    return copy.name == live.name && copy.avatarName == live.avatarName &&
           copy.list_records.has_value() == live.list_records.has_value() &&
           (!copy.list_records || copy.list_records->SharesAll(*live.list_records));
}

ProfileCopy CopyOf(const PlayerData& live) {
    return std::make_shared<const SavedProfile>(static_cast<const SavedProfile&>(live));
}

std::vector<std::pair<int32_t, ProfileCopy>> TakeSnapshot(const PlayerMap& map) {
    auto& copies = Copies();
    std::unordered_map<uint64_t, CachedCopy> next;
    next.reserve(map.Count());
    std::vector<std::pair<int32_t, ProfileCopy>> snapshot;
    snapshot.reserve(map.Count());
    for (const auto& e : map) {
        const PlayerData* live = e.value.get();
        const auto it = copies.find(live->Serial());
        CachedCopy cached;
        if (it != copies.end() && it->second.revision == live->Revision() && SameAs(*it->second.copy, *live)) {
            cached = std::move(it->second);
        } else {
            cached = {live->Revision(), CopyOf(*live)};
        }
        snapshot.emplace_back(e.key, cached.copy);
        next.emplace(live->Serial(), std::move(cached));
    }
    copies = std::move(next);
    return snapshot;
}

DataController::SaveProblem Classify(int error_number) {
    switch (error_number) {
        case EROFS:
        case EACCES:
        case EPERM: return DataController::SaveProblem::ReadOnly;
        case ENOSPC:
        case EDQUOT: return DataController::SaveProblem::DiskFull;
        default: return DataController::SaveProblem::Other;
    }
}

}  // namespace

// What a read of the save file found; filled off the main thread, applied on it.
struct DataController::LoadResult {
    std::string folder;
    bool exists = false;
    std::optional<std::vector<SaveFileCodec::Profile>> profiles;
    std::string error;
    std::vector<std::string> unread;
    bool finished = false;  // set on the main thread when the follow-up ran
    // The writes' copies of the profiles read, sharing their records: made where the records
    // were just made, so that the main thread, which takes them, need not touch every record.
    std::vector<ProfileCopy> copies;
    std::optional<SaveFile::FileIdentity> identity;  // of the file read

    void Read(const fs::path& path) {
        try {
            ReadOrThrow(path);
        } catch (const std::exception& e) {
            // Out of memory for a huge store, say: the file is unreadable to this run, and kept.
            profiles.reset();
            copies.clear();
            error = std::string("cannot decode it: ") + e.what();
        }
    }
    void ReadOrThrow(const fs::path& path) {
        std::error_code ec;
        exists = fs::exists(path, ec);
        if (!exists) return;
        // A file too large or of the wrong kind is still the one this run found there.
        profiles = SaveFileCodec::Load(path, &error, &unread, &identity);
        if (!profiles) return;
        copies.reserve(profiles->size());
        for (const auto& p : *profiles) copies.push_back(std::make_shared<const SavedProfile>(p.profile));
    }
};

// What a write did; filled off the main thread, applied on it.
struct DataController::WriteOutcome {
    uint64_t changes = 0;  // the changes the write covers
    bool ok = false;
    SaveProblem problem = SaveProblem::None;
    FileState state = FileState::Unknown;  // what lies at the save path afterwards
    bool unread_kept = false;              // the file with what was not read is kept aside
    bool changed_kept = false;             // a file changed by another program was kept aside
    // In: the file this run read or wrote last; out: the one in place afterwards.
    bool identity_known = false;
    std::optional<SaveFile::FileIdentity> identity;
    std::vector<std::string> log;

    void Write(const fs::path& path, const std::vector<std::pair<int32_t, ProfileCopy>>& snapshot,
               const std::vector<std::string>& unread) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        const auto status = fs::status(path, ec);
        if (fs::is_directory(status)) {
            // A folder in the save file's place is never replaced. Anything else that is not a
            // regular file (a pipe, a device) counts as unreadable and is kept aside (KeptAsidePolicy).
            problem = SaveProblem::NotAFile;
            log.push_back("Cannot write the save file: " + path.string() + " is not a file");
            return;
        }
        const auto kept = KeptAsidePolicy::Apply(path, unread, state, identity_known, identity, log);
        if (!kept.replace) {
            problem = Classify(kept.error_number);
            return;
        }
        if (kept.kept) unread_kept = true;
        if (beforeEncodeForTests) beforeEncodeForTests();
        std::vector<SaveFileCodec::Entry> entries;
        entries.reserve(snapshot.size());
        for (const auto& [id, copy] : snapshot) entries.push_back({id, copy.get()});
        SaveFile::WriteOptions options;
        options.keep_backup = state == FileState::Good;
        // Only a file that still loads becomes the backup; asked only of a file this run did not
        // read or write itself.
        options.loads = [](std::span<const uint8_t> bytes) { return SaveFileCodec::Decode(bytes).has_value(); };
        options.check_expected = identity_known;
        options.expected = identity;
        // Encoded as it is written: the file's bytes are never all in memory at once.
        const auto result = SaveFile::Write(
            path, [&](const SaveFile::Sink& sink) { SaveFileCodec::Encode(entries, sink); }, options);
        if (result.changed_kept_as) {
            changed_kept = true;
            log.push_back("The save file was changed by another program since this game read or wrote it; it was kept as " +
                          result.changed_kept_as->string());
        }
        if (result.unreadable_kept_as)
            log.push_back("The save file no longer loads; it was kept as " + result.unreadable_kept_as->string() +
                          " and the backup left as it was");
        if (!result.ok) {
            problem = Classify(result.error_number);
            log.push_back("Cannot write the save file: " + result.error);
            return;
        }
        if (!result.warning.empty()) log.push_back("Save file written, " + result.warning);
        state = FileState::Good;
        identity_known = true;
        identity = result.written;
        ok = true;
    }
};

fs::path DataController::SavePath() { return SavePathIn(engine::App().DataFolder()); }

fs::path DataController::SavePathIn(const fs::path& dataFolder) { return dataFolder / "playerInfo.dat"; }

SaveWorker& DataController::Worker() {
    if (!worker_) worker_ = std::make_unique<SaveWorker>();
    return *worker_;
}

void DataController::ResetForTests() {
    if (worker_) {
        worker_->Discard();
        worker_->SetBackground(false);
    }
    list_data.Clear();
    fileState_ = FileState::Unknown;
    unread_.clear();
    load_.reset();
    changes_ = 0;
    saved_ = 0;
    writing_ = false;
    writes_ = 0;
    failure_ = SaveProblem::None;
    keptRecords_.clear();
    Copies().clear();
    identityKnown_ = false;
    identity_.reset();
    changedKeptAside_ = false;
    readOnly_ = false;
    beforeEncodeForTests = nullptr;
}

void DataController::SetBackgroundWork(bool background) {
    if (background && !exitHook_) {
        exitHook_ = true;
        // What a write uses is made now, before the hook: statics made later are destroyed
        // before it runs (a write of a one-game store to nowhere makes the codec's tables).
        Copies();
        SavedProfile warm{"", "",
                          std::vector<PlayerRecords>{PlayerRecords("", "", 0, 0, std::vector<float>{1.0f},
                                                                   std::vector<bool>{true}, std::vector<std::string>{""})}};
        const SaveFileCodec::Entry entry{1, &warm};
        SaveFileCodec::Decode(SaveFileCodec::Encode(std::span(&entry, 1)));
        std::atexit([] {
            // std::exit from anywhere: the writes asked for end before the statics do. Not on the
            // worker itself, which cannot wait for itself.
            if (worker_ && !worker_->OnWorkerThread()) {
                try {
                    EndBackgroundWork();
                } catch (...) {
                }
            }
        });
    }
    Worker().SetBackground(background);
}

void DataController::EndBackgroundWork() {
    if (!worker_) return;
    FinishWrites();
    worker_.reset();  // joins its thread; work asked for later runs at once
}

void DataController::BeginLoadPlayerData() { BeginLoadPlayerData(engine::App().DataFolder()); }

void DataController::BeginLoadPlayerData(const fs::path& dataFolder) {
    if (!worker_ || !worker_->Background() || load_) return;
    auto result = std::make_shared<LoadResult>();
    result->folder = dataFolder.string();
    load_ = result;
    Worker().Post([result, path = SavePathIn(dataFolder)] { result->Read(path); }, [result] { result->finished = true; });
}

bool DataController::IsLoadingPlayerData() {
    Update();
    return load_ && !load_->finished;
}

void DataController::WaitForBackgroundWork() {
    if (worker_) worker_->WaitIdle();
}

void DataController::Update() {
    if (worker_) worker_->Collect();
    // A host that sleeps while nothing changes looks again soon for the work under way.
    if (writing_ || (load_ && !load_->finished)) engine::Engine::RequestFrameIn(kPollSeconds);
}

bool DataController::LoadPlayerData() {
    std::shared_ptr<LoadResult> result = std::move(load_);
    load_.reset();
    if (!result) {
        result = std::make_shared<LoadResult>();
        result->folder = engine::App().DataFolder().string();
        result->Read(SavePath());
        result->finished = true;
    }
    while (!result->finished) {
        Worker().WaitIdle();
        Update();
    }
    return ApplyLoad(*result);
}

bool DataController::ApplyLoad(LoadResult& result) {
    engine::Log(result.folder);
    if (!result.exists) {
        identityKnown_ = true;
        identity_.reset();
        engine::Log("No file");
        fileState_ = FileState::Absent;
        return false;
    }
    identityKnown_ = true;
    identity_ = result.identity;
    if (!result.profiles) {
        engine::Log("No Data");
        engine::Log("The save file cannot be read: " + result.error);
        list_data.Clear();
        fileState_ = FileState::Unreadable;
        return false;
    }
    PlayerMap loaded;
    auto& copies = Copies();
    copies.clear();
    copies.reserve(result.profiles->size());
    for (std::size_t i = 0; i < result.profiles->size(); ++i) {
        auto& p = (*result.profiles)[i];
        PlayerData* live = loaded.Add(p.id, std::make_unique<PlayerData>(std::move(p.profile)));
        // Ready for the first write, which ends a game: no profile is copied then.
        if (live && i < result.copies.size())
            copies.emplace(live->Serial(), CachedCopy{live->Revision(), std::move(result.copies[i])});
    }
    list_data = std::move(loaded);
    unread_ = std::move(result.unread);
    fileState_ = unread_.empty() ? FileState::Good : FileState::Hidden;
    return true;
}

DataController::StartScreen DataController::ResolveDefaultPlayer() {
    if (GetDefaultPlayerData()) return StartScreen::MainMenu;
    auto& settings = engine::Settings();
    std::string stale = "none";
    if (settings.HasKey(kDefaultKey)) {
        constexpr int32_t kText = std::numeric_limits<int32_t>::min();
        const int32_t value = settings.GetInt(kDefaultKey, kText);
        stale = value != kText ? std::to_string(value) : "the text \"" + settings.GetString(kDefaultKey) + "\"";
    }
    if (list_data.Count() == 1) {
        const int32_t id = list_data.ElementAt(0).key;
        engine::Log("The default player (" + stale + ") is not in the save file: its only profile, " + std::to_string(id) +
                    ", is the default player now");
        SetDefaultUser(id);
        return StartScreen::MainMenu;
    }
    const bool had = settings.HasKey(kDefaultKey);
    if (had) settings.DeleteKey(kDefaultKey);
    if (list_data.Count() > 1) {
        engine::Log("The default player (" + stale + ") is not in the save file: the player chooses one of its " +
                    std::to_string(list_data.Count()) + " profiles");
        return StartScreen::ChooseProfile;
    }
    if (had) engine::Log("The default player (" + stale + ") is not in the save file, which holds no profile");
    return StartScreen::CreateAccount;
}

bool DataController::SaveUsername(const std::string& name, const std::string& avatarName) {
    if (name.empty() || list_data.Count() > kMaxProfiles - 1) return false;
    SortByID();
    int32_t id = 1;
    if (!list_data.Empty()) {
        const int32_t largest = list_data.ElementAt(list_data.Count() - 1).key;
        if (largest == std::numeric_limits<int32_t>::max()) {
            engine::Log("Cannot add a player: id " + std::to_string(largest) + " is in use, there is no larger id");
            return false;
        }
        id = std::max(largest + 1, 1);
    }
    list_data.Add(id, std::make_unique<PlayerData>(name, avatarName));
    WriteFile();
    engine::Settings().SetInt(kDefaultKey, id);
    AdoptKeptRecords();
    return true;
}

void DataController::EditUsername(int32_t id, const std::string& name, const std::string& avatarName) {
    if (name.empty()) return;
    PlayerData* player = list_data.Find(id);
    if (!player) {
        engine::Log("Cannot edit player " + std::to_string(id) + ": there is no such player");
        return;
    }
    player->name = name;
    player->avatarName = avatarName;
    player->Changed();
    WriteFile();
}

void DataController::SaveRecordOfCurrentUser(PlayerRecords record) {
    PlayerData* player = GetDefaultPlayerData();
    if (!player) {
        // Never dropped: the game waits in memory for the next player chosen or created.
        keptRecords_.push_back(std::move(record));
        engine::Log("Cannot save the record: there is no default player; the game is kept until a player is chosen");
        return;
    }
    AdoptKeptRecords();
    changedKeptAside_ = false;  // told for the write of this game
    if (!player->list_records) player->list_records.emplace();
    player->list_records->push_back(std::move(record));
    player->Changed();
    WriteFile();
}

void DataController::AdoptKeptRecords() {
    if (keptRecords_.empty()) return;
    PlayerData* player = GetDefaultPlayerData();
    if (!player) return;
    if (!player->list_records) player->list_records.emplace();
    const std::size_t count = keptRecords_.size();
    for (auto& record : keptRecords_) player->list_records->push_back(std::move(record));
    keptRecords_.clear();
    player->Changed();
    engine::Log(std::to_string(count) + (count == 1 ? " game kept" : " games kept") + " for want of a player went to player " +
                std::to_string(GetDefaultUserID()));
    WriteFile();
}

void DataController::DeleteDefaultUser() {
    if (engine::Settings().HasKey(kDefaultKey)) list_data.Remove(GetDefaultUserID());
    WriteFile();
    engine::Settings().DeleteKey(kDefaultKey);
}

void DataController::SetDefaultUser(int32_t id) {
    engine::Settings().SetInt(kDefaultKey, id);
    AdoptKeptRecords();
}

int32_t DataController::GetDefaultUserID() {
    auto& settings = engine::Settings();
    return settings.HasKey(kDefaultKey) ? settings.GetInt(kDefaultKey, -1) : -1;
}

PlayerData* DataController::GetDefaultPlayerData() {
    if (!engine::Settings().HasKey(kDefaultKey)) return nullptr;
    return list_data.Find(GetDefaultUserID());
}

std::string DataController::GetDefaultUsername() {
    const PlayerData* player = GetDefaultPlayerData();
    return player && player->name ? *player->name : std::string();
}

std::shared_ptr<const engine::Sprite> DataController::GetDefaultSpriteAvatar() {
    const PlayerData* player = GetDefaultPlayerData();
    return player ? player->GetSpriteAvatar() : nullptr;
}

void DataController::SortByID() { list_data.SortByKey(); }

void DataController::SortByName() { list_data.SortByValue(); }

DataController::SaveProblem DataController::GetSaveProblem() {
    if (!keptRecords_.empty()) return SaveProblem::NoPlayer;
    if (readOnly_ && changes_ > saved_) return SaveProblem::OpenElsewhere;
    return changes_ > saved_ ? failure_ : SaveProblem::None;
}

DataController::SaveState DataController::GetSaveState() {
    if (GetSaveProblem() != SaveProblem::None) return SaveState::NotSaved;
    return changes_ > saved_ ? SaveState::Saving : SaveState::Saved;
}

void DataController::WriteFile() {
    ++changes_;
    if (readOnly_) return;
    // A write under way takes no more changes: they go into the write that follows it.
    if (!writing_) StartWrite();
}

void DataController::StartWrite() {
    writing_ = true;
    auto outcome = std::make_shared<WriteOutcome>();
    outcome->changes = changes_;
    outcome->state = fileState_;
    outcome->identity_known = identityKnown_;
    outcome->identity = identity_;
    Worker().Post(
        [outcome, path = SavePath(), snapshot = TakeSnapshot(list_data), unread = unread_] {
            try {
                outcome->Write(path, snapshot, unread);
            } catch (const std::exception& e) {
                // Out of memory while encoding a huge store, say: a failed save like any other,
                // told on the result screen and tried again.
                outcome->ok = false;
                outcome->problem = SaveProblem::Other;
                outcome->log.push_back(std::string("Cannot write the save file: ") + e.what());
            }
        },
        [outcome] { FinishWrite(*outcome); });
}

void DataController::FinishWrite(const WriteOutcome& outcome) {
    for (const auto& line : outcome.log) engine::Log(line);
    writing_ = false;
    ++writes_;
    fileState_ = outcome.state;
    if (outcome.unread_kept) unread_.clear();
    if (outcome.identity_known) {
        identityKnown_ = true;
        identity_ = outcome.identity;
    }
    if (outcome.changed_kept) changedKeptAside_ = true;
    if (!outcome.ok) {
        failure_ = outcome.problem;
        return;
    }
    saved_ = std::max(saved_, outcome.changes);
    failure_ = SaveProblem::None;
    if (changes_ > saved_) StartWrite();
}

void DataController::RetryUnsaved() {
    Update();
    AdoptKeptRecords();
    if (changes_ > saved_ && !writing_ && !readOnly_) StartWrite();
}

void DataController::FinishWrites() {
    RetryUnsaved();
    while (writing_) {
        Worker().WaitIdle();
        Update();
    }
}

}  // namespace profiles
