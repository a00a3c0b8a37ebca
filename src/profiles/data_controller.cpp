// The player store's operations, in the order the screens rely on, and its save-file writes.
#include "profiles/data_controller.hpp"

#include <limits>
#include <system_error>

#include "engine/services.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace profiles {

namespace {

constexpr std::string_view kDefaultKey = "id";

}  // namespace

std::filesystem::path DataController::SavePath() { return engine::App().DataFolder() / "playerInfo.dat"; }

void DataController::ResetForTests() {
    list_data.Clear();
    file_state_ = FileState::Unknown;
}

bool DataController::LoadPlayerData() {
    const std::filesystem::path folder = engine::App().DataFolder();
    engine::Log(folder.string());
    const std::filesystem::path path = SavePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        engine::Log("No file");
        file_state_ = FileState::Absent;
        return false;
    }
    std::string error;
    const auto bytes = SaveFile::Read(path, &error);
    auto profiles = bytes ? SaveFileCodec::Decode(*bytes, &error) : std::nullopt;
    if (!profiles) {
        engine::Log("No Data");
        engine::Log("The save file cannot be read: " + error);
        list_data.Clear();
        file_state_ = FileState::Unreadable;
        return false;
    }
    PlayerMap loaded;
    for (auto& p : *profiles) loaded.Add(p.id, std::make_unique<PlayerData>(std::move(p.profile)));
    list_data = std::move(loaded);
    file_state_ = FileState::Good;
    return true;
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
    WriteFile();
}

void DataController::SaveRecordOfCurrentUser(PlayerRecords record) {
    PlayerData* player = GetDefaultPlayerData();
    if (!player) {
        engine::Log("Cannot save the record: there is no default player");
        return;
    }
    if (!player->list_records) player->list_records.emplace();
    player->list_records->push_back(std::move(record));
    WriteFile();
}

void DataController::DeleteDefaultUser() {
    if (engine::Settings().HasKey(kDefaultKey)) list_data.Remove(GetDefaultUserID());
    WriteFile();
    engine::Settings().DeleteKey(kDefaultKey);
}

void DataController::SetDefaultUser(int32_t id) { engine::Settings().SetInt(kDefaultKey, id); }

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

void DataController::WriteFile() {
    const std::filesystem::path path = SavePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (file_state_ == FileState::Unknown) {
        // Never loaded this run: find out what is there before anything replaces it.
        const auto bytes = SaveFile::Read(path);
        if (!std::filesystem::exists(path, ec)) {
            file_state_ = FileState::Absent;
        } else {
            file_state_ = bytes && SaveFileCodec::Decode(*bytes) ? FileState::Good : FileState::Unreadable;
        }
    }
    if (file_state_ == FileState::Unreadable) {
        // The history in an unreadable file is kept under another name before the first write.
        std::string error;
        const auto aside = SaveFile::CopyAside(path, "unreadable", &error);
        if (!aside) {
            engine::Log("Cannot keep the unreadable save file aside, so it is not replaced: " + error);
            return;
        }
        engine::Log("The unreadable save file was kept as " + aside->string());
    }
    std::vector<SaveFileCodec::Entry> entries;
    entries.reserve(list_data.Count());
    for (const auto& e : list_data) entries.push_back({e.key, e.value.get()});
    const auto result = SaveFile::Write(path, SaveFileCodec::Encode(entries), file_state_ == FileState::Good);
    if (!result.ok) {
        engine::Log("Cannot write the save file: " + result.error);
        return;
    }
    if (!result.warning.empty()) engine::Log("Save file written, " + result.warning);
    file_state_ = FileState::Good;
}

}  // namespace profiles
