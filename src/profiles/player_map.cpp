// The ordered player map.
#include "profiles/player_map.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "culture/invariant_upper_case.hpp"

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
    // The order of CompareTo, with each name upper-cased once rather than at every comparison (a
    // sort of 10,000 profiles makes some 130,000): a null name has no key and sorts first.
    std::vector<std::optional<std::u16string>> keys(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        if (const auto& name = entries_[i].value->name) keys[i] = culture::InvariantUpperCase::UpperUnits(*name);
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<Entry> sorted;
    sorted.reserve(entries_.size());
    for (size_t i : order) sorted.push_back(std::move(entries_[i]));
    entries_ = std::move(sorted);
}

}  // namespace profiles
