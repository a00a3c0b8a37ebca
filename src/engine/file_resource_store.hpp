// Resources from the asset folder: pictures, sounds and texts by path, found through its index.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <span>

#include "engine/asset_index.hpp"
#include "engine/services.hpp"

namespace engine {

class FileResourceStore : public ResourceStore {
public:
    // The asset folder on disk at `root`.
    explicit FileResourceStore(std::filesystem::path root);
    // The asset folder behind a platform's streams (on Android, the APK's assets).
    explicit FileResourceStore(std::unique_ptr<AssetFiles> files);
    std::shared_ptr<const Sprite> LoadSprite(std::string_view path) override;
    std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view folder) override;
    std::shared_ptr<const AudioClip> LoadAudio(std::string_view path) override;
    std::optional<std::string> LoadText(std::string_view path) override;

    // Where the bytes of a Sprite's or AudioClip's `file` are read.
    AssetFiles& Files() { return *files_; }

    // The file extensions tried for each kind of resource, in order of preference.
    static constexpr std::string_view kPictureExtensions[] = {".png", ".jpg", ".jpeg"};
    static constexpr std::string_view kSoundExtensions[] = {".wav", ".ogg"};
    static constexpr std::string_view kTextExtensions[] = {".json", ".txt"};

protected:
    // The asset folder's index, read on first use (it is loaded once; a missing one is logged).
    const AssetIndex& Index();
    struct OpenedFile {
        std::string file;  // under the asset root
        std::unique_ptr<ByteStream> bytes;
    };
    // The file that stores a resource path ("avatar/cat" → "avatar/cat.png"), trying the
    // extensions in order, opened; nullopt when the index holds none of them or it cannot be read.
    std::optional<OpenedFile> OpenFile(std::string_view path, std::span<const std::string_view> extensions);

private:
    std::unique_ptr<AssetFiles> files_;
    std::once_flag indexOnce_;
    AssetIndex index_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace engine
