// Resources from a folder on disk (the asset root): pictures, sounds and texts by path.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/services.hpp"

namespace engine {

class FileResourceStore : public ResourceStore {
public:
    explicit FileResourceStore(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }
    std::shared_ptr<const Sprite> LoadSprite(std::string_view path) override;
    std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view folder) override;
    std::shared_ptr<const AudioClip> LoadAudio(std::string_view path) override;
    std::optional<std::string> LoadText(std::string_view path) override;

    // The size stored in a PNG file's header; false when it is not a PNG.
    static bool ReadPngSize(const std::filesystem::path& file, int& width, int& height);

protected:
    // A resource path is kept inside the root: no "..", no absolute paths.
    std::optional<std::filesystem::path> Resolve(std::string_view path) const;
    std::filesystem::path root_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace engine
