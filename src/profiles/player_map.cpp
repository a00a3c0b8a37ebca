// The ordered player map.
#include "profiles/player_map.hpp"

#include <algorithm>

namespace profiles {

PlayerData* PlayerMap::Find(int32_t id) const {
    for (const Entry& e : entries_) {
        if (e.key == id) return e.value.get();
    }
    return nullptr;
}

PlayerData* PlayerMap::Add(int32_t id, std::unique_ptr<PlayerData> player) {
    if (!player || ContainsKey(id)) return nullptr;
    entries_.push_back({id, std::move(player)});
    return entries_.back().value.get();
}

bool PlayerMap::Remove(int32_t id) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void PlayerMap::SortByKey() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

void PlayerMap::SortByValue() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.value->CompareTo(*b.value) < 0; });
}

}  // namespace profiles
