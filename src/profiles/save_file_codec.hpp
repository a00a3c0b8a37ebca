// The save file's bytes and back: the player map as .NET's formatter records a
// Dictionary<int, PlayerData>, free of the engine so that tools can use it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profiles/save_file.hpp"
#include "profiles/saved_profile.hpp"

namespace profiles {

class SaveFileCodec {
public:
    // The library the earlier app's classes were recorded under.
    static constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    struct Entry {
        int32_t id = 0;
        const SavedProfile* profile = nullptr;
    };
    struct Profile {
        int32_t id = 0;
        SavedProfile profile;
    };

    // The stream for the profiles in this sequence. Equal texts are recorded once and
    // referenced after, lists exactly as long as they are.
    static std::vector<uint8_t> Encode(std::span<const Entry> entries);
    // The same stream, handed to `sink` in pieces of about kPiece bytes, in order, as it is made.
    static constexpr std::size_t kPiece = std::size_t{1} << 20;
    static void Encode(std::span<const Entry> entries, const std::function<void(std::span<const uint8_t>)>& sink);

    // The profiles in the file's sequence; nullopt, with the reason in `error`, when the bytes
    // are not a readable player map. Classes and members are found by name. A null name in a
    // record's imgUsed stays null; a null profile or record fails the file. The file is read
    // as .NET reads it: entries of a map that declares HashSize 0 and records past a list's
    // _size are left out, and `unread` says what was left out (empty when nothing was).
    static std::optional<std::vector<Profile>> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                                      std::vector<std::string>* unread = nullptr);
    // The profiles of the save file at `file`, read as Decode reads its bytes. A file in the
    // usual layout is decoded while it is read, in pieces, never whole in memory; any other is
    // read again, whole, for the general decoder. A file that changes while it is read is read
    // once more, and refused if it changes again. `identity`: that of the file read, or else of
    // whatever is at `file`.
    static std::optional<std::vector<Profile>> Load(const std::filesystem::path& file, std::string* error = nullptr,
                                                    std::vector<std::string>* unread = nullptr,
                                                    std::optional<SaveFile::FileIdentity>* identity = nullptr);
    // The same, always through the general object tree. Decode reads a file in the usual
    // layout in one pass and leaves the rest to this; both give the same answer.
    static std::optional<std::vector<Profile>> DecodeGeneral(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                                             std::vector<std::string>* unread = nullptr);
};

}  // namespace profiles
