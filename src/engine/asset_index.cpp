// Lookups in the sorted file list of the asset folder.
#include "engine/asset_index.hpp"

#include <algorithm>

#include "engine/services.hpp"

namespace engine {

AssetIndex AssetIndex::Parse(std::string_view text) {
    AssetIndex index;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // On a last line without '\n', end is npos and substr takes all that remains, so that line
        // is read too.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (IsAssetPath(line)) index.files_.emplace_back(line);
    }
    // Contains and FilesIn search by halves and need this order; std::unique removes only
    // neighbouring repeats, so it must come after the sort.
    std::sort(index.files_.begin(), index.files_.end());
    index.files_.erase(std::unique(index.files_.begin(), index.files_.end()), index.files_.end());
    return index;
}

bool AssetIndex::Contains(std::string_view file) const {
    return std::binary_search(files_.begin(), files_.end(), file, std::less<>{});
}

std::optional<std::string> AssetIndex::FindWithExtension(std::string_view base,
                                                         std::span<const std::string_view> extensions) const {
    std::string file(base);
    for (std::string_view ext : extensions) {
        // Cuts the previous extension off again, so each attempt starts from the bare base.
        file.resize(base.size());
        file += ext;
        if (Contains(file)) return file;
    }
    return std::nullopt;
}

std::vector<std::string> AssetIndex::FilesIn(std::string_view folder) const {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    std::string prefix(folder);
    // The slash keeps "img" from matching "img2/a.png".
    if (!prefix.empty()) prefix += '/';
    std::vector<std::string> names;
    for (auto it = std::lower_bound(files_.begin(), files_.end(), prefix); it != files_.end(); ++it) {
        // Paths sharing a prefix stand together in sorted order, so the first one without it ends
        // the folder.
        if (it->compare(0, prefix.size(), prefix) != 0) break;
        std::string_view rest = std::string_view(*it).substr(prefix.size());
        // Files of subfolders are passed over without stopping, since direct files may still
        // follow them.
        if (rest.find('/') == std::string_view::npos) names.emplace_back(rest);
    }
    return names;
}

}  // namespace engine
