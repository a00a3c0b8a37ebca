// POSIX file operations in the order that makes a replacing write survive a crash or power cut.
#include "profiles/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>  // RENAME_EXCHANGE, RENAME_NOREPLACE
#endif

#include <cerrno>
#include <cstring>
#include <ctime>

namespace profiles {

namespace fs = std::filesystem;

namespace {

// The reader's own limit; a store of 100 profiles x 1,000 games is about 30 MB.
constexpr off_t kMaxSize = off_t{1} << 30;

std::string Errno(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

SaveFile::FileIdentity IdentityOf(const struct stat& st) {
    SaveFile::FileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    id.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return id;
}

// A new file of its own beside `beside` ("<name>.tmp-XXXXXX"), created exclusively, so that no
// other writer, in this process or another, can be writing into it; -1 with errno on failure.
int CreateTemporary(const fs::path& beside, fs::path& path) {
    std::string name = beside.string();
    name += ".tmp-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::fchmod(fd, 0644);
    path = name;
    return fd;
}

// Writes what `produce` makes to a new temporary file beside `beside` and flushes it to disk;
// its path goes to `path` and its identity to `identity`. On failure nothing is left behind
// and `error_number` keeps the errno of the step that failed.
bool WriteDurably(const fs::path& beside, const std::function<void(const SaveFile::Sink&)>& produce, fs::path& path,
                  std::string& error, int* error_number = nullptr, SaveFile::FileIdentity* identity = nullptr) {
    const auto fail = [&](const char* what, const fs::path& where) {
        if (error_number) *error_number = errno;
        error = Errno(what, where);
    };
    const int fd = CreateTemporary(beside, path);
    if (fd < 0) {
        fs::path shown = beside;
        shown += ".tmp-XXXXXX";
        fail("cannot create", shown);
        return false;
    }
    bool ok = true;
    try {
        produce([&](std::span<const uint8_t> piece) {
            // After a failed piece the rest is made but not written: the file is dropped anyway.
            if (ok && !WriteAll(fd, piece.data(), piece.size())) {
                ok = false;
                fail("cannot write", path);
            }
        });
    } catch (...) {
        // Whatever stopped the bytes from being made, no half file is left behind.
        ::close(fd);
        ::unlink(path.c_str());
        throw;
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        fail("cannot flush", path);
    }
    struct stat st {};
    if (ok && identity && ::fstat(fd, &st) == 0) *identity = IdentityOf(st);
    if (::close(fd) != 0 && ok) {
        ok = false;
        fail("cannot close", path);
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool WriteDurably(const fs::path& beside, std::span<const uint8_t> bytes, fs::path& path, std::string& error) {
    return WriteDurably(
        beside, [&](const SaveFile::Sink& sink) { sink(bytes); }, path, error);
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Makes `backup` hold what `file` holds now: a hard link where the file system has them, a
// flushed copy where it does not. `file` stays in place throughout.
bool Backup(const fs::path& file, const fs::path& backup, std::string& error) {
    // The staging name is this write's own: a hard link needs a name that does not exist, so one
    // is made exclusively and then given up for the link.
    fs::path staging;
    const int fd = CreateTemporary(backup, staging);
    if (fd < 0) {
        error = Errno("cannot create", backup.string() + ".tmp-XXXXXX");
        return false;
    }
    ::close(fd);
    ::unlink(staging.c_str());
    if (::link(file.c_str(), staging.c_str()) != 0) {
        std::string read_error;
        const auto bytes = SaveFile::Read(file, &read_error);
        if (!bytes) {
            error = read_error;
            return false;
        }
        if (!WriteDurably(backup, *bytes, staging, error)) return false;
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        error = Errno("cannot rename", staging);
        ::unlink(staging.c_str());
        return false;
    }
    return true;
}

enum class Swap { Exchanged, Placed, Unsupported, Failed };

// Puts `from` in place at `to`: exchanged with the file there (which `from` then names), or
// placed where there was none. Unsupported where the system or file system has no such rename.
Swap SwapIn(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(SYS_renameat2)
    for (int tries = 0; tries < 100; ++tries) {
        if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0)
            return Swap::Exchanged;
        if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return Swap::Unsupported;
        if (errno != ENOENT) return Swap::Failed;
        // Nothing in place: placed only if nothing appears there meanwhile.
        if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Swap::Placed;
        if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return Swap::Unsupported;
        if (errno != EEXIST) return Swap::Failed;
    }
    return Swap::Failed;
#else
    (void)from;
    (void)to;
    return Swap::Unsupported;
#endif
}

}  // namespace

fs::path SaveFile::BackupPath(const fs::path& file) {
    fs::path p = file;
    p += ".bak";
    return p;
}

std::optional<SaveFile::FileIdentity> SaveFile::Identify(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return IdentityOf(st);
}

std::optional<std::vector<uint8_t>> SaveFile::Read(const fs::path& file, std::string* error, FileIdentity* identity) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes; the type is
    // checked on the open descriptor, so nothing can swap the file in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (error) *error = Errno("cannot open", file);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "not a regular file: " + file.string();
        ::close(fd);
        return std::nullopt;
    }
    if (identity) *identity = IdentityOf(st);
    if (st.st_size > kMaxSize) {
        if (error) *error = "too large for a save file (" + std::to_string(st.st_size) + " bytes): " + file.string();
        ::close(fd);
        return std::nullopt;
    }
    // Read straight into a buffer of the size the file has; one byte more, so that a file
    // that grew since shows at once, and is then read on to its end (shrunk, it ends early).
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > static_cast<std::size_t>(kMaxSize)) {
                if (error)
                    *error = "too large for a save file (more than " + std::to_string(kMaxSize) + " bytes): " + file.string();
                ::close(fd);
                return std::nullopt;
            }
            bytes.resize(std::min(bytes.size() * 2, static_cast<std::size_t>(kMaxSize) + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = Errno("cannot read", file);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

SaveFile::Pieces::~Pieces() { ::close(fd_); }

std::size_t SaveFile::Pieces::Read(uint8_t* into, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd_, into, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        failed_ = true;
        return 0;
    }
}

bool SaveFile::Pieces::Unchanged() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && IdentityOf(st) == identity_;
}

std::unique_ptr<SaveFile::Pieces> SaveFile::OpenPieces(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSize) {
        ::close(fd);
        return nullptr;
    }
#if defined(POSIX_FADV_WILLNEED)
    // The whole file is asked of the disk at once: it is read on while the pieces read so far
    // are decoded, instead of a piece at a time as each is asked for.
    ::posix_fadvise(fd, 0, st.st_size, POSIX_FADV_WILLNEED);
#endif
    return std::make_unique<Pieces>(fd, IdentityOf(st));
}

SaveFile::WriteResult SaveFile::Write(const fs::path& file, std::span<const uint8_t> bytes, bool keep_backup) {
    return Write(
        file, [&](const Sink& sink) { sink(bytes); }, keep_backup);
}

SaveFile::WriteResult SaveFile::Write(const fs::path& file, const std::function<void(const Sink&)>& produce,
                                      bool keep_backup) {
    WriteOptions options;
    options.keep_backup = keep_backup;
    return Write(file, produce, options);
}

SaveFile::WriteResult SaveFile::Write(const fs::path& file, const std::function<void(const Sink&)>& produce,
                                      const WriteOptions& options) {
    WriteResult result;
    fs::path temporary;
    if (!WriteDurably(file, produce, temporary, result.error, &result.error_number, &result.written)) return result;
    const auto give_up = [&](const std::string& why) {
        result.error = why;
        ::unlink(temporary.c_str());
        return result;
    };
    // Checked as late as can be: the bytes above may have taken seconds to make.
    const std::optional<FileIdentity> current = Identify(file);
    const auto changed = [&](const std::optional<FileIdentity>& found) {
        return found && options.check_expected && options.expected != found;
    };
    if (current && !changed(current) && options.keep_backup) {
        bool good = true;
        if (options.loads && !(options.check_expected && options.expected == current)) {
            const auto bytes = Read(file);
            good = bytes && options.loads(*bytes);
        }
        if (!good) {
            // Never the backup: a copy of a broken file would leave nothing to restore.
            std::string error;
            errno = 0;
            result.unreadable_kept_as = CopyAside(file, "unreadable", &error);
            if (!result.unreadable_kept_as) {
                result.error_number = errno;
                return give_up("cannot keep the unreadable save file aside, so it is not replaced: " + error);
            }
        } else {
            std::string backup_error;
            if (!Backup(file, BackupPath(file), backup_error)) result.warning = "no backup kept: " + backup_error;
        }
    }
    // The new file takes the name in one step that hands back the file it replaced, so that
    // one put there at the last moment (by another program, between the check above and now)
    // is still seen and kept.
    switch (SwapIn(temporary, file)) {
        case Swap::Exchanged: {
            // `temporary` now names the file that was in place.
            const std::optional<FileIdentity> replaced = Identify(temporary);
            if (changed(replaced)) {
                std::string error;
                result.changed_kept_as = KeepAs(temporary, file, "changed-elsewhere", &error);
                if (!result.changed_kept_as) {
                    const int failure = errno;
                    // Put back as it was: the new file is not written over a store nobody kept.
                    if (SwapIn(temporary, file) == Swap::Exchanged) {
                        result.error_number = failure;
                        return give_up("cannot keep the save file changed by another program aside, so it is not replaced: " +
                                       error);
                    }
                    // Not even that: it stays under the temporary name, never deleted.
                    result.changed_kept_as = temporary;
                    result.warning = "the save file changed by another program could not be given a name of its own: " + error;
                    break;
                }
            }
            ::unlink(temporary.c_str());
            break;
        }
        case Swap::Placed: break;
        case Swap::Unsupported:
            // No exchanging rename here: keep what is in place, then rename over it.
            if (changed(current)) {
                std::string error;
                errno = 0;
                result.changed_kept_as = CopyAside(file, "changed-elsewhere", &error);
                if (!result.changed_kept_as) {
                    result.error_number = errno;
                    return give_up("cannot keep the save file changed by another program aside, so it is not replaced: " +
                                   error);
                }
            }
            if (::rename(temporary.c_str(), file.c_str()) != 0) {
                result.error_number = errno;
                result.error = Errno("cannot rename", temporary) + " over " + file.filename().string();
                ::unlink(temporary.c_str());
                return result;
            }
            break;
        case Swap::Failed:
            result.error_number = errno;
            result.error = Errno("cannot rename", temporary) + " over " + file.filename().string();
            ::unlink(temporary.c_str());
            return result;
    }
    SyncFolder(file.parent_path());
    result.ok = true;
    return result;
}

std::optional<fs::path> SaveFile::CopyAside(const fs::path& file, std::string_view tag, std::string* error) {
    return KeepAs(file, file, tag, error);
}

std::optional<fs::path> SaveFile::KeepAs(const fs::path& source, const fs::path& file, std::string_view tag,
                                         std::string* error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + "." + std::string(tag) + "-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (::link(source.c_str(), target.c_str()) != 0) {
            if (errno == EEXIST) continue;
            // No hard links on this file system: a flushed copy, never over an existing file.
            std::string read_error;
            const auto bytes = Read(source, &read_error);
            if (!bytes) {
                if (error) *error = read_error;
                return std::nullopt;
            }
            const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                if (error) *error = Errno("cannot create", target);
                return std::nullopt;
            }
            const bool ok = WriteAll(fd, bytes->data(), bytes->size()) && ::fsync(fd) == 0;
            if (::close(fd) != 0 || !ok) {
                if (error) *error = Errno("cannot write", target);
                ::unlink(target.c_str());
                return std::nullopt;
            }
        }
        SyncFolder(file.parent_path());
        return target;
    }
    if (error) *error = "no free name to set " + file.string() + " aside";
    return std::nullopt;
}

}  // namespace profiles
