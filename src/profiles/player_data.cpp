// A player's profile and the operations the screens call on it.
#include "profiles/player_data.hpp"

#include <algorithm>

#include "engine/services.hpp"
#include "profiles/comparator_date.hpp"
#include "culture/invariant_upper_case.hpp"

namespace profiles {

PlayerData::PlayerData(std::string name, std::string avatarName)
    : SavedProfile{std::move(name), std::move(avatarName), RecordList{}} {}

void PlayerData::SortRecordsByDate() {
    if (!list_records) return;
    // Comparator_Date's order, with each date read once rather than at every comparison: the
    // graphs sort on every drawing, and a player may have thousands of games.
    const RecordList& records = *list_records;  // read-only: writable access would unshare
    std::vector<DateKey> keys;
    keys.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) keys.push_back(Comparator_Date::Key(records[i], i));
    auto less = [](const DateKey& a, const DateKey& b) { return Comparator_Date::Compare(a, b) < 0; };
    if (std::is_sorted(keys.begin(), keys.end(), less)) return;
    Changed();  // the order reaches the save file with the next write
    std::sort(keys.begin(), keys.end(), less);
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const DateKey& k : keys) order.push_back(k.index);
    list_records->Permute(order);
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
