// The data folder's lock: one game at a time writes a folder's save file and settings.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace profiles {

// An advisory lock (flock) on "facematch.lock" in the data folder, held while the object lives.
// The system lets it go when the process ends, however it ends, so a crash leaves no stale lock.
class DataFolderLock {
public:
    // What a second game, or the save tool, is told while a game holds the folder.
    static constexpr const char* kHeldByAnother = "the game is already open on this folder";

    enum class Outcome { Taken, HeldByAnother, Failed };
    // Takes the lock without waiting. HeldByAnother when another process holds it; Failed
    // (with `error`) when the lock file cannot be made (a read-only folder): nothing to guard.
    // `wait`: how long to keep trying while another holds it (the save tool holds it for the
    // moment of one write).
    static Outcome Take(const std::filesystem::path& folder, std::optional<DataFolderLock>& lock, std::string* error = nullptr,
                        std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    static std::filesystem::path FileIn(const std::filesystem::path& folder) { return folder / "facematch.lock"; }

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    static Outcome TakeOnce(const std::filesystem::path& folder, std::optional<DataFolderLock>& lock, std::string* error);
    int fd_ = -1;
};

}  // namespace profiles
