// Settings kept in memory: the base of the file-backed store and the test stand-in.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/services.hpp"

namespace engine {

class MemorySettingsStore : public SettingsStore {
public:
    using Value = std::variant<int32_t, std::string>;
    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    const std::map<std::string, Value, std::less<>>& Values() const { return values_; }

protected:
    // Called after every change.
    virtual void Changed() {}
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
