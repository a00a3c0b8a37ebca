// Decoding with SDL_image; surfaces (unlike textures) may be made on a worker thread.
#include "platform/sdl/sdl_resources.hpp"

#include <SDL_image.h>

namespace platform {

std::shared_ptr<SDL_Surface> SdlResources::Surface(const std::filesystem::path& file) {
    std::string key = file.string();
    {
        std::lock_guard lock(surfacesMutex_);
        if (auto it = surfaces_.find(key); it != surfaces_.end()) {
            it->second.lastUse = ++uses_;
            return it->second.surface;
        }
    }
    SDL_Surface* loaded = IMG_Load(key.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    std::shared_ptr<SDL_Surface> surface(rgba, SDL_FreeSurface);
    size_t bytes = static_cast<size_t>(rgba->pitch) * static_cast<size_t>(rgba->h);
    std::lock_guard lock(surfacesMutex_);
    auto [it, inserted] = surfaces_.try_emplace(key, Decoded{surface, bytes, 0});
    it->second.lastUse = ++uses_;
    if (inserted) {
        bytes_ += bytes;
        EvictOver(kDecodedBudget);
    }
    return it->second.surface;
}

void SdlResources::EvictOver(size_t budget) {
    while (bytes_ > budget && surfaces_.size() > 1) {
        auto oldest = surfaces_.begin();
        for (auto it = surfaces_.begin(); it != surfaces_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        bytes_ -= oldest->second.bytes;
        surfaces_.erase(oldest);
    }
}

void SdlResources::Release(const std::filesystem::path& file) {
    std::lock_guard lock(surfacesMutex_);
    if (auto it = surfaces_.find(file.string()); it != surfaces_.end()) {
        bytes_ -= it->second.bytes;
        surfaces_.erase(it);
    }
}

size_t SdlResources::DecodedBytes() const {
    std::lock_guard lock(surfacesMutex_);
    return bytes_;
}

void SdlResources::Preload(std::string_view path) {
    if (auto sprite = LoadSprite(path)) {
        Surface(sprite->file);
        return;
    }
    for (const auto& s : LoadAllSprites(path)) Surface(s->file);
}

}  // namespace platform
