// Writing a file so that readers and crashes only ever see the old or the new content whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes to a temporary file in the same folder, flushes it to disk, renames it over `path`
// and flushes the folder. On failure the old file is untouched and `error` says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Renames an unreadable file aside ("name.unreadable-YYYYMMDD-HHMMSS", with a number added when
// that exists) and returns the new path; empty when the rename failed.
std::filesystem::path MoveAside(const std::filesystem::path& path);

}  // namespace engine
