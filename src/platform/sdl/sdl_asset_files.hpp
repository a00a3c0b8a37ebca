// The asset folder's files through SDL_RWops: a folder on the desktop, the APK's assets on Android.
#pragma once

#include <filesystem>

#include "engine/services.hpp"

namespace platform {

class SdlAssetFiles final : public engine::AssetFiles {
public:
    // Files under `root`; with an empty root, paths go to SDL as they are, which on Android
    // reads them from the APK's assets (once the app's own folder has no file of that name:
    // the data stays in a subfolder of it, see host_paths.hpp).
    explicit SdlAssetFiles(std::filesystem::path root) : root_(std::move(root)) {}
    std::unique_ptr<engine::ByteStream> Open(std::string_view file) override;

private:
    std::filesystem::path root_;
};

}  // namespace platform
