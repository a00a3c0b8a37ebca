// Decoding with SDL_image; surfaces (unlike textures) may be made on a worker thread.
#include "platform/sdl/sdl_resources.hpp"

#include <SDL_image.h>

#include "engine/services.hpp"
#include "platform/sdl/sdl_asset_files.hpp"

namespace platform {

namespace {

uint32_t BigEndian(const unsigned char* p, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

}  // namespace

SdlResources::SdlResources(const std::filesystem::path& root)
    : engine::FileResourceStore(std::make_unique<SdlAssetFiles>(root)) {}

SdlResources::~SdlResources() = default;

bool SdlResources::ReadPictureSize(std::string_view bytes, int& width, int& height) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 24 && std::equal(kPng, kPng + 8, b)) {
        width = static_cast<int>(BigEndian(b + 16, 4));
        height = static_cast<int>(BigEndian(b + 20, 4));
        return true;
    }
    if (n < 2 || b[0] != 0xFF || b[1] != 0xD8) return false;
    // JPEG: walk the marker segments to the frame header (SOF0 to SOF15 but DHT, JPG and DAC).
    size_t at = 2;
    for (int segments = 0; segments < 10000 && at + 2 <= n; ++segments) {
        if (b[at] != 0xFF) return false;
        const unsigned char marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (at + 2 > n) return false;
        const uint32_t length = BigEndian(b + at, 2);
        if (length < 2) return false;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 7 > n) return false;
            height = static_cast<int>(BigEndian(b + at + 3, 2));
            width = static_cast<int>(BigEndian(b + at + 5, 2));
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan data before any frame header
        at += length;
    }
    return false;
}

std::shared_ptr<SDL_Surface> SdlResources::Surface(const std::string& file) {
    // Decoders run on several threads at start: a failure there (out of memory for a picture,
    // a reader that throws) is a missing picture and one line, never the end of the game.
    try {
        return Decode(file);
    } catch (const std::exception& e) {
        std::lock_guard lock(surfacesMutex_);
        if (refused_.insert(file).second) engine::Log("Picture " + file + " not loaded: " + e.what());
    } catch (...) {
        std::lock_guard lock(surfacesMutex_);
        if (refused_.insert(file).second) engine::Log("Picture " + file + " not loaded: an unknown failure");
    }
    return nullptr;
}

std::shared_ptr<SDL_Surface> SdlResources::Decode(const std::string& file) {
    {
        std::lock_guard lock(surfacesMutex_);
        if (auto it = surfaces_.find(file); it != surfaces_.end()) {
            it->second.lastUse = ++uses_;
            return it->second.surface;
        }
        if (refused_.count(file)) return nullptr;
    }
    auto in = file.empty() ? nullptr : Files().Open(file);
    std::optional<std::string> bytes = in ? engine::ReadAll(*in) : std::nullopt;
    if (!bytes) return nullptr;
    // Decoding needs width x height x 4 bytes: the header's size is checked first, so that a
    // 16000 x 16000 face cannot take a gigabyte. Formats whose size cannot be read are refused too.
    int w = 0, h = 0;
    const bool sized = ReadPictureSize(*bytes, w, h);
    if (!sized || w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        std::lock_guard lock(surfacesMutex_);
        if (refused_.insert(file).second) {
            engine::Log("Picture " + file + " not loaded: " +
                        (sized ? std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                                     std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide)
                               : std::string("not a PNG or JPEG picture whose size can be read")));
        }
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    std::shared_ptr<SDL_Surface> surface(rgba, SDL_FreeSurface);
    const size_t size = static_cast<size_t>(rgba->pitch) * static_cast<size_t>(rgba->h);
    std::lock_guard lock(surfacesMutex_);
    auto [it, inserted] = surfaces_.try_emplace(file, Decoded{surface, size, 0});
    it->second.lastUse = ++uses_;
    if (inserted) {
        bytes_ += size;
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

void SdlResources::Release(const std::string& file) {
    std::lock_guard lock(surfacesMutex_);
    if (auto it = surfaces_.find(file); it != surfaces_.end()) {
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
