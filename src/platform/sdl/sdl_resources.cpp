// Decoding with SDL_image; surfaces (unlike textures) may be made on a worker thread.
#include "platform/sdl/sdl_resources.hpp"

#include <SDL_image.h>

namespace platform {

SdlResources::~SdlResources() {
    for (auto& [file, surface] : surfaces_) SDL_FreeSurface(surface);
}

SDL_Surface* SdlResources::Surface(const std::filesystem::path& file) {
    std::string key = file.string();
    {
        std::lock_guard lock(surfacesMutex_);
        if (auto it = surfaces_.find(key); it != surfaces_.end()) return it->second;
    }
    SDL_Surface* loaded = IMG_Load(key.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    std::lock_guard lock(surfacesMutex_);
    auto [it, inserted] = surfaces_.emplace(key, rgba);
    if (!inserted) SDL_FreeSurface(rgba);
    return it->second;
}

void SdlResources::Preload(std::string_view path) {
    if (auto sprite = LoadSprite(path)) {
        Surface(sprite->file);
        return;
    }
    for (const auto& s : LoadAllSprites(path)) Surface(s->file);
}

}  // namespace platform
