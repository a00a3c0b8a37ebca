// Test helper: a store as the canonical lines the Mono interop program prints for its own view.
#pragma once

#include <string>
#include <vector>

#include "profiles/save_file_codec.hpp"

namespace profiles_testing {

// "P id name avatarName count" per profile, "R date imgInit correct incorrect [bits] [01] [texts]"
// per record; floats as their bit patterns, so NaN and -0 compare exactly.
std::string CanonicalStore(const std::vector<profiles::SaveFileCodec::Profile>& profiles);

// The entries that encode `profiles` in their sequence.
std::vector<profiles::SaveFileCodec::Entry> Entries(const std::vector<profiles::SaveFileCodec::Profile>& profiles);

}  // namespace profiles_testing
