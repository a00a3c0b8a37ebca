// A profile's data as the save file holds it; PlayerData adds the store's operations to it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profiles/player_records.hpp"

namespace profiles {

struct SavedProfile {
    std::optional<std::string> name;
    std::optional<std::string> avatarName;  // a file name inside the avatar folder, nothing more
    std::optional<std::vector<PlayerRecords>> list_records;

    bool operator==(const SavedProfile&) const = default;
};

}  // namespace profiles
