// Looks resources up by path in the asset index, trying the usual file extensions, and reads
// them through the asset folder's streams.
#include "engine/file_resource_store.hpp"

#include <algorithm>

#include "engine/disk_asset_files.hpp"

namespace engine {

namespace {
// Turns resource paths into sprites, clips and texts by way of the asset index. LoadSprite,
// LoadAudio and LoadText each go through OpenFile, which asks Index() for the stored file name and
// opens that file. For pictures and sounds, just the header is read here, to fill in the size or
// length, and the object keeps the file name for whoever needs the rest. Sprites are cached by the
// requested path under mutex_, while clips and texts are looked up afresh on each call.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint32_t Be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

// A short read counts as failure, because the callers' buffers are uninitialised and must not be
// looked at unless completely filled.
bool ReadHeader(ByteStream& in, unsigned char* out, size_t size) { return in.Read(out, size) == size; }

// The length of a PCM WAV file from its header's byte rate; 0 when it cannot tell.
float WavSeconds(ByteStream& in) {
    unsigned char h[44];
    // Ogg files do not start with RIFF, so their length stays 0.
    if (!ReadHeader(in, h, sizeof h) || std::string_view(reinterpret_cast<const char*>(h), 4) != "RIFF") return 0.0f;
    uint32_t byteRate = Le32(h + 28);
    int64_t size = in.Size();
    // Everything after the 44 header bytes counts as samples: 176444 bytes at 88200 bytes per
    // second give 176400 / 88200 = 2 seconds. The test on byteRate also prevents a division by
    // zero.
    return byteRate && size >= 44 ? static_cast<float>(size - 44) / static_cast<float>(byteRate) : 0.0f;
}

// The size stored in a PNG file's header; false when it is not a PNG.
bool ReadPngSize(ByteStream& in, int& width, int& height) {
    // 8 signature bytes, 8 bytes of chunk length and type, then width and height at offsets 16 and
    // 20, both big-endian.
    unsigned char h[24];
    if (!ReadHeader(in, h, sizeof h)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, h)) return false;
    width = static_cast<int>(Be32(h + 16));
    height = static_cast<int>(Be32(h + 20));
    return true;
}

std::string FileName(std::string_view path) {
    // "avatar/cat" gives "cat"; a path without a slash is returned whole.
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

FileResourceStore::FileResourceStore(std::filesystem::path root)
    : FileResourceStore(std::make_unique<DiskAssetFiles>(std::move(root))) {}

FileResourceStore::FileResourceStore(std::unique_ptr<AssetFiles> files) : files_(std::move(files)) {}

const AssetIndex& FileResourceStore::Index() {
    // Threads that arrive during the first load wait for it. Afterwards index_ no longer changes,
    // so it is read without mutex_. A missing index file also completes the call, so it is not
    // tried again.
    std::call_once(indexOnce_, [this] {
        std::optional<std::string> text;
        if (auto in = files_->Open(AssetIndex::kFileName)) text = ReadAll(*in);
        if (text)
            index_ = AssetIndex::Parse(*text);
        else
            Log(std::string("The asset folder has no readable ") + std::string(AssetIndex::kFileName) +
                ": no picture, sound or text can be found");
    });
    return index_;
}

std::optional<FileResourceStore::OpenedFile> FileResourceStore::OpenFile(std::string_view path,
                                                                         std::span<const std::string_view> extensions) {
    if (!IsAssetPath(path)) return std::nullopt;
    auto file = Index().FindWithExtension(path, extensions);
    if (!file) return std::nullopt;
    auto bytes = files_->Open(*file);
    if (!bytes) return std::nullopt;
    return OpenedFile{std::move(*file), std::move(bytes)};
}

std::shared_ptr<const Sprite> FileResourceStore::LoadSprite(std::string_view path) {
    {
        // The lock is released before the file is opened, so a slow read does not hold up other
        // loads. Failed loads are not stored and are tried again next time.
        std::lock_guard lock(mutex_);
        if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    }
    auto found = OpenFile(path, kPictureExtensions);
    if (!found) return nullptr;
    auto s = std::make_shared<Sprite>(Sprite{FileName(path), std::string(path), std::move(found->file)});
    // The result is ignored on purpose: a JPEG still makes a valid sprite, with width and height
    // left at their initial values.
    ReadPngSize(*found->bytes, s->width, s->height);
    std::lock_guard lock(mutex_);
    // Two threads may load the same picture at once: both get the one stored first.
    return sprites_.emplace(std::string(path), std::move(s)).first->second;
}

std::vector<std::shared_ptr<const Sprite>> FileResourceStore::LoadAllSprites(std::string_view folder) {
    std::vector<std::string> names;
    for (std::string& file : Index().FilesIn(folder)) {
        size_t dot = file.find_last_of('.');
        if (dot == std::string::npos) continue;
        // The view includes the dot, as the entries of kPictureExtensions do, and points into
        // file, so it must not be used after the resize below.
        std::string_view ext = std::string_view(file).substr(dot);
        if (std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), ext) == std::end(kPictureExtensions))
            continue;
        file.resize(dot);
        names.push_back(std::move(file));
    }
    // By name without the extension: with it, "a-2.png" would come before "a.png".
    std::sort(names.begin(), names.end());
    // "cat.png" and "cat.jpg" both leave "cat", which must be loaded once. unique removes equal
    // neighbours only, so it relies on the sort.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // "avatar/" and "avatar" both become "avatar/", and an empty folder adds no slash at all.
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty()) prefix += '/';
    std::vector<std::shared_ptr<const Sprite>> out;
    for (const auto& n : names)
        if (auto s = LoadSprite(prefix + n)) out.push_back(std::move(s));
    return out;
}

std::shared_ptr<const AudioClip> FileResourceStore::LoadAudio(std::string_view path) {
    auto found = OpenFile(path, kSoundExtensions);
    if (!found) return nullptr;
    auto c = std::make_shared<AudioClip>(AudioClip{FileName(path), std::string(path), std::move(found->file)});
    c->seconds = WavSeconds(*found->bytes);
    return c;
}

std::optional<std::string> FileResourceStore::LoadText(std::string_view path) {
    auto found = OpenFile(path, kTextExtensions);
    return found ? ReadAll(*found->bytes) : std::nullopt;
}

}  // namespace engine
