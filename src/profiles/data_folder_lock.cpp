// flock on a lock file of its own: the save file itself is replaced by renames, so it cannot carry the lock.
#include "profiles/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace profiles {

// Tries at least once, even with a zero wait, since the deadline is checked after each try. Only a
// lock held by another is tried again; a failure returns at once. With a wait of 50 ms the tries
// fall at about 0, 20, 40 and 60 ms, the last one past the deadline.
DataFolderLock::Outcome DataFolderLock::Take(const std::filesystem::path& folder, std::optional<DataFolderLock>& lock,
                                             std::string* error, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const Outcome outcome = TakeOnce(folder, lock, error);
        if (outcome != Outcome::HeldByAnother || std::chrono::steady_clock::now() >= until) return outcome;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

DataFolderLock::Outcome DataFolderLock::TakeOnce(const std::filesystem::path& folder, std::optional<DataFolderLock>& lock,
                                                 std::string* error) {
    // flock treats two opens of one file as rivals even within a process, so a lock still held
    // here would make the call below fail.
    lock.reset();
    std::error_code ec;
    // The error is ignored: without the folder, the open below fails and reports it.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = FileIn(folder);
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and with it the
    // lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Copied first because close may overwrite errno.
        const int saved = errno;
        ::close(fd);
        if (saved == EWOULDBLOCK) {
            if (error) *error = kHeldByAnother;
            return Outcome::HeldByAnother;
        }
        if (error) *error = "cannot lock " + file.string() + ": " + std::strerror(saved);
        return Outcome::Failed;
    }
    lock.emplace(DataFolderLock(fd));
    return Outcome::Taken;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        // Leaves the source owning nothing, so its destructor cannot close this descriptor.
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets the lock go
}

}  // namespace profiles
