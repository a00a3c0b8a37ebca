// Before the store's first write over the save file: history the game cannot see is kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "profiles/save_file.hpp"

namespace profiles {

// A save file this run cannot read, or one that holds data it does not read, is history the
// game cannot show: before the first write over it, it is given a second name (left in place
// until the write replaces it). A file that cannot be kept so is not replaced at all.
class KeptAsidePolicy {
public:
    // What lies at the save path. Absent/Unreadable/Hidden name what lies there before our
    // first write over it; KeptAside: an unreadable or hiding file was copied aside, and may be
    // replaced.
    enum class FileState { Unknown, Absent, Good, Unreadable, Hidden, KeptAside };

    struct Result {
        bool replace = true;   // false: the file could not be kept aside and stays as it is
        int error_number = 0;  // errno of the copy that failed
        bool kept = false;     // the file was kept aside now
    };

    // Brings what the write knows of the file at `path` up to date: a file not looked at yet
    // this run (Unknown) is read to find its state and identity (`identityKnown`, `identity`);
    // `unread` is what the file this run loaded holds that it did not read. Then keeps an
    // Unreadable or Hidden file aside. One deleted since it was looked at leaves the path
    // Absent (with no identity), so the write goes ahead. Log lines for the player go to `log`.
    static Result Apply(const std::filesystem::path& path, const std::vector<std::string>& unread, FileState& state,
                        bool& identityKnown, std::optional<SaveFile::FileIdentity>& identity, std::vector<std::string>& log);
};

}  // namespace profiles
