// Settings persisted as settings.json in the data folder, rewritten atomically on every change.
#pragma once

#include <filesystem>

#include "engine/memory_settings_store.hpp"

namespace engine {

class FileSettingsStore final : public MemorySettingsStore {
public:
    // Reads the file; a missing one starts empty, an unreadable one is moved aside (logged).
    // A read-only store never writes or moves the file: changes live for the run only.
    explicit FileSettingsStore(std::filesystem::path file, bool readOnly = false);
    const std::filesystem::path& File() const { return file_; }

private:
    void Changed() override;
    std::filesystem::path file_;
    bool readOnly_ = false;
};

}  // namespace engine
