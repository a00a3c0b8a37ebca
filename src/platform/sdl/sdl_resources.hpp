// Resources from the asset folder, with pictures decoded ahead of use on any thread.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/file_resource_store.hpp"

namespace platform {

class SdlResources final : public engine::FileResourceStore {
public:
    // The asset folder at `root`, read through SDL_RWops (SdlAssetFiles).
    explicit SdlResources(const std::filesystem::path& root);
    ~SdlResources() override;
    // Decodes the picture (or every picture of a folder) into memory.
    void Preload(std::string_view path) override;
    // The decoded pixels of a picture file (a Sprite's `file`), decoding now if needed; null
    // when unreadable. The surface stays owned by the store.
    SDL_Surface* Surface(const std::string& file);

    // Pictures wider or taller than this are refused from their header, before decoding.
    static constexpr int kMaxPictureSide = 4096;
    // Width and height from a PNG's or a JPEG's header (the file's first bytes, or all of
    // them); false for other files.
    static bool ReadPictureSize(std::string_view bytes, int& width, int& height);

private:
    std::mutex surfacesMutex_;
    std::map<std::string, SDL_Surface*> surfaces_;
    std::set<std::string> refused_;  // logged once each
};

}  // namespace platform
