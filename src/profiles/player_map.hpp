// The store's map from player id to profile, keeping its entries in a sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "profiles/player_data.hpp"

namespace profiles {

// Enumeration, the entry at a position and the save file all follow the sequence. Adding
// appends, removing closes the gap, sorting rebuilds it. Profiles are held by pointer, so a
// PlayerData stays where it is (and references to it valid) until its entry is removed.
class PlayerMap {
public:
    struct Entry {
        int32_t key = 0;
        std::unique_ptr<PlayerData> value;
    };

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const Entry& ElementAt(std::size_t index) const { return entries_[index]; }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    bool ContainsKey(int32_t id) const { return Find(id) != nullptr; }
    // The profile under that id, or null.
    PlayerData* Find(int32_t id) const;
    // Appends a profile under a new id; null (and nothing added) when the id is taken.
    PlayerData* Add(int32_t id, std::unique_ptr<PlayerData> player);
    // Takes the entry out, leaving the others in their order; false when there was none.
    bool Remove(int32_t id);
    void Clear() { entries_.clear(); }

    // Ascending ids.
    void SortByKey();
    // By the profiles' CompareTo; equal names keep their order.
    void SortByValue();

private:
    std::vector<Entry> entries_;
};

}  // namespace profiles
