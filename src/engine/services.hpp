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

// Each interface below has a real implementation (platform/ or engine/) and a headless one for
// tests; every call says what it is for.

// --- the application log: plain lines without levels ---
class LogService {
public:
    virtual ~LogService() = default;
    // Writes one line to the log (no trailing newline), for whoever looks into a problem later.
    virtual void Write(std::string_view line) = 0;
};

// --- persistent key-value settings ---
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Whether a value is stored under the key, of either kind.
    virtual bool HasKey(std::string_view key) const = 0;
    // The integer under the key; the fallback when absent or a text.
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    // Stores an integer under the key, replacing what was there; kept across runs.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    // The text under the key; the fallback when absent or an integer.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    // Stores a text under the key, replacing what was there; kept across runs.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Forgets the key and its value; nothing happens when it is absent.
    virtual void DeleteKey(std::string_view key) = 0;
};

// --- the asset folder's files as byte streams ---
// One open file of the asset folder, read front to back. On Android the files sit inside the
// APK, so there is no path to hand to a decoder: every resource is read through this.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads up to `size` bytes into `out`; how many were read (fewer only at the end or on an error).
    virtual size_t Read(void* out, size_t size) = 0;
    // The file's whole length in bytes; -1 when the platform cannot tell.
    virtual int64_t Size() = 0;
};

// Opens the asset folder's files. An APK's assets cannot be listed, so what the folder holds
// is read from its asset index (engine/asset_index.hpp), never by listing.
class AssetFiles {
public:
    virtual ~AssetFiles() = default;
    // Opens a file by its path under the asset root ("avatar/cat.png"); null when it cannot be
    // opened or the path is not an asset path (IsAssetPath).
    virtual std::unique_ptr<ByteStream> Open(std::string_view file) = 0;
};

// A relative path with '/' separators that stays inside the asset root: not empty, no leading
// '/', no '\\' or ':', no ".." part.
bool IsAssetPath(std::string_view file);
// The whole of a stream just opened; nullopt when reading fails before its end.
std::optional<std::string> ReadAll(ByteStream& stream);

// --- pictures and sounds ---
// A picture resource. The renderer decodes it from `file` on first use.
struct Sprite {
    std::string name;  // file name without extension: what records and profiles store
    std::string path;  // resource path, e.g. "avatar/cat"
    std::string file;  // the file under the asset root ("avatar/cat.png"); empty for pictures made in memory
    int width = 0;
    int height = 0;
};

struct AudioClip {
    std::string name;
    std::string path;
    std::string file;      // the file under the asset root; empty for sounds made in memory
    float seconds = 0.0f;  // length, when known
};

class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    // A picture by resource path without extension ("Game images/group1/face_1_01"); null when absent.
    virtual std::shared_ptr<const Sprite> LoadSprite(std::string_view path) = 0;
    // Every picture directly under a resource folder, sorted by file name.
    virtual std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view folder) = 0;
    // A sound by resource path without extension ("sounds/correct"); null when absent.
    virtual std::shared_ptr<const AudioClip> LoadAudio(std::string_view path) = 0;
    // A text resource ("localizedText_en" reads localizedText_en.json or .txt); nullopt when absent.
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
    // Changes a playback's volume (0 to 1) while it plays; an ended playback is left alone.
    virtual void SetVolume(uint64_t playback, float volume) = 0;
    // Whether the playback is still sounding: what waits for a sound's end ask.
    virtual bool IsPlaying(uint64_t playback) const = 0;
    // Silences the playback now; an ended one is left alone.
    virtual void Stop(uint64_t playback) = 0;
    // Called once per frame with the real time that passed.
    virtual void Update(float dtUnscaled) { (void)dtUnscaled; }
};

// --- the shared random generator ---
class RandomService {
public:
    virtual ~RandomService() = default;
    // Restarts the sequence: the same seed gives the same draws (tests, replays).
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
    // The screen's width in pixels, as the layout sees it (the emulated device's on the desktop).
    virtual int Width() const = 0;
    // The screen's height in pixels; taller than wide is portrait.
    virtual int Height() const = 0;
    // Pixels per inch as the platform reports it for the whole screen. A phone reports its
    // rounded density class here (160, 240, 320, ...), which also follows the user's display
    // size setting: fine for scaling, not for measuring.
    virtual float Dpi() const = 0;
    // The screen's measured pixels per inch along its width and along its height: what tells a
    // phone from a tablet. Where the platform knows only one figure, it is Dpi().
    virtual float HorizontalDpi() const { return Dpi(); }
    virtual float VerticalDpi() const { return Dpi(); }
    // How the screen is turned now; by default read from its shape.
    virtual Orientation CurrentOrientation() const {
        return Width() >= Height() ? Orientation::LandscapeLeft : Orientation::Portrait;
    }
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
    // The per-user folder where the save file and settings live.
    virtual std::filesystem::path DataFolder() const = 0;
    // Opens a web address in the system's browser (only http and https leave the game).
    virtual void OpenURL(std::string_view url) = 0;
    // Opens a file the game wrote in the data folder (a progress report) with the system's
    // viewer; only a plain file name of that folder is opened.
    virtual void OpenDataFile(std::string_view fileName) { (void)fileName; }
    // Whether OpenDataFile can show a file: false where there is no viewer to hand it to, or
    // where the data folder is the application's own and no other program may read it.
    virtual bool CanOpenDataFile() const { return false; }
    // Ends the application after the current frame.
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

// Global time: the scale (0 freezes every scaled wait) and this frame's times. TimeScale is the
// scale time runs at: 0 while anything holds the clock (engine/time_hold.hpp), else the scale
// last set. SetTimeScale sets the scale for when nothing holds it; a hold outlasts it.
float TimeScale();
void SetTimeScale(float scale);
float DeltaTime();          // scaled
float UnscaledDeltaTime();  // real
double Time();              // scaled seconds since start

}  // namespace engine
