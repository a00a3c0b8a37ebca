// The store as JSON, for reading by people and scripts, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profiles/save_file_codec.hpp"

class StoreJson {
public:
    // An array, in the store's sequence, of {"id", "name", "avatarName", "records": [...]}; a
    // float in its shortest exact form, NaN and the infinities as "NaN", "Infinity",
    // "-Infinity"; a null text, list or array as null. One record per line.
    static std::string Write(const std::vector<profiles::SaveFileCodec::Profile>& profiles);

    // The profiles of such JSON; nullopt, with the reason, for malformed JSON or a value that
    // does not fit (a missing or unknown key, a wrong type, an id twice, an integer out of range).
    static std::optional<std::vector<profiles::SaveFileCodec::Profile>> Read(std::string_view json, std::string* error);
};
