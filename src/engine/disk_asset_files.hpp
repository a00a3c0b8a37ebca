// The asset folder's files read from a folder on disk: for tests, tools and the headless store.
#pragma once

#include <filesystem>

#include "engine/services.hpp"

namespace engine {

class DiskAssetFiles final : public AssetFiles {
public:
    explicit DiskAssetFiles(std::filesystem::path root) : root_(std::move(root)) {}
    std::unique_ptr<ByteStream> Open(std::string_view file) override;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace engine
