// A headless engine with a running test scene, for component tests: build elements, run frames.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/headless_ble_central.hpp"
#include "engine/headless_services.hpp"
#include "engine/memory_settings_store.hpp"

namespace engine::testing {

struct FixtureOptions {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
    uint64_t seed = 1;
    std::filesystem::path assetRoot;  // real assets behind the in-memory ones; empty for none
    bool echoLog = false;
};

class Fixture {
public:
    explicit Fixture(FixtureOptions options = {});
    ~Fixture();

    Engine& GetEngine() { return *engine_; }
    // The running test scene's root (the canvas); screens go directly under it.
    Element& Root();
    // A new full-screen element under the root.
    Element* AddScreen(const std::string& name, bool active = true);

    // Frames of a fixed length.
    void Frame(float dt = 1.0f / 60.0f) { engine_->Frame(dt); }
    void RunFrames(int count, float dt = 1.0f / 60.0f);
    // Runs frames of `dt` until `seconds` more of real time have passed.
    void Advance(float seconds, float dt = 1.0f / 60.0f);

    // Input, delivered at the next frame (these run one).
    void PressKey(Key key);
    void Click(Element* e);  // press and release at the centre of its rectangle
    void Drag(Vec2 fromCanvas, Vec2 toCanvas, int steps = 8);
    void TypeText(const std::string& utf8);

    std::vector<std::string>& LogLines() { return log_->lines; }
    bool Logged(std::string_view line) const;  // an exact line
    int CountLogged(std::string_view line) const;
    void ClearLog() { log_->lines.clear(); }

    MemoryResourceStore& Resources() { return *resources_; }
    MemorySettingsStore& Settings() { return *settings_; }
    HeadlessAudio& Audio() { return *audio_; }
    HeadlessDisplay& Display() { return *display_; }
    HeadlessApp& App() { return *app_; }
    HeadlessBleCentral& Ble() { return *ble_; }
    const std::filesystem::path& DataFolder() const { return data_; }

private:
    std::filesystem::path data_;
    CapturingLog* log_;
    MemoryResourceStore* resources_;
    MemorySettingsStore* settings_;
    HeadlessAudio* audio_;
    HeadlessDisplay* display_;
    HeadlessApp* app_;
    HeadlessBleCentral* ble_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
