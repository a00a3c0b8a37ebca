// The player store: every profile and record of the device, the default player, the save file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "profiles/player_map.hpp"
#include "profiles/player_records.hpp"

namespace engine {
struct Sprite;
}

namespace profiles {

// A static service: one per process, its state lives for the whole run, and every change
// rewrites the save file at once. Called on the main thread only.
class DataController {
public:
    // All profiles, in their sequence; empty until LoadPlayerData reads the save file.
    static inline PlayerMap list_data;

    // Reads the save file into list_data; true when a store was read. Logs the data folder,
    // then "No file" when there is none, or "No Data" (and empties the map) when it cannot be read.
    static bool LoadPlayerData();
    // Creates a profile with no records under the largest id + 1, makes it the default player
    // and writes the file. False, with nothing changed, for an empty name, a full store
    // (100 profiles) or when the largest id is already the largest 32-bit integer.
    static bool SaveUsername(const std::string& name, const std::string& avatarName);
    // Replaces name and avatar of that profile and writes the file; nothing for an empty name.
    static void EditUsername(int32_t id, const std::string& name, const std::string& avatarName);
    // Appends the record to the default player's records and writes the file.
    static void SaveRecordOfCurrentUser(PlayerRecords record);
    // Removes the default player (if any), writes the file, removes the settings key "id".
    static void DeleteDefaultUser();
    // Stores the id under the settings key "id"; neither checks it nor writes the file.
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

    // The data folder followed by "/playerInfo.dat".
    static std::filesystem::path SavePath();
    // The store as at start-up: an empty map and nothing known of the save file.
    static void ResetForTests();

    static constexpr std::size_t kMaxProfiles = 100;

private:
    enum class FileState { Unknown, Absent, Good, Unreadable };

    static void WriteFile();
    static inline FileState file_state_ = FileState::Unknown;
};

}  // namespace profiles
