// A player's profile and the operations the screens call on it.
#include "profiles/player_data.hpp"

#include <algorithm>

#include "engine/services.hpp"
#include "profiles/comparator_date.hpp"
#include "culture/invariant_upper_case.hpp"

namespace profiles {

PlayerData::PlayerData(std::string name, std::string avatarName)
    : SavedProfile{std::move(name), std::move(avatarName), std::vector<PlayerRecords>{}} {}

void PlayerData::SortRecordsByDate() {
    if (!list_records) return;
    Changed();
    const Comparator_Date comparator;
    std::sort(list_records->begin(), list_records->end(),
              [&](const PlayerRecords& x, const PlayerRecords& y) { return comparator.Compare(x, y) < 0; });
}

std::shared_ptr<const engine::Sprite> PlayerData::GetSpriteAvatar() const {
    if (!avatarName || avatarName->empty()) return nullptr;
    const std::string& file = *avatarName;
    if (file.find_first_of("/\\:") != std::string::npos || file.find('\0') != std::string::npos ||
        file.find("..") != std::string::npos) {
        return nullptr;
    }
    return engine::Resources().LoadSprite("avatar/" + file);
}

int32_t PlayerData::CompareTo(const PlayerData& other) const {
    if (!name || !other.name) return name ? 1 : (other.name ? -1 : 0);
    return culture::InvariantUpperCase::CompareOrdinalIgnoreCase(*name, *other.name);
}

}  // namespace profiles
