// In-memory stand-ins for the platform's services.
#include "engine/headless_services.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

// Backs the log, resource and audio services with plain memory, so nothing here needs a window or
// a sound device. Resource lookups try the in-memory maps first and fall back to FileResourceStore
// when a disk root was given. Audio is simulated by a list of playbacks and a clock: Play appends
// an entry stamped with the current time, and IsPlaying compares that stamp and the clip's length
// with the clock that Update moves forward.
void CapturingLog::Write(std::string_view line) {
    lines.emplace_back(line);
    // A string_view need not end in a zero byte, so the length is passed explicitly.
    if (echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void MemoryResourceStore::AddSprite(const std::string& path, int width, int height) {
    auto s = std::make_shared<Sprite>();
    s->path = path;
    // The name is what follows the last slash, extension included: "ui/star.png" gives "star.png",
    // and a path without a slash is its own name.
    s->name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    s->width = width;
    s->height = height;
    memSprites_[path] = s;
}

void MemoryResourceStore::AddAudio(const std::string& path, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    c->name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    c->seconds = seconds;
    audio_[path] = c;
}

std::shared_ptr<const Sprite> MemoryResourceStore::LoadSprite(std::string_view path) {
    if (auto it = memSprites_.find(path); it != memSprites_.end()) return it->second;
    // The qualified call runs the base version directly; an unqualified one would come back to
    // this override and recurse.
    return onDisk_ ? FileResourceStore::LoadSprite(path) : nullptr;
}

std::vector<std::shared_ptr<const Sprite>> MemoryResourceStore::LoadAllSprites(std::string_view folder) {
    std::string prefix(folder);
    // The slash search below starts after the prefix, so without this ending slash "ui/a" would
    // count as nested and be left out.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::shared_ptr<const Sprite>> out;
    // Keeps direct children: for "ui/", "ui/a" matches, while "ui/b/c" has a further slash and is
    // skipped.
    for (const auto& [path, s] : memSprites_)
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos) out.push_back(s);
    // Memory and disk are not merged: one match in memory hides the disk folder.
    if (out.empty() && onDisk_) return FileResourceStore::LoadAllSprites(folder);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    return out;
}

std::shared_ptr<const AudioClip> MemoryResourceStore::LoadAudio(std::string_view path) {
    if (auto it = audio_.find(path); it != audio_.end()) return it->second;
    return onDisk_ ? FileResourceStore::LoadAudio(path) : nullptr;
}

std::optional<std::string> MemoryResourceStore::LoadText(std::string_view path) {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    return onDisk_ ? FileResourceStore::LoadText(path) : std::nullopt;
}

uint64_t HeadlessAudio::Play(const AudioClip& clip, float volume) {
    // Ids start at 1 and stand for index id - 1, so entries must not be removed from or reordered
    // in `played`, or earlier ids would point at other playbacks.
    uint64_t id = played.size() + 1;
    played.push_back({id, clip.name, volume, now_, clip.seconds});
    return id;
}

void HeadlessAudio::SetVolume(uint64_t playback, float volume) {
    if (playback >= 1 && playback <= played.size()) played[playback - 1].volume = volume;
}

bool HeadlessAudio::IsPlaying(uint64_t playback) const {
    if (playback < 1 || playback > played.size()) return false;
    const auto& p = played[playback - 1];
    // The end is exclusive: a 2 second clip started at 1.5 plays until the clock reaches 3.5.
    return !p.stopped && now_ < p.startedAt + p.seconds;
}

void HeadlessAudio::Stop(uint64_t playback) {
    if (playback >= 1 && playback <= played.size()) played[playback - 1].stopped = true;
}

}  // namespace engine
