// Settings kept in memory.
#include "engine/memory_settings_store.hpp"

namespace engine {

// Keeps typed values in one map and reports changes through the Changed hook, which runs after the
// map is updated so that an override sees the new state.
bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    // A value stored as a string is not converted; it yields the fallback, just like a missing
    // key.
    if (it == values_.end() || !std::holds_alternative<int32_t>(it->second)) return fallback;
    return std::get<int32_t>(it->second);
}

void MemorySettingsStore::SetInt(std::string_view key, int32_t value) {
    // Replaces any earlier value, even one of the other type.
    values_[std::string(key)] = value;
    Changed();
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(fallback);
    return std::get<std::string>(it->second);
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    Changed();
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a missing key does not trigger Changed.
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

}  // namespace engine
