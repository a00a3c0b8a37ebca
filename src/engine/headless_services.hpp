// Services without a window, a sound card or a disk layout: for tests and the headless host.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/file_resource_store.hpp"
#include "engine/services.hpp"

namespace engine {

// Keeps every line, for tests to read.
class CapturingLog final : public LogService {
public:
    void Write(std::string_view line) override;
    // Grows until its user clears it; Write appends here whether or not echo is set.
    std::vector<std::string> lines;
    bool echo = false;  // also print to stderr
};

// Resources added in memory, looked up before an optional asset folder on disk (with its index).
class MemoryResourceStore final : public FileResourceStore {
public:
    // The root is passed to the base without being moved, because onDisk_ still has to test it
    // afterwards. With an empty root the load methods do not fall back to disk.
    explicit MemoryResourceStore(std::filesystem::path root = {}) : FileResourceStore(root), onDisk_(!root.empty()) {}
    void AddSprite(const std::string& path, int width = 64, int height = 64);
    // Adding the same path again replaces the earlier text.
    void AddText(const std::string& path, std::string text) { texts_[path] = std::move(text); }
    void AddAudio(const std::string& path, float seconds);
    // Removes the in-memory text alone. With a disk root, a later LoadText of this path goes on to
    // the file store, so a file hidden by the added text can show through.
    void RemoveText(const std::string& path) { texts_.erase(path); }
    std::shared_ptr<const Sprite> LoadSprite(std::string_view path) override;
    std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view folder) override;
    std::shared_ptr<const AudioClip> LoadAudio(std::string_view path) override;
    std::optional<std::string> LoadText(std::string_view path) override;

private:
    // std::less<> lets the maps be searched with a string_view without building a std::string
    // first.
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> memSprites_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> audio_;
    std::map<std::string, std::string, std::less<>> texts_;
    bool onDisk_;
};

// Plays nothing, but keeps each playback "playing" for the clip's length of real time.
class HeadlessAudio final : public AudioService {
public:
    struct Playback {
        uint64_t id;
        std::string clip;
        float volume;
        // The value of now_ when Play was called, in seconds since this object was made, not a
        // time of day.
        double startedAt;
        float seconds;
        // Set by Stop and not reset; playing the clip again makes a new entry with its own id.
        bool stopped = false;
    };
    uint64_t Play(const AudioClip& clip, float volume) override;
    void SetVolume(uint64_t playback, float volume) override;
    bool IsPlaying(uint64_t playback) const override;
    void Stop(uint64_t playback) override;
    // The clock moves by what the caller passes in, so a test can finish a 3 second clip at once
    // with Update(3). Without calls to Update, a clip with a positive length keeps playing until
    // stopped.
    void Update(float dtUnscaled) override { now_ += dtUnscaled; }
    // Keeps finished and stopped playbacks too, since an id is a position in this list plus one.
    std::vector<Playback> played;

private:
    double now_ = 0.0;
};

class HeadlessDisplay final : public DisplayService {
public:
    HeadlessDisplay(int w, int h, float dpi) : width(w), height(h), dpi(dpi) {}
    int Width() const override { return width; }
    int Height() const override { return height; }
    float Dpi() const override { return dpi; }
    // Falls back to dpi unless a positive override is set: with dpi 96 and horizontalDpi 0 this
    // returns 96.
    float HorizontalDpi() const override { return horizontalDpi > 0 ? horizontalDpi : dpi; }
    float VerticalDpi() const override { return verticalDpi > 0 ? verticalDpi : dpi; }
    int width;
    int height;
    float dpi;
    float horizontalDpi = 0;  // 0: the same as dpi
    float verticalDpi = 0;
};

// Records requests instead of carrying them out: URLs and file names are appended in call order,
// and Quit just raises a flag that the owner has to check.
class HeadlessApp final : public ApplicationService {
public:
    explicit HeadlessApp(std::filesystem::path data) : data_(std::move(data)) {}
    std::filesystem::path DataFolder() const override { return data_; }
    void OpenURL(std::string_view url) override { openedUrls.emplace_back(url); }
    void OpenDataFile(std::string_view fileName) override { openedFiles.emplace_back(fileName); }
    bool CanOpenDataFile() const override { return canOpenFiles; }
    // Reported by CanOpenDataFile but not consulted by OpenDataFile, which records the name either
    // way.
    bool canOpenFiles = true;
    void Quit() override { quitRequested = true; }
    std::vector<std::string> openedUrls;
    std::vector<std::string> openedFiles;
    bool quitRequested = false;

private:
    std::filesystem::path data_;
};

}  // namespace engine
