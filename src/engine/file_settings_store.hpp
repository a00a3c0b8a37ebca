// Settings persisted as settings.json in the data folder, rewritten atomically on every change.
#pragma once

#include <filesystem>

#include "engine/memory_settings_store.hpp"

namespace engine {

class FileSettingsStore final : public MemorySettingsStore {
public:
    // Reads the file; a missing one starts empty, an unreadable one is moved aside (logged).
    explicit FileSettingsStore(std::filesystem::path file);
    const std::filesystem::path& File() const { return file_; }

private:
    void Changed() override;
    std::filesystem::path file_;
};

}  // namespace engine
