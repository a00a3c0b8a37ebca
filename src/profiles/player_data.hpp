// One player's profile: a name, an avatar picture and the records of the games played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "profiles/saved_profile.hpp"

namespace engine {
struct Sprite;
}

namespace profiles {

// The fields (name, avatarName, list_records) are SavedProfile's, in the save file's order.
class PlayerData : public SavedProfile {
public:
    // A profile with both names and a new, empty record list.
    PlayerData(std::string name, std::string avatarName);
    // A profile as the save file held it.
    explicit PlayerData(SavedProfile saved) : SavedProfile(std::move(saved)) {}

    // Sorts list_records by date with Comparator_Date (unstable); nothing without a list.
    void SortRecordsByDate();
    // The picture at "avatar/" + avatarName; null when there is none, or when avatarName is not
    // a plain file name (a path separator or "..": a name from a file never leaves the folder).
    std::shared_ptr<const engine::Sprite> GetSpriteAvatar() const;
    // Negative, zero or positive as this name sorts before, with or after the other's:
    // case-insensitive ordinal order of UTF-16 units; a null name sorts first.
    int32_t CompareTo(const PlayerData& other) const;

    // Counts the changes made through the store and SortRecordsByDate, so that the copy the
    // save file is written from is made again only for profiles that changed.
    void Changed() { ++revision_; }
    uint64_t Revision() const { return revision_; }
    // Unique to this profile object for the whole run, unlike its address.
    uint64_t Serial() const { return serial_; }

private:
    static uint64_t NextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
    uint64_t revision_ = 0;
    uint64_t serial_ = NextSerial();
};

}  // namespace profiles
