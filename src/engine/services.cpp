// Reaching the running engine's services, with quiet stand-ins when no engine runs.
#include "engine/services.hpp"

#include <cstdio>
#include <map>

#include "engine/engine.hpp"
#include "engine/headless_ble_central.hpp"
#include "engine/default_random.hpp"
#include "engine/memory_settings_store.hpp"

namespace engine {

namespace {
class StderrLog final : public LogService {
public:
    void Write(std::string_view line) override { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }
};
class NoResources final : public ResourceStore {
public:
    std::shared_ptr<const Sprite> LoadSprite(std::string_view) override { return nullptr; }
    std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view) override { return {}; }
    std::shared_ptr<const AudioClip> LoadAudio(std::string_view) override { return nullptr; }
    std::optional<std::string> LoadText(std::string_view) override { return std::nullopt; }
};
class NoAudio final : public AudioService {
public:
    uint64_t Play(const AudioClip&, float) override { return 0; }
    void SetVolume(uint64_t, float) override {}
    bool IsPlaying(uint64_t) const override { return false; }
    void Stop(uint64_t) override {}
};
class FixedDisplay final : public DisplayService {
public:
    int Width() const override { return 1920; }
    int Height() const override { return 1080; }
    float Dpi() const override { return 96.0f; }
};
class CurrentFolderApp final : public ApplicationService {
public:
    std::filesystem::path DataFolder() const override { return std::filesystem::current_path(); }
    void OpenURL(std::string_view) override {}
};

template <class T>
T& Fallback() {
    static T instance;
    return instance;
}

ServiceSet* Set() { return Engine::Current() ? &Engine::Current()->Services() : nullptr; }
}  // namespace

void Log(std::string_view line) {
    if (auto* s = Set(); s && s->log) return s->log->Write(line);
    Fallback<StderrLog>().Write(line);
}
SettingsStore& Settings() {
    if (auto* s = Set(); s && s->settings) return *s->settings;
    return Fallback<MemorySettingsStore>();
}
ResourceStore& Resources() {
    if (auto* s = Set(); s && s->resources) return *s->resources;
    return Fallback<NoResources>();
}
AudioService& Audio() {
    if (auto* s = Set(); s && s->audio) return *s->audio;
    return Fallback<NoAudio>();
}
RandomService& Random() {
    if (auto* s = Set(); s && s->random) return *s->random;
    return Fallback<DefaultRandom>();
}
DisplayService& Display() {
    if (auto* s = Set(); s && s->display) return *s->display;
    return Fallback<FixedDisplay>();
}
ApplicationService& App() {
    if (auto* s = Set(); s && s->app) return *s->app;
    return Fallback<CurrentFolderApp>();
}
Input& InputState() {
    if (Engine* e = Engine::Current()) return e->GetInput();
    return Fallback<Input>();
}
BleCentral& Ble() {
    if (auto* s = Set(); s && s->ble) return *s->ble;
    return Fallback<HeadlessBleCentral>();  // no peripherals: scans find nothing
}
SceneManager& Scenes() {
    if (Engine* e = Engine::Current()) return e->Scenes();
    return Fallback<SceneManager>();
}

float TimeScale() { return Engine::Current() ? Engine::Current()->timeScale : 1.0f; }
void SetTimeScale(float scale) {
    if (Engine* e = Engine::Current()) e->timeScale = scale < 0.0f ? 0.0f : scale;
}
float DeltaTime() { return Engine::Current() ? Engine::Current()->DeltaTime() : 0.0f; }
float UnscaledDeltaTime() { return Engine::Current() ? Engine::Current()->UnscaledDeltaTime() : 0.0f; }
double Time() { return Engine::Current() ? Engine::Current()->ScaledTime() : 0.0; }

}  // namespace engine
