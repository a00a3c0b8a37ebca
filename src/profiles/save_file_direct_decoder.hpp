// Reads a save file laid out the way the game and .NET's formatter write one straight into
// profiles, in one pass over the bytes, without building the general object tree first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "profiles/save_file_codec.hpp"

namespace profiles {

class SaveFileDirectDecoder {
public:
    // The profiles of a file in the usual layout: the player map, its comparer and entries,
    // profiles, record lists and records, each class described once and its objects referring
    // to it, strings recorded once and referenced after. nullopt when the bytes are anything
    // else: not the usual layout, unreadable, or holding what a reader leaves out. The general
    // decoder then reads the file and says why; whatever this one returns, the general one
    // returns too.
    static std::optional<std::vector<SaveFileCodec::Profile>> Decode(std::span<const uint8_t> bytes);

    // Hands over up to `n` bytes of the input at `into`; how many (0: there are no more).
    using Pull = std::function<std::size_t(uint8_t* into, std::size_t n)>;
    // The same, for an input of `size` bytes read piece by piece through `pull` into a buffer
    // of a fixed size: the whole input is never in memory. nullopt too when `pull` ends early.
    static std::optional<std::vector<SaveFileCodec::Profile>> Decode(uint64_t size, const Pull& pull);
};

}  // namespace profiles
