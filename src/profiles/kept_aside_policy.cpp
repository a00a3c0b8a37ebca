// Finding out what lies at the save path, and keeping unreadable or partly read files aside.
#include "profiles/kept_aside_policy.hpp"

#include <cerrno>
#include <system_error>

#include "profiles/save_file_codec.hpp"

namespace profiles {

namespace fs = std::filesystem;

namespace {

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : "; ") + item;
    return out;
}

}  // namespace

KeptAsidePolicy::Result KeptAsidePolicy::Apply(const fs::path& path, const std::vector<std::string>& unread, FileState& state,
                                               bool& identityKnown, std::optional<SaveFile::FileIdentity>& identity,
                                               std::vector<std::string>& log) {
    Result kept;
    std::error_code ec;
    std::vector<std::string> notes = unread;
    if (state == FileState::Unknown) {
        // Never loaded this run: find out what is there before anything replaces it.
        notes.clear();
        const bool readable = SaveFileCodec::Load(path, nullptr, &notes, &identity).has_value();
        identityKnown = true;
        if (!fs::exists(path, ec)) {
            state = FileState::Absent;
        } else {
            state = !readable ? FileState::Unreadable : notes.empty() ? FileState::Good : FileState::Hidden;
        }
    }
    if (state == FileState::Unreadable || state == FileState::Hidden) {
        // History the game cannot see is kept under another name before the first write over it.
        const bool unreadable = state == FileState::Unreadable;
        std::string error;
        errno = 0;
        const auto aside = SaveFile::CopyAside(path, unreadable ? "unreadable" : "hidden-data", &error);
        if (!aside) {
            const int failure = errno;
            std::error_code gone;
            if (fs::symlink_status(path, gone).type() == fs::file_type::not_found) {
                // Deleted by another program since it was looked at: there is nothing left to
                // keep and nothing to overwrite. From here on the path counts as empty, so a
                // file that appears there before the write is one nobody expected, kept aside.
                log.push_back("The save file to be kept aside is gone, so there is nothing to keep; it is written anew: " +
                              path.string());
                state = FileState::Absent;
                identityKnown = true;
                identity.reset();
                return kept;
            }
            kept.error_number = failure;
            kept.replace = false;
            log.push_back(std::string(unreadable ? "Cannot keep the unreadable save file aside"
                                                 : "Cannot keep the save file with unread data aside") +
                          ", so it is not replaced: " + error);
            return kept;
        }
        log.push_back(unreadable ? "The unreadable save file was kept as " + aside->string()
                                 : "The save file holds what this game does not read (" + Join(notes) + "); it was kept as " +
                                       aside->string());
        state = FileState::KeptAside;
        kept.kept = true;
    }
    return kept;
}

}  // namespace profiles
