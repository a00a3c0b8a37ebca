// Resources from the asset folder, with pictures decoded ahead of use on any thread.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/file_resource_store.hpp"

namespace platform {

class SdlResources final : public engine::FileResourceStore {
public:
    // Decoded pictures kept at most, in bytes; the least recently used go first.
    static constexpr size_t kDecodedBudget = 16u << 20;

    using engine::FileResourceStore::FileResourceStore;
    // Decodes the picture (or every picture of a folder) into memory.
    void Preload(std::string_view path) override;
    // The decoded pixels of a picture file, decoding now if needed; null when unreadable.
    // The pixels stay valid while the pointer is held, even once the store has let them go.
    std::shared_ptr<SDL_Surface> Surface(const std::filesystem::path& file);
    // Lets the decoded pixels go once a texture holds them: a picture is not kept twice.
    void Release(const std::filesystem::path& file);
    size_t DecodedBytes() const;

private:
    struct Decoded {
        std::shared_ptr<SDL_Surface> surface;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    void EvictOver(size_t budget);  // with the lock held
    mutable std::mutex surfacesMutex_;
    std::map<std::string, Decoded> surfaces_;
    size_t bytes_ = 0;
    uint64_t uses_ = 0;
};

}  // namespace platform
