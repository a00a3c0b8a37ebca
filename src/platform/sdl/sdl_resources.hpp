// Resources from the asset folder, with pictures decoded ahead of use on any thread.
#pragma once

#include <SDL.h>

#include <cstdint>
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
    // when unreadable. The pixels stay valid while the pointer is held, even once the store
    // has let them go.
    std::shared_ptr<SDL_Surface> Surface(const std::string& file);
    // Lets the decoded pixels go once a texture holds them: a picture is not kept twice.
    void Release(const std::string& file);
    // Bytes of decoded pixels held now.
    size_t DecodedBytes() const;
    // Decoded pictures kept at most, in bytes; the least recently used go first.
    static constexpr size_t kDecodedBudget = 16u << 20;

    // Pictures wider or taller than this are refused from their header, before decoding.
    static constexpr int kMaxPictureSide = 4096;
    // Width and height from a PNG's or a JPEG's header (the file's first bytes, or all of
    // them); false for other files.
    static bool ReadPictureSize(std::string_view bytes, int& width, int& height);

private:
    struct Decoded {
        std::shared_ptr<SDL_Surface> surface;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    std::shared_ptr<SDL_Surface> Decode(const std::string& file);  // Surface, which may throw
    void EvictOver(size_t budget);                                 // with the lock held
    mutable std::mutex surfacesMutex_;
    std::map<std::string, Decoded> surfaces_;
    size_t bytes_ = 0;
    uint64_t uses_ = 0;
    std::set<std::string> refused_;  // logged once each
};

}  // namespace platform
