// The list of the asset folder's files, read from the folder's own index.txt.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the asset folder holds. The folder cannot be listed where it is packed (an APK), so
// the build writes its file list beside the files (cmake/asset_index.cmake) and every lookup
// of what exists goes through that list, on every platform alike.
class AssetIndex {
public:
    // The index's own name, at the asset root.
    static constexpr std::string_view kFileName = "index.txt";

    // One file a line, relative to the asset root with '/' separators. Blank lines, a
    // trailing '\r' and lines that are not asset paths are skipped.
    static AssetIndex Parse(std::string_view text);

    bool Contains(std::string_view file) const;
    // The first of `base + extension` that the index holds, trying the extensions in order.
    std::optional<std::string> FindWithExtension(std::string_view base, std::span<const std::string_view> extensions) const;
    // The names of the files directly in a folder ("" is the root), sorted.
    std::vector<std::string> FilesIn(std::string_view folder) const;
    size_t Size() const { return files_.size(); }

private:
    std::vector<std::string> files_;  // sorted, without repeats
};

}  // namespace engine
