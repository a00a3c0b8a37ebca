// Looks resources up by path under the asset root, trying the usual file extensions.
#include "engine/file_resource_store.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr std::array<const char*, 3> kPictureExt{".png", ".jpg", ".jpeg"};
constexpr std::array<const char*, 2> kSoundExt{".wav", ".ogg"};
constexpr std::array<const char*, 2> kTextExt{".json", ".txt"};

float WavSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char h[44];
    if (!in.read(h, sizeof h) || std::string_view(h, 4) != "RIFF") return 0.0f;
    auto u32 = [&](int o) {
        return static_cast<uint32_t>(static_cast<unsigned char>(h[o])) |
               static_cast<uint32_t>(static_cast<unsigned char>(h[o + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(h[o + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(h[o + 3])) << 24;
    };
    uint32_t byteRate = u32(28);
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    return byteRate && !ec ? static_cast<float>(size - 44) / static_cast<float>(byteRate) : 0.0f;
}
}  // namespace

FileResourceStore::FileResourceStore(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> FileResourceStore::Resolve(std::string_view path) const {
    std::filesystem::path rel(path);
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return root_ / rel;
}

bool FileResourceStore::ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, h)) return false;
    width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return true;
}

std::shared_ptr<const Sprite> FileResourceStore::LoadSprite(std::string_view path) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    }
    auto base = Resolve(path);
    if (!base) return nullptr;
    for (const char* ext : kPictureExt) {
        std::filesystem::path file = *base;
        file += ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        auto s = std::make_shared<Sprite>();
        s->name = base->filename().string();
        s->path = std::string(path);
        s->file = file;
        ReadPngSize(file, s->width, s->height);
        std::lock_guard lock(mutex_);
        sprites_[std::string(path)] = s;
        return s;
    }
    return nullptr;
}

std::vector<std::shared_ptr<const Sprite>> FileResourceStore::LoadAllSprites(std::string_view folder) {
    std::vector<std::shared_ptr<const Sprite>> out;
    auto dir = Resolve(folder);
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec)) return out;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(kPictureExt.begin(), kPictureExt.end(), ext) != kPictureExt.end())
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const auto& n : names)
        if (auto s = LoadSprite(prefix + n)) out.push_back(s);
    return out;
}

std::shared_ptr<const AudioClip> FileResourceStore::LoadAudio(std::string_view path) {
    auto base = Resolve(path);
    if (!base) return nullptr;
    for (const char* ext : kSoundExt) {
        std::filesystem::path file = *base;
        file += ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        auto c = std::make_shared<AudioClip>();
        c->name = base->filename().string();
        c->path = std::string(path);
        c->file = file;
        c->seconds = WavSeconds(file);
        return c;
    }
    return nullptr;
}

std::optional<std::string> FileResourceStore::LoadText(std::string_view path) {
    auto base = Resolve(path);
    if (!base) return std::nullopt;
    for (const char* ext : kTextExt) {
        std::filesystem::path file = *base;
        file += ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) return std::nullopt;
        return text.str();
    }
    return std::nullopt;
}

}  // namespace engine
