// The save file on disk: whole reads, durable replacing writes with one backup, setting aside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace profiles {

class SaveFile {
public:
    struct WriteResult {
        bool ok = false;
        std::string error;    // why the write failed; the old file is untouched then
        std::string warning;  // the write succeeded, but the backup could not be made
        int error_number = 0;  // errno of the failing step (ENOSPC, EROFS, ...); 0 when it has none
    };

    // "playerInfo.dat.bak" beside "playerInfo.dat".
    static std::filesystem::path BackupPath(const std::filesystem::path& file);

    // The whole file; nullopt, with the reason, when it cannot be opened or read.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& file, std::string* error = nullptr);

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

    // Gives `file` a second name, "<name>.<tag>-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ...
    // added when taken), leaving it in place until the next write replaces it; the new path,
    // or nullopt with the reason.
    static std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string_view tag,
                                                          std::string* error = nullptr);
};

}  // namespace profiles
