// A profile's data as the save file holds it; PlayerData adds the store's operations to it.
#pragma once

#include <optional>
#include <string>

#include "profiles/record_list.hpp"

namespace profiles {

struct SavedProfile {
    std::optional<std::string> name;
    std::optional<std::string> avatarName;   // a file name inside the avatar folder, nothing more
    std::optional<RecordList> list_records;  // copies share the records

    bool operator==(const SavedProfile&) const = default;
};

}  // namespace profiles
