// The save file on disk: whole reads, durable replacing writes with one backup, setting aside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace profiles {

class SaveFile {
public:
    // Which file a path names, as far as telling "the one written last" from "another one put
    // there since" goes: a rename gives a new inode, an edit in place a new size or time.
    struct FileIdentity {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t mtime_ns = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    // The identity of the regular file at `file`; nullopt when there is none.
    static std::optional<FileIdentity> Identify(const std::filesystem::path& file);

    struct WriteResult {
        bool ok = false;
        std::string error;     // why the write failed; the old file is untouched then
        std::string warning;   // the write succeeded, but the backup could not be made
        int error_number = 0;  // errno of the failing step (ENOSPC, EROFS, ...); 0 when it has none
        FileIdentity written;  // of the file now in place, when ok
        // A file other than the expected one was found in place and kept under this name.
        std::optional<std::filesystem::path> changed_kept_as;
        // The current file did not load, so it was kept under this name and the backup left alone.
        std::optional<std::filesystem::path> unreadable_kept_as;
    };

    struct WriteOptions {
        // Keep the current file as the backup before replacing it.
        bool keep_backup = false;
        // Whether the current file still loads; a file it refuses is kept aside as unreadable
        // and never becomes the backup. Asked only of a file that is not `expected`.
        std::function<bool(std::span<const uint8_t>)> loads;
        // Compare what is in place with `expected` (the file this run read or wrote last;
        // nullopt: there was none) and keep anything else aside, under a name that says so.
        bool check_expected = false;
        std::optional<FileIdentity> expected;
    };

    // "playerInfo.dat.bak" beside "playerInfo.dat".
    static std::filesystem::path BackupPath(const std::filesystem::path& file);

    // The whole file; nullopt, with the reason, when it cannot be opened or read.
    // `identity`, when given, is that of the file read (taken from the open file).
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& file, std::string* error = nullptr,
                                                    FileIdentity* identity = nullptr);

    // A regular file open for reading piece by piece, in order.
    class Pieces {
    public:
        explicit Pieces(int fd, const FileIdentity& identity) : fd_(fd), identity_(identity) {}
        Pieces(const Pieces&) = delete;
        Pieces& operator=(const Pieces&) = delete;
        ~Pieces();
        // Its identity when it was opened; its size then is `identity().size`.
        const FileIdentity& identity() const { return identity_; }
        // Up to `n` bytes read on into `into`; how many (0 at its end or when a read fails).
        std::size_t Read(uint8_t* into, std::size_t n);
        // Whether a read failed (Read then says why, for the whole file).
        bool Failed() const { return failed_; }
        // Whether it still has the size and time it had when it was opened.
        bool Unchanged() const;

    private:
        int fd_;
        FileIdentity identity_;
        bool failed_ = false;
    };
    // `file` open for Pieces; null when Read would fail (Read then says why).
    static std::unique_ptr<Pieces> OpenPieces(const std::filesystem::path& file);

    // Writes a temporary file in the same folder, flushes it to disk, keeps the current file
    // (when there is one and `keep_backup`) as the backup, renames the temporary file over
    // `file` and flushes the folder. A crash at any moment leaves `file` holding the old or
    // the new bytes, whole.
    static WriteResult Write(const std::filesystem::path& file, std::span<const uint8_t> bytes, bool keep_backup);
    // The same, for bytes made while they are written: `produce` hands them to its sink piece
    // by piece, in order, so that the whole file is never in memory at once.
    using Sink = std::function<void(std::span<const uint8_t>)>;
    static WriteResult Write(const std::filesystem::path& file, const std::function<void(const Sink&)>& produce,
                             bool keep_backup);
    // The same, with the checks of `options` made just before the new file takes the name.
    // Every write has a temporary file of its own, created exclusively: writers in two processes
    // never write into one file.
    static WriteResult Write(const std::filesystem::path& file, const std::function<void(const Sink&)>& produce,
                             const WriteOptions& options);

    // Gives `file` a second name, "<name>.<tag>-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ...
    // added when taken), leaving it in place until the next write replaces it; the new path,
    // or nullopt with the reason.
    static std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string_view tag,
                                                          std::string* error = nullptr);
    // The same name as CopyAside gives `file`, for the bytes of `source` (which stays as it is).
    static std::optional<std::filesystem::path> KeepAs(const std::filesystem::path& source, const std::filesystem::path& file,
                                                       std::string_view tag, std::string* error = nullptr);
};

}  // namespace profiles
