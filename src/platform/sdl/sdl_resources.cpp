// Decoding with SDL_image; surfaces (unlike textures) may be made on a worker thread.
#include "platform/sdl/sdl_resources.hpp"

#include <SDL_image.h>

#include "platform/sdl/sdl_asset_files.hpp"

namespace platform {

SdlResources::SdlResources(const std::filesystem::path& root)
    : engine::FileResourceStore(std::make_unique<SdlAssetFiles>(root)) {}

SdlResources::~SdlResources() {
    for (auto& [file, surface] : surfaces_) SDL_FreeSurface(surface);
}

SDL_Surface* SdlResources::Surface(const std::string& file) {
    {
        std::lock_guard lock(surfacesMutex_);
        if (auto it = surfaces_.find(file); it != surfaces_.end()) return it->second;
    }
    auto in = file.empty() ? nullptr : Files().Open(file);
    std::optional<std::string> bytes = in ? engine::ReadAll(*in) : std::nullopt;
    if (!bytes) return nullptr;
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    std::lock_guard lock(surfacesMutex_);
    auto [it, inserted] = surfaces_.emplace(file, rgba);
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
