// The engine's service interfaces and the calls that reach the running engine's services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ble_central.hpp"

namespace engine {

// --- the application log: plain lines without levels ---
class LogService {
public:
    virtual ~LogService() = default;
    virtual void Write(std::string_view line) = 0;  // one line, no trailing newline
};

// --- persistent key-value settings ---
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;  // fallback when absent or a text
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

// --- pictures and sounds ---
// A picture resource. The renderer decodes it from `file` on first use.
struct Sprite {
    std::string name;            // file name without extension: what records and profiles store
    std::string path;            // resource path, e.g. "avatar/cat"
    std::filesystem::path file;  // where the pixels are; empty for pictures made in memory
    int width = 0;
    int height = 0;
};

struct AudioClip {
    std::string name;
    std::string path;
    std::filesystem::path file;
    float seconds = 0.0f;  // length, when known
};

class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    // A picture by resource path without extension ("Game images/group1/face_1_01"); null when absent.
    virtual std::shared_ptr<const Sprite> LoadSprite(std::string_view path) = 0;
    // Every picture directly under a resource folder, sorted by file name.
    virtual std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view folder) = 0;
    virtual std::shared_ptr<const AudioClip> LoadAudio(std::string_view path) = 0;
    // A text resource ("localizedText_en" reads localizedText_en.json or .txt).
    virtual std::optional<std::string> LoadText(std::string_view path) = 0;
    // Decodes a picture or sound ahead of use; may be called from a background thread.
    virtual void Preload(std::string_view path) { (void)path; }
};

// --- sound ---
class AudioService {
public:
    virtual ~AudioService() = default;
    // Starts a clip; the id names this playback for the calls below (0 when nothing plays).
    virtual uint64_t Play(const AudioClip& clip, float volume) = 0;
    virtual void SetVolume(uint64_t playback, float volume) = 0;
    virtual bool IsPlaying(uint64_t playback) const = 0;
    virtual void Stop(uint64_t playback) = 0;
    // Called once per frame with the real time that passed.
    virtual void Update(float dtUnscaled) { (void)dtUnscaled; }
};

// --- the shared random generator ---
class RandomService {
public:
    virtual ~RandomService() = default;
    virtual void Seed(uint64_t seed) = 0;
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int32_t Range(int32_t minInclusive, int32_t maxExclusive) = 0;
    // A float in [0, 1].
    virtual float Value() = 0;
};

// --- the screen ---
enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class DisplayService {
public:
    virtual ~DisplayService() = default;
    virtual int Width() const = 0;   // pixels
    virtual int Height() const = 0;  // pixels
    virtual float Dpi() const = 0;
    virtual Orientation CurrentOrientation() const { return Width() >= Height() ? Orientation::LandscapeLeft : Orientation::Portrait; }
    // Asks the platform to turn the screen (a no-op on the desktop, where the window decides).
    virtual void SetOrientation(Orientation o) { requested_ = o; }
    Orientation RequestedOrientation() const { return requested_; }
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;

private:
    Orientation requested_ = Orientation::AutoRotation;
};

// --- the application ---
class ApplicationService {
public:
    virtual ~ApplicationService() = default;
    virtual std::filesystem::path DataFolder() const = 0;  // where the save file and settings live
    virtual void OpenURL(std::string_view url) = 0;
    virtual void Quit() {}
};

class Input;
class SceneManager;

// The running engine's services. Each falls back to a quiet stand-in when no engine runs,
// so that tools and tests of plain classes can call code that logs or reads settings.
void Log(std::string_view line);
SettingsStore& Settings();
ResourceStore& Resources();
AudioService& Audio();
RandomService& Random();
DisplayService& Display();
ApplicationService& App();
Input& InputState();
SceneManager& Scenes();
BleCentral& Ble();  // the Bluetooth LE central

// Global time: the scale (0 freezes every scaled wait) and this frame's times.
float TimeScale();
void SetTimeScale(float scale);
float DeltaTime();          // scaled
float UnscaledDeltaTime();  // real
double Time();              // scaled seconds since start

}  // namespace engine
