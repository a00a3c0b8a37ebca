// Decoding with SDL_image; surfaces (unlike textures) may be made on a worker thread.
#include "platform/sdl/sdl_resources.hpp"

#include <SDL_image.h>

#include <fstream>

#include "engine/services.hpp"

namespace platform {

SdlResources::~SdlResources() {
    for (auto& [file, surface] : surfaces_) SDL_FreeSurface(surface);
}

namespace {

uint32_t BigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

}  // namespace

bool SdlResources::ReadPictureSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), 2)) return false;
    if (h[0] == 0x89) return ReadPngSize(file, width, height);
    if (h[0] != 0xFF || h[1] != 0xD8) return false;
    // JPEG: walk the marker segments to the frame header (SOF0 to SOF15 but DHT, JPG and DAC).
    for (int segments = 0; segments < 10000; ++segments) {
        if (!in.read(reinterpret_cast<char*>(h), 2) || h[0] != 0xFF) return false;
        const unsigned char marker = h[1];
        if (marker == 0xFF) {  // fill byte
            in.seekg(-1, std::ios::cur);
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (!in.read(reinterpret_cast<char*>(h), 2)) return false;
        const uint32_t length = BigEndian(h, 2);
        if (length < 2) return false;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (!in.read(reinterpret_cast<char*>(h), 5)) return false;
            height = static_cast<int>(BigEndian(h + 1, 2));
            width = static_cast<int>(BigEndian(h + 3, 2));
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan data before any frame header
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}

SDL_Surface* SdlResources::Surface(const std::filesystem::path& file) {
    std::string key = file.string();
    {
        std::lock_guard lock(surfacesMutex_);
        if (auto it = surfaces_.find(key); it != surfaces_.end()) return it->second;
        if (refused_.count(key)) return nullptr;
    }
    // Decoding needs width x height x 4 bytes: the header's size is checked first, so that a
    // 16000 x 16000 face cannot take a gigabyte. Formats whose size cannot be read are refused too.
    int w = 0, h = 0;
    const bool sized = ReadPictureSize(file, w, h);
    if (!sized || w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        std::lock_guard lock(surfacesMutex_);
        if (refused_.insert(key).second) {
            engine::Log("Picture " + key + " not loaded: " +
                        (sized ? std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                                     std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide)
                               : std::string("not a PNG or JPEG picture whose size can be read")));
        }
        return nullptr;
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
